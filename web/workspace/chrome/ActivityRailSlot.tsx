/** The AI Activity rail's place right of the chat; its feed arrives with its own issue. */
import { Activity, PanelRightClose } from 'lucide-react';
import { COLUMN_LIMITS } from '../layout/columns';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { ColumnFrame, ColumnHeader, ColumnPlaceholder } from './ColumnFrame';
import { IconButton } from './IconButton';

export function ActivityRailSlot() {
  const t = useTranslation();
  const width = useShellLayoutStore((s) => s.activityRailWidth);
  const toggle = useShellLayoutStore((s) => s.toggleActivityRail);
  const { min, max } = COLUMN_LIMITS.activityRail;
  return (
    <ColumnFrame width={width} min={min} max={max} testId="activity-rail" className="border-l border-edge">
      <ColumnHeader
        title={t('rail.title')}
        icon={<Activity className="h-3.5 w-3.5" aria-hidden />}
        actions={<IconButton label={t('shell.hideActivity')} onClick={toggle} icon={PanelRightClose} />}
      />
      <ColumnPlaceholder text={t('rail.coming')} />
    </ColumnFrame>
  );
}
