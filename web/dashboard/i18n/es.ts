import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const es = {
  tabs: {
    dashboard: 'Panel',
  },
  commandPalette: {
    cmd: {
      dashboard: 'Abrir panel',
      wei: 'Panel de índices bursátiles mundiales',
      eco: 'Calendario económico',
      energy: 'Panel de energía',
      onchain: 'Panel on-chain',
      heatmap: 'Mapa de calor sectorial',
      movers: 'Panel de movimientos',
      templates: 'Plantillas de distribución',
    },
    cmdHint: {
      dashboard: 'Resumen de mercados',
      wei: 'Instantánea de índices mundiales',
      eco: 'Eventos macro + bancos centrales',
      energy: 'WTI · Brent · WPSR · almacenamiento de gas',
      onchain: 'TVL · ingresos · gas de ETH · stablecoins',
      heatmap: 'S&P 500 / IBEX35 / Euro Stoxx 50',
      movers: 'Preapertura · volumen inusual · extremos 52s',
      templates: 'Escritorios Macro · Cripto · IBEX · Resultados',
    },
  },
} satisfies Dictionary;
