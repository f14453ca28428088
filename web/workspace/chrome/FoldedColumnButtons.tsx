/** Narrow gutters beside the dock offering to bring back folded columns. */
import { Activity, PanelLeftOpen, PanelRightOpen } from 'lucide-react';
import { platformFlags } from '../../foundation/config/platform';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { IconButton } from './IconButton';
import { formatKeys } from './shortcuts';

const GUTTER = 'flex w-7 shrink-0 flex-col items-center gap-1 border-edge bg-[#0b0b0d] pt-1';

export function ExplorerGutter() {
  const t = useTranslation();
  const toggle = useShellLayoutStore((s) => s.toggleSidebar);
  return (
    <div className={`${GUTTER} border-r`}>
      <IconButton label={t('shell.showExplorer', { keys: formatKeys(['mod', 'B'], platformFlags.usesCmdKey) })} icon={PanelLeftOpen} onClick={toggle} testId="show-explorer" />
    </div>
  );
}

export function RightGutter() {
  const t = useTranslation();
  const { chatCollapsed, activityRailCollapsed, toggleChat, toggleActivityRail } = useShellLayoutStore();
  if (!chatCollapsed && !activityRailCollapsed) return null;
  return (
    <div className={`${GUTTER} border-l`}>
      {chatCollapsed && (
        <IconButton label={t('shell.showChat', { keys: formatKeys(['mod', 'J'], platformFlags.usesCmdKey) })} icon={PanelRightOpen} onClick={toggleChat} testId="show-chat" />
      )}
      {activityRailCollapsed && <IconButton label={t('shell.showActivity')} icon={Activity} onClick={toggleActivityRail} testId="show-activity" />}
    </div>
  );
}
