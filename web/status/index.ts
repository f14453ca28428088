/** The status panel's public face (placeholder until its code lands). */
export { statusPanel } from './panel';
