/**
 * The tab header of every panel: the kind's icon, its label (asset tabs show their symbol) and a
 * close button, shown on hover and always on the active tab. Pressing the button never starts a drag.
 */
import type { IDockviewPanelHeaderProps } from 'dockview';
import { LineChart, X } from 'lucide-react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { IconButton } from '../../ui';
import { panelKindOf } from '../panelRegistry';

export function PanelTab({ api, params }: IDockviewPanelHeaderProps) {
  const t = useTranslation();
  const kind = panelKindOf(api.id);
  const asset = (params as { asset?: { symbol?: unknown } } | undefined)?.asset;
  const label = kind?.labelKey ? t(kind.labelKey) : typeof asset?.symbol === 'string' ? asset.symbol : (api.title ?? api.id);
  const Icon = kind?.icon ?? LineChart;
  return (
    <div className="vask-tab flex h-full items-center gap-1.5 pl-2.5 pr-1" data-tab={api.id} title={label}>
      <Icon className="h-3.5 w-3.5 shrink-0 opacity-70" aria-hidden />
      <span className={`truncate ${kind?.component === 'asset' ? 'font-mono text-[11px] font-semibold' : ''}`}>{label}</span>
      <IconButton
        label={t('tabs.closeTab')}
        icon={X}
        iconClassName="h-3 w-3"
        noTitle
        className="vask-tab-close ml-0.5 h-4 w-4 text-muted hover:bg-white/10 hover:text-ink"
        onPointerDown={(e) => e.stopPropagation()}
        onMouseDown={(e) => e.stopPropagation()}
        onClick={(e) => {
          e.stopPropagation();
          api.close();
        }}
      />
    </div>
  );
}
