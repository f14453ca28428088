/** The Explorer column; its content arrives with the Explorer's own issue. */
import { Compass, PanelLeftClose } from 'lucide-react';
import { COLUMN_LIMITS } from '../layout/columns';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { ColumnFrame, ColumnHeader, ColumnPlaceholder } from './ColumnFrame';
import { IconButton } from './IconButton';

export function ExplorerSlot() {
  const t = useTranslation();
  const width = useShellLayoutStore((s) => s.sidebarWidth);
  const toggle = useShellLayoutStore((s) => s.toggleSidebar);
  const { min, max } = COLUMN_LIMITS.sidebar;
  return (
    <ColumnFrame width={width} min={min} max={max} testId="explorer-column" className="border-r border-edge">
      <ColumnHeader
        title={t('shell.explorer')}
        icon={<Compass className="h-3.5 w-3.5" aria-hidden />}
        actions={<IconButton label={t('shell.hideExplorer')} onClick={toggle} icon={PanelLeftClose} />}
      />
      <ColumnPlaceholder text={t('shell.explorerComing')} />
    </ColumnFrame>
  );
}
