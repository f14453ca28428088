/**
 * One-click AI analyses: the kinds each asset type offers, the split-button menus of the
 * sections, and the prompt text each kind sends (after the on-screen state block).
 */
import type { AssetType } from '../../market';

export const ANALYSIS_KINDS = [
  'technical', 'market-structure', 'fundamentals', 'valuation', 'risk', 'trading-setup', 'market-context', 'earnings',
  'analyst-consensus', 'crypto-market', 'order-flow', 'forex-macro', 'performance', 'supply-demand', 'overview',
] as const;
export type AnalysisKind = (typeof ANALYSIS_KINDS)[number];

export const MENU_KINDS: Readonly<Record<AssetType, readonly AnalysisKind[]>> = {
  STOCK: ['overview', 'technical', 'market-structure', 'fundamentals', 'valuation', 'trading-setup', 'risk', 'earnings', 'analyst-consensus', 'market-context', 'performance'],
  CRYPTO: ['overview', 'technical', 'market-structure', 'crypto-market', 'order-flow', 'trading-setup', 'risk', 'performance'],
  FOREX: ['overview', 'technical', 'market-structure', 'forex-macro', 'trading-setup', 'risk', 'performance'],
  COMMODITY: ['overview', 'technical', 'market-structure', 'supply-demand', 'trading-setup', 'risk', 'market-context', 'performance'],
};

const MORE: Partial<Record<AnalysisKind, readonly AnalysisKind[]>> = {
  'trading-setup': ['trading-setup', 'technical', 'risk', 'market-context', 'overview'],
  valuation: ['valuation', 'fundamentals', 'risk', 'overview'],
  fundamentals: ['fundamentals', 'valuation', 'earnings', 'overview'],
  earnings: ['earnings', 'analyst-consensus', 'fundamentals', 'overview'],
  'analyst-consensus': ['analyst-consensus', 'earnings', 'valuation', 'overview'],
  'market-structure': ['market-structure', 'technical', 'trading-setup', 'risk', 'overview'],
  technical: ['technical', 'trading-setup', 'risk', 'overview'],
  performance: ['performance', 'technical', 'risk', 'overview'],
  'crypto-market': ['crypto-market', 'technical', 'risk', 'trading-setup', 'overview'],
  'order-flow': ['order-flow', 'trading-setup', 'risk', 'overview'],
  'forex-macro': ['forex-macro', 'technical', 'trading-setup', 'risk', 'overview'],
  'supply-demand': ['supply-demand', 'trading-setup', 'risk', 'technical', 'overview'],
};

/** The "More analyses" list of a section's split button; the first is the recommended one. */
export function moreAnalyses(kind: AnalysisKind): readonly AnalysisKind[] {
  return MORE[kind] ?? (kind === 'overview' ? ['overview'] : [kind, 'overview']);
}

const STOCK_ONLY: ReadonlySet<AnalysisKind> = new Set(['fundamentals', 'valuation', 'earnings', 'analyst-consensus']);
const KIND_TYPE: Partial<Record<AnalysisKind, AssetType>> = { 'crypto-market': 'CRYPTO', 'order-flow': 'CRYPTO', 'forex-macro': 'FOREX', 'supply-demand': 'COMMODITY' };

/** "[Context: AAPL (STOCK)]", the type fixed for the kinds that belong to one type. */
export function contextLine(kind: AnalysisKind, symbol: string, type: AssetType): string {
  const fixed = STOCK_ONLY.has(kind) ? 'STOCK' : (KIND_TYPE[kind] ?? type);
  return `[Context: ${symbol} (${fixed})]`;
}

interface PromptSpec {
  intro: string;
  areas: readonly [string, string][];
  close: string;
}

const ON_SCREEN_CHARTS =
  'Use the on-screen revenue and net income chart, EPS surprise visualisation, margin trend lines and valuation multiples strip (P/E, Fwd P/E, EV/EBITDA) where present.';

