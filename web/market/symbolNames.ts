/**
 * Names people type instead of symbols (indices, large companies, commodities, in English and
 * Spanish), mapped to the symbol the market data uses. Shared by the chat's symbol detection and
 * the command palette.
 */

const GROUPS: ReadonlyArray<readonly [symbol: string, names: readonly string[]]> = [
  ['^GSPC', ['SPX', 'S&P', 'SP500']],
  ['^NDX', ['NDX']],
  ['^IXIC', ['NASDAQ']],
  ['QQQ', ['QQQ']],
  ['^DJI', ['DOW', 'DJIA']],
  ['^VIX', ['VIX']],
  ['^IBEX', ['IBEX', 'IBEX35']],
  ['^GDAXI', ['DAX']],
  ['^FCHI', ['CAC', 'CAC40']],
  ['^FTSE', ['FTSE', 'FTSE100']],
  ['^BVSP', ['BOVESPA', 'IBOV']],
  ['^MXX', ['MEXBOL', 'BMV']],
  ['^MERV', ['MERVAL']],
  ['AAPL', ['APPLE']],
  ['MSFT', ['MICROSOFT']],
  ['GOOGL', ['GOOGLE', 'ALPHABET']],
  ['AMZN', ['AMAZON']],
  ['NVDA', ['NVIDIA']],
  ['TSLA', ['TESLA']],
  ['META', ['META', 'FACEBOOK']],
  ['NFLX', ['NETFLIX']],
  ['DIS', ['DISNEY']],
  ['WMT', ['WALMART']],
  ['JPM', ['JPMORGAN']],
  ['V', ['VISA']],
  ['MA', ['MASTERCARD']],
  ['INTC', ['INTEL']],
  ['AMD', ['AMD']],
  ['ORCL', ['ORACLE']],
  ['CRM', ['SALESFORCE']],
  ['PEP', ['PEPSI']],
  ['KO', ['COCA COLA', 'COCA-COLA']],
  ['XOM', ['EXXON']],
  ['CVX', ['CHEVRON']],
  ['BTC-USD', ['BTC', 'BITCOIN']],
  ['ETH-USD', ['ETH', 'ETHEREUM']],
  ['GC=F', ['GOLD', 'ORO']],
  ['SI=F', ['SILVER', 'PLATA']],
  ['CL=F', ['OIL', 'WTI', 'PETRÓLEO', 'PETROLEO']],
  ['BZ=F', ['BRENT']],
  ['NG=F', ['GAS', 'NATGAS', 'GAS NATURAL']],
];

/** Upper-case name → symbol. */
export const SYMBOL_NAME_MAP: ReadonlyMap<string, string> = new Map(
  GROUPS.flatMap(([symbol, names]) => names.map((name) => [name, symbol] as const)),
);
