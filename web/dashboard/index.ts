/** The dashboard panel's public face (placeholder until its code lands). */
export { dashboardPanel } from './panel';
