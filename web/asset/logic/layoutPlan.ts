/**
 * Which sections an asset panel shows and in which columns, by asset type and panel width, and
 * how tall its chart is. Pure, so the panel and its tests read the same plan.
 */
import type { AssetType } from '../../market';

export type WidthClass = 'compact' | 'regular' | 'wide' | 'triple' | 'ultra';

export type SectionId =
  | 'tradingData' | 'forexInfo' | 'forexSessions' | 'converter' | 'structure' | 'technicals' | 'performance'
  | 'cryptoMarket' | 'marketData' | 'commodityStats' | 'seasonality' | 'related'
  | 'keyStats' | 'margins' | 'facts' | 'earnings' | 'ratings' | 'profile' | 'financials' | 'dividends' | 'filings'
  | 'politician' | 'holders' | 'search13f' | 'transcripts' | 'optionsChain' | 'omon' | 'optionsFlow';

export function widthClass(width: number): WidthClass {
  if (width <= 760) return 'compact';
  if (width <= 900) return 'regular';
  if (width < 1400) return 'wide';
  if (width < 1800) return 'triple';
  return 'ultra';
}

const CHART_SIZE: Readonly<Record<WidthClass, { max: number; share: number; min: number }>> = {
  compact: { max: 300, share: 0.34, min: 220 },
  regular: { max: 420, share: 0.4, min: 320 },
  wide: { max: 420, share: 0.4, min: 320 },
  triple: { max: 440, share: 0.4, min: 360 },
  ultra: { max: 480, share: 0.42, min: 360 },
};

export function chartHeight(width: WidthClass, viewportHeight: number): number {
  const size = CHART_SIZE[width];
  return Math.round(Math.max(size.min, Math.min(size.max, size.share * viewportHeight)));
}

/** A US listing: no market suffix, or ".US". */
export function isUsListing(symbol: string): boolean {
  return !symbol.includes('.') || symbol.toUpperCase().endsWith('.US');
}

export function marketColumn(type: AssetType): SectionId[] {
  return [
    'tradingData',
    ...(type === 'FOREX' ? (['forexInfo', 'forexSessions', 'converter'] as const) : []),
    'structure',
    'technicals',
    'performance',
    ...(type === 'CRYPTO' ? (['cryptoMarket', 'marketData'] as const) : []),
    ...(type === 'COMMODITY' ? (['commodityStats', 'seasonality', 'related'] as const) : []),
  ];
}

export function companyColumn(symbol: string, optionsFlowEnabled: boolean): SectionId[] {
  const us = isUsListing(symbol);
  return [
    'keyStats', 'margins', 'facts', 'earnings', 'ratings', 'profile', 'financials', 'dividends', 'filings', 'politician',
    ...(us ? (['holders', 'search13f'] as const) : []),
    'transcripts',
    ...(us ? (['optionsChain', 'omon'] as const) : []),
    ...(us && optionsFlowEnabled ? (['optionsFlow'] as const) : []),
  ];
}

export interface LayoutPlan {
  columns: SectionId[][];
  /** Order book and recent trades (crypto), side by side from wide width on. */
  book: 'none' | 'stacked' | 'side-by-side';
}

export function layoutPlan(type: AssetType, symbol: string, width: WidthClass, optionsFlowEnabled = true): LayoutPlan {
  const market = marketColumn(type);
  const book = type !== 'CRYPTO' ? 'none' : width === 'compact' || width === 'regular' ? 'stacked' : 'side-by-side';
  if (type !== 'STOCK') return { columns: [market], book };
  const company = companyColumn(symbol, optionsFlowEnabled);
  if (width === 'triple' || width === 'ultra') {
    const second: SectionId[] = ['keyStats', 'margins', 'facts', 'earnings', 'ratings'];
    return { columns: [market, second, company.filter((s) => !second.includes(s))], book };
  }
  if (width === 'wide') return { columns: [market, company], book };
  return { columns: [[...market, ...company]], book };
}
