/** What each catalogue widget draws. */
import type { ComponentType } from 'react';
import { BreadthWidget } from './BreadthWidget';
import { CommoditiesForexWidget } from './CommoditiesForexWidget';
import { CryptoWidget } from './CryptoWidget';
import { FearGreedWidget } from './FearGreedWidget';
import { GlobalMarketsWidget } from './GlobalMarketsWidget';
import { IndicesWidget } from './IndicesWidget';
import { MacroWidget } from './MacroWidget';
import { MoversWidget } from './MoversWidget';
import { SectorsWidget } from './SectorsWidget';
import { StocksWidget } from './StocksWidget';
import { TreasuryWidget } from './TreasuryWidget';

/** Every catalogue widget except "tv-widgets", which the panel draws with its tab state. */
export const WIDGET_COMPONENTS: Readonly<Record<string, ComponentType>> = {
  'macro-dashboard': MacroWidget,
  indices: IndicesWidget,
  'global-markets': GlobalMarketsWidget,
  stocks: StocksWidget,
  'commodities-forex': CommoditiesForexWidget,
  movers: MoversWidget,
  crypto: CryptoWidget,
  sectors: SectorsWidget,
  'market-breadth': BreadthWidget,
  'treasury-yields': TreasuryWidget,
  'crypto-fear-greed': FearGreedWidget,
};
