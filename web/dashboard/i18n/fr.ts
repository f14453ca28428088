import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const fr = {
  tabs: {
    dashboard: 'Tableau de bord',
  },
  commandPalette: {
    cmd: {
      dashboard: 'Ouvrir le tableau de bord',
      wei: 'Indices boursiers mondiaux',
      eco: 'Calendrier économique',
      energy: 'Panneau énergie',
      onchain: 'Panneau on-chain',
      heatmap: 'Carte thermique sectorielle',
      movers: 'Panneau des plus fortes variations',
      templates: 'Modèles de disposition',
    },
    cmdHint: {
      dashboard: 'Vue d’ensemble des marchés',
      wei: 'Instantané des indices mondiaux',
      eco: 'Événements macro + banques centrales',
      energy: 'WTI · Brent · WPSR · stocks de gaz',
      onchain: 'TVL · revenus · gaz ETH · stablecoins',
      heatmap: 'S&P 500 / IBEX35 / Euro Stoxx 50',
      movers: 'Pré-ouverture · volume inhabituel · extrêmes 52s',
      templates: 'Bureaux Macro · Crypto · IBEX · Résultats',
    },
  },
} satisfies Dictionary;
