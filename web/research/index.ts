/** The research panel's public face (placeholder until its code lands). */
export { researchPanel } from './panel';
