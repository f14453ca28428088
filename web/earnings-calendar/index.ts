/** The earnings calendar panel's public face (placeholder until its code lands). */
export { earningsCalendarPanel } from './panel';
