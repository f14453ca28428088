/**
 * The tab header of every panel: an icon, the label (asset tabs show their symbol) and a close
 * button, shown on hover and always on the active tab. Pressing the button never starts a drag.
 */
import type { IDockviewPanelHeaderProps } from 'dockview';
import { Bot, BookOpen, Briefcase, CalendarDays, Activity, LayoutDashboard, LineChart, Settings, X, type LucideIcon } from 'lucide-react';
import { IconButton } from '../../ui';
import { useWorkspaceText } from '../i18n/workspaceText';
import { panelKindOf } from '../panelRegistry';

const ICONS: Readonly<Record<string, LucideIcon>> = {
  dashboard: LayoutDashboard,
  settings: Settings,
  status: Activity,
  portfolio: Briefcase,
  botPortfolio: Bot,
  earningsCalendar: CalendarDays,
  research: BookOpen,
  asset: LineChart,
};

export function PanelTab({ api, params }: IDockviewPanelHeaderProps) {
  const t = useWorkspaceText();
  const kind = panelKindOf(api.id);
  const asset = (params as { asset?: { symbol?: unknown } } | undefined)?.asset;
  const label = kind?.labelKey ? t(kind.labelKey) : typeof asset?.symbol === 'string' ? asset.symbol : (api.title ?? api.id);
  const Icon = ICONS[kind?.component ?? ''] ?? LineChart;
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