const PROMPTS: Readonly<Record<Exclude<AnalysisKind, 'overview'>, PromptSpec>> = {
  technical: {
    intro: 'Perform a technical analysis of {symbol} using the live indicators and recent price action.',
    areas: [['Trend Structure', 'primary trend and its strength'], ['Key Levels', 'support and resistance that matter now'], ['Momentum', 'RSI and MACD readings and divergences'], ['Moving Averages', 'price against SMA 20/50/200 and crossovers'], ['Volume', 'confirmation or warning from volume'], ['Bollinger Band', 'position within the bands and squeeze or expansion']],
    close: 'End with a **Directional Bias**, the **Key Level to Watch** and the **Invalidation Level**.',
  },
  'market-structure': {
    intro: 'Read the market structure of {symbol} from swings, breaks and gaps.',
    areas: [['Trend Structure', 'sequence of highs and lows'], ['Structure Breaks', 'recent BOS and CHoCH and what they imply'], ['Fair Value Gaps', 'unfilled gaps and their distance from price'], ['Key Levels', 'previous session levels and major swings'], ['Structural Bias', 'what the structure favours']],
    close: 'Give observations, not trading signals, and conclude with a **Bullish / Bearish / Neutral** structural bias.',
  },
  fundamentals: {
    intro: 'Analyze the fundamentals of {symbol}. ' + ON_SCREEN_CHARTS,
    areas: [['Growth', 'revenue and earnings trajectory'], ['Profitability', 'margins and returns on capital'], ['Cash Flow', 'operating and free cash flow quality'], ['Balance Sheet', 'leverage and liquidity'], ['Capital Allocation', 'buybacks, dividends and investment'], ['Quality Signals', 'earnings quality and red flags']],
    close: 'If data is limited, say which areas cannot be judged. Conclude with **Strong / Adequate / Weak** fundamentals.',
  },
  valuation: {
    intro: 'Assess the valuation of {symbol}. ' + ON_SCREEN_CHARTS,
    areas: [['Relative Valuation', 'multiples against peers and history'], ['Growth-Adjusted View', 'PEG and growth-adjusted multiples'], ['Fair Value Estimate', 'a range with the method used'], ['Margin of Safety', 'distance between price and fair value']],
    close: 'Conclude with **Overvalued / Fairly Valued / Undervalued** (or "data limited – monitor structure").',
  },
  risk: {
    intro: 'Assess the risks of holding {symbol}.',
    areas: [['Downside Scenarios', 'plausible bear cases and their size'], ['Volatility Profile', 'realised and implied volatility'], ['Event Risk Calendar', 'upcoming events that could gap the price'], ['Sector/Macro Headwinds', 'forces outside the company'], ['Concentration Risk', 'dependence on few products, clients or markets'], ['Liquidity Risk', 'volume and spread conditions']],
    close: 'Give an overall risk rating of **Low / Medium / High / Elevated**.',
  },
  'trading-setup': {
    intro: 'Build a trading plan for {symbol} from the live data.',
    areas: [['Trade Type', 'swing, position or intraday'], ['Directional Bias', 'long, short or flat and why'], ['Entry Zone', 'where to enter'], ['Stop-Loss', 'where the idea is wrong'], ['Targets', 'first and second targets'], ['Risk/Reward', 'the ratio of the plan'], ['Position Sizing (1-5 %)', 'how much of the account to risk'], ['Key Conditions', 'what must happen first']],
    close: 'If no clean setup exists, say so plainly instead of forcing one.',
  },
  'market-context': {
    intro: 'Place {symbol} in the current market context.',
    areas: [['Macro Regime', 'rates, growth and inflation backdrop'], ['Correlation Analysis', 'what it moves with'], ['Relative Strength', 'against its sector and the index'], ['Institutional Flow', 'positioning and flows'], ['Macro Sensitivity', 'exposure to rates, dollar and commodities'], ['Divergences', 'where it disagrees with the market']],
    close: 'Conclude whether the context is a **tailwind** or a **headwind**.',
  },
  earnings: {
    intro: 'Analyze the earnings of {symbol}. ' + ON_SCREEN_CHARTS,
    areas: [['Recent Results', 'the latest reported figures'], ['Guidance', 'what management expects'], ['Estimate Revisions', 'direction of estimates'], ['Margin Trajectory', 'expanding or compressing'], ['Quality of Beat', 'operational or one-off'], ['Next Quarter Preview', 'what to watch']],
    close: 'Conclude with **Accelerating / Stable / Decelerating / Deteriorating**.',
  },
  'analyst-consensus': {
    intro: 'Summarise the analyst consensus on {symbol}.',
    areas: [['Rating Distribution', 'buy, hold and sell counts'], ['Price Target Range', 'high, low, consensus and median'], ['Recent Changes', 'upgrades, downgrades and target moves'], ['Consensus Reliability', 'how well the analysts have called it'], ['Estimate Spread', 'agreement or dispersion']],
    close: 'Without coverage, state "No analyst coverage available for this ticker." and give a market-implied view.',
  },
  'crypto-market': {
    intro: 'Analyze the market dynamics of {symbol}.',
    areas: [['Market Position', 'rank, cap and dominance'], ['Supply Dynamics', 'circulating, total and max supply'], ['Exchange Flows', 'inflows and outflows'], ['Whale Activity', 'large holders and transfers'], ['Correlation', 'with BTC and risk assets'], ['Network Metrics', 'activity and fees']],
    close: 'Conclude with a **Bullish / Bearish / Neutral** stance.',
  },
  'order-flow': {
    intro: 'Analyze the order flow of {symbol} from the live order book and trades.',
    areas: [['Depth Analysis', 'bid and ask depth'], ['Liquidity Zones', 'where size rests'], ['Spread Quality', 'tightness and stability'], ['Price Impact', 'cost of size'], ['Spoofing/Layering', 'suspicious patterns']],
    close: 'Conclude with **Buying Pressure / Selling Pressure / Balanced**.',
  },
  'forex-macro': {
    intro: 'Analyze the macro drivers of {symbol}.',
    areas: [['Rate Differential', 'policy rates of both currencies'], ['Central Bank Stance', 'hawkish or dovish'], ['Economic Data', 'recent surprises'], ['Carry Trade', 'carry attractiveness'], ['Positioning', 'speculative positioning'], ['Geopolitical', 'risks to either side']],
    close: 'Conclude with **Bullish / Bearish / Neutral** on the pair.',
  },
  performance: {
    intro: 'Review the performance of {symbol}.',
    areas: [['Returns', 'over the week, month and quarter'], ['Drawdown', 'depth and recovery'], ['Volatility', 'realised volatility'], ['Risk-Adjusted', 'return per unit of risk'], ['Benchmark Comparison', 'against its benchmark'], ['Momentum Score', 'strength of the recent trend']],
    close: 'Conclude with a one-line verdict on the performance.',
  },
  'supply-demand': {
    intro: 'Analyze the supply and demand picture of {symbol}.',
    areas: [['Inventory', 'stock levels against normal'], ['Production', 'output trends'], ['Demand Drivers', 'what pulls consumption'], ['Seasonality', 'the usual pattern at this time of year'], ['Geopolitical Supply Risk', 'disruption risks'], ['Forward Curve', 'contango or backwardation'], ['Speculative Positioning', 'managed money positions']],
    close: 'Conclude whether prices are more likely **higher or lower over 1-3 months**.',
  },
};

