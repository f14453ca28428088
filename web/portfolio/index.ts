/** The portfolio panel's public face (placeholder until its code lands). */
export { portfolioPanel } from './panel';
