/** The dashboard panel's public face. */
export { dashboardPanel } from './panel';
