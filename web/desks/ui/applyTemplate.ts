/** Applying a template from the picker or the palette: the store's operation, then the notice and the analytics event. */
import { findTemplate, templateName } from '../../dashboard';
import { analytics } from '../../foundation/analytics';
import { currentLocale } from '../../foundation/i18n/localeStore';
import { translate } from '../../foundation/i18n/translate';
import { showToast } from '../../foundation/toasts/showToast';
import type { ApplyTemplateResult } from '../store/deskStore';
import { useDeskStore } from '../store/useDeskStore';

export function applyTemplateWithNotice(templateId: string, createWorkspace: boolean): ApplyTemplateResult | null {
  const result = useDeskStore.getState().applyDashboardTemplate(templateId, { createWorkspace, seedWatchlistIfEmpty: true });
  const template = findTemplate(templateId);
  if (!result || !template) return null;
  analytics.track('template_applied', { templateId: result.templateId, createdWorkspace: createWorkspace, watchlistSeeded: result.watchlistSeeded });
  showToast({ kind: 'success', message: translate('desks.picker.applied', { name: templateName(template, currentLocale()) }) });
  return result;
}
