/** What every section of a panel shares: the symbol, the price decimals and the analysis runner. */
import type { AnalysisKind } from '../logic/prompts';

export interface SectionCommon {
  symbol: string;
  decimals: number;
  /** The panel's first load is running. */
  loading: boolean;
  analyze: (kind: AnalysisKind) => void;
}
