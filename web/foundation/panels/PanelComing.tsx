/** The one line a panel shows until its own code lands. */
import { useTranslation } from '../i18n/useTranslation';

export function PanelComing({ labelKey, label }: { labelKey?: string; label?: string }) {
  const t = useTranslation();
  const name = label ?? (labelKey ? t(labelKey) : '');
  return (
    <div className="flex h-full items-center justify-center bg-canvas p-6">
      <p data-testid="panel-coming" className="text-xs text-muted">
        {t('panels.coming', { panel: name })}
      </p>
    </div>
  );
}
