/** The AI portfolio panel's public face (placeholder until its code lands). */
export { botPortfolioPanel } from './panel';
