/** One line naming the dashboard layout in force, such as "Crypto Trader layout — 7 widgets". */
import { templateName, templateOfLayouts } from '../../dashboard';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useDeskStore } from '../store/useDeskStore';

export function useLayoutInForceText(): string {
  const t = useTranslation();
  const language = useLocaleStore((s) => s.locale);
  // Both change whenever the layout in force may have changed.
  useDeskStore((s) => s.workspaces);
  useDeskStore((s) => s.activeId);
  useDeskStore((s) => s.standaloneRevision);
  const layout = useDeskStore.getState().layoutInForce();
  if (!layout) return t('desks.layout.default');
  const count = layout.layouts.lg.length;
  const template = templateOfLayouts(layout.layouts);
  return template ? t('desks.layout.named', { name: templateName(template, language), count }) : t('desks.layout.custom', { count });
}
