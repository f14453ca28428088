import { CalendarDays } from 'lucide-react';
import type { PanelManifest } from '../foundation/panels/manifest';
import { EARNINGS_CALENDAR_DICTIONARIES } from './i18n';

/** The earnings calendar: one panel. */
export const earningsCalendarPanel: PanelManifest = {
  id: 'earnings-calendar',
  component: 'earningsCalendar',
  tabComponent: 'earningsCalendarTab',
  icon: CalendarDays,
  labelKey: 'tabs.earnings',
  loadingKey: 'panels.loadingEarningsCalendar',
  load: () => import('./EarningsCalendarPanel'),
  instances: { kind: 'single', title: 'Earnings Calendar' },
  commands: [
    { id: 'earnings', triggers: ['EARN', 'EARNINGS'], label: 'Earnings Calendar', hint: 'Upcoming earnings releases', action: { type: 'open-panel', panel: 'earnings-calendar' } },
  ],
  texts: EARNINGS_CALENDAR_DICTIONARIES,
};