const OVERVIEW_AREAS: readonly [string, string][] = [
  ['Price Action', 'current trend, key levels, recent breakouts or breakdowns'],
  ['Momentum', 'is momentum with or against the trend? any divergences?'],
  ['Fundamentals', 'the single most important fundamental factor right now'],
  ['Catalysts', 'upcoming events that could move the price'],
  ['Risk/Reward', 'where is the asymmetry?'],
];

export function analysisPrompt(kind: AnalysisKind, symbol: string, type: AssetType): string {
  const spec: PromptSpec =
    kind === 'overview'
      ? {
          intro: 'Using all available market data and tools, provide a comprehensive overview analysis for {symbol}.',
          areas: OVERVIEW_AREAS,
          close: 'Conclude with a clear **Bullish / Bearish / Neutral** stance and a one-line thesis for the next 2-4 weeks.',
        }
      : PROMPTS[kind];
  const areas = spec.areas.map(([title, detail], i) => `${i + 1}. **${title}**: ${detail}`).join('\n');
  return `${contextLine(kind, symbol, type)}\n\n${spec.intro.replace('{symbol}', symbol)}\n\nCover these areas:\n${areas}\n\n${spec.close}`;
}

/** The hidden text an analysis sends: the state block when there is one, a blank line, the prompt. */
export function hiddenAnalysisText(stateBlock: string | null, prompt: string): string {
  return stateBlock ? `${stateBlock}\n\n${prompt}` : prompt;
}
