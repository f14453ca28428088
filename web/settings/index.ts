/** The settings panel's public face (placeholder until its code lands). */
export { settingsPanel } from './panel';
