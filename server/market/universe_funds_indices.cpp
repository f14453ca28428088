// Exchange-traded funds and market indices. Their factor loadings tie them to
// the same sources of movement as the stocks they hold, so an index and its
// tracking fund move together and a strong market day lifts most stocks.
#include "universe_builders.h"

namespace vask::market::data {
// Builds every fund row, then every index row, into one vector. The shared factor names
// ("equity:US", "sector:Technology", "index:NDX", "rates:US") link each fund and index to the
// stocks and to each other. standardAssets places this vector after both equity tables, so
// positions and alias claims follow that order.
std::vector<Asset> fundsAndIndices() {
  std::vector<Asset> out;
  // Sector funds carry their sector's name as category and follow the market and that sector.
  const FundRow funds[] = {
      // symbol, name, short name, exchange, category, units (bn), price, volatility, avg volume (m), factors
      {"SPY", "SPDR S&P 500 ETF Trust", "SPDR S&P 500", "NYSEARCA", "Large Blend", 1.05, 600, 0.16, 60, {{"equity:US", 0.998}}},
      {"VOO", "Vanguard S&P 500 ETF", "Vanguard S&P 500", "NYSEARCA", "Large Blend", 1.3, 550, 0.16, 6, {{"equity:US", 0.998}}},
      {"VTI", "Vanguard Total Stock Market ETF", "Vanguard Total Market", "NYSEARCA", "Large Blend", 1.6, 300, 0.17, 4, {{"equity:US", 0.99}}},
      {"QQQ", "Invesco QQQ Trust", "Invesco QQQ", "NASDAQ", "Large Growth", 0.62, 530, 0.21, 40,
       {{"equity:US", 0.85}, {"sector:Technology", 0.45}, {"index:NDX", 0.268}}},
      {"DIA", "SPDR Dow Jones Industrial Average ETF", "SPDR Dow Jones", "NYSEARCA", "Large Value", 0.075, 430, 0.15, 3,
       {{"equity:US", 0.958}, {"index:DJI", 0.279}}},
      {"IWM", "iShares Russell 2000 ETF", "iShares Russell 2000", "NYSEARCA", "Small Blend", 0.32, 215, 0.22, 30,
       {{"equity:US", 0.85}, {"index:RUT", 0.518}}},
      {"VIXY", "ProShares VIX Short-Term Futures ETF", "ProShares VIX Short-Term", "CBOE", "Trading - Volatility", 0.012, 45, 0.60, 8,
       {{"equity:US", -0.5}, {"volatility:US", 0.8}}},
      {"EFA", "iShares MSCI EAFE ETF", "iShares MSCI EAFE", "NYSEARCA", "Foreign Large Blend", 0.7, 88, 0.15, 15,
       {{"equity:EU", 0.75}, {"equity:ASIA", 0.5}}},
      {"EWG", "iShares MSCI Germany ETF", "iShares MSCI Germany", "NYSEARCA", "Miscellaneous Region", 0.06, 40, 0.20, 4, {{"equity:EU", 0.9}}},
      {"EWJ", "iShares MSCI Japan ETF", "iShares MSCI Japan", "NYSEARCA", "Japan Stock", 0.2, 73, 0.17, 6, {{"equity:ASIA", 0.8}}},
      {"FXI", "iShares China Large-Cap ETF", "iShares China Large-Cap", "NYSEARCA", "China Region", 0.18, 36, 0.28, 30, {{"equity:ASIA", 0.7}}},
      {"EEM", "iShares MSCI Emerging Markets ETF", "iShares MSCI Emerging Markets", "NYSEARCA", "Diversified Emerging Mkts", 0.42, 46, 0.18, 25,
       {{"equity:ASIA", 0.6}, {"equity:LATAM", 0.5}}},
      {"GLD", "SPDR Gold Shares", "Gold Trust", "NYSEARCA", "Commodities Focused", 0.33, 305, 0.17, 8,
       {{"metals:precious", 0.6}, {"commodity:gold", 0.799}}},
      {"SLV", "iShares Silver Trust", "Silver Trust", "NYSEARCA", "Commodities Focused", 0.5, 33, 0.28, 20,
       {{"metals:precious", 0.7}, {"commodity:silver", 0.713}}},
      {"TLT", "iShares 20+ Year Treasury Bond ETF", "20+ Year Treasury", "NASDAQ", "Long Government", 0.6, 88, 0.15, 35,
       {{"rates:US", -0.95}}},
      {"ARKK", "ARK Innovation ETF", "ARK Innovation", "NYSEARCA", "Mid-Cap Growth", 0.11, 60, 0.50, 12,
       {{"equity:US", 0.7}, {"sector:Technology", 0.5}}},
      {"XLK", "Technology Select Sector SPDR Fund", "Tech Sector", "NYSEARCA", "Technology", 0.3, 240, 0.24, 6,
       {{"equity:US", 0.8}, {"sector:Technology", 0.58}}},
      {"XLF", "Financial Select Sector SPDR Fund", "Financial Sector", "NYSEARCA", "Financial Services", 1.0, 51, 0.19, 40,
       {{"equity:US", 0.8}, {"sector:Financial Services", 0.58}}},
      {"XLV", "Health Care Select Sector SPDR Fund", "Health Care Sector", "NYSEARCA", "Healthcare", 0.26, 135, 0.15, 9,
       {{"equity:US", 0.8}, {"sector:Healthcare", 0.58}}},
      {"XLE", "Energy Select Sector SPDR Fund", "Energy Sector", "NYSEARCA", "Energy", 0.32, 88, 0.24, 16,
       {{"equity:US", 0.8}, {"sector:Energy", 0.58}}},
      {"XLY", "Consumer Discretionary Select Sector SPDR Fund", "Consumer Discretionary Sector", "NYSEARCA", "Consumer Cyclical", 0.1, 215, 0.20, 4,
       {{"equity:US", 0.8}, {"sector:Consumer Cyclical", 0.58}}},
      {"XLP", "Consumer Staples Select Sector SPDR Fund", "Consumer Staples Sector", "NYSEARCA", "Consumer Defensive", 0.2, 80, 0.13, 10,
       {{"equity:US", 0.8}, {"sector:Consumer Defensive", 0.58}}},
      {"XLI", "Industrial Select Sector SPDR Fund", "Industrial Sector", "NYSEARCA", "Industrials", 0.15, 145, 0.18, 9,
       {{"equity:US", 0.8}, {"sector:Industrials", 0.58}}},
      {"XLB", "Materials Select Sector SPDR Fund", "Materials Sector", "NYSEARCA", "Basic Materials", 0.06, 88, 0.19, 6,
       {{"equity:US", 0.8}, {"sector:Basic Materials", 0.58}}},
      {"XLRE", "Real Estate Select Sector SPDR Fund", "Real Estate Sector", "NYSEARCA", "Real Estate", 0.17, 41, 0.19, 6,
       {{"equity:US", 0.8}, {"sector:Real Estate", 0.58}}},
      {"XLC", "Communication Services Select Sector SPDR Fund", "Communication Sector", "NYSEARCA", "Communication Services", 0.2, 105, 0.20, 5,
       {{"equity:US", 0.8}, {"sector:Communication Services", 0.58}}},
      {"XLU", "Utilities Select Sector SPDR Fund", "Utilities Sector", "NYSEARCA", "Utilities", 0.22, 82, 0.16, 11,
       {{"equity:US", 0.8}, {"sector:Utilities", 0.58}}},
  };
  // fund() ignores the exchange column except as a label: every fund gets the US venue, USD and 2
  // decimals. Units and volume are scaled, SPY's 1.05 and 60 becoming 1.05e9 units and 60e6
  // average volume. Loadings are copied as listed, so TLT falls as "rates:US" rises (-0.95) and
  // VIXY rises when "equity:US" falls (-0.5). Tracking funds load almost as their targets do: SPY
  // 0.998 against ^GSPC's 1.0, QQQ's "index:NDX" 0.268 against ^NDX's 0.27, IWM's "index:RUT"
  // 0.518 against ^RUT's 0.52, DIA's "index:DJI" 0.279 against ^DJI's 0.28.
  for (const auto& row : funds) out.push_back(fund(row));

  // Index rows have two place columns: the fifth (venue) is resolved through venueNamed and sets
  // region and country, while the fourth (exchange) is only copied. So ^STOXX50E is labelled STOXX
  // but placed on XETRA, and DX-Y.NYB sits on FX. The unit is free text: Treasury yields say
  // "percent" with 3 decimals, so ^TNX at 4.35 is read as 4.35 percent, not points. A volume of 0
  // gives an averageVolume of 0. ^BVSP is the one index quoted with 0 decimals.
  const IndexRow indices[] = {
      // symbol, name, short name, exchange, venue, level, volatility, avg volume (m), decimals, unit, factors, aliases
      {"^GSPC", "S&P 500", "S&P 500", "SNP", "US", 6000, 0.16, 4500, 2, "index points", {{"equity:US", 1.0}}, {"SPX", "S&P", "SP500", "S&P 500"}},
      {"^DJI", "Dow Jones Industrial Average", "Dow Jones", "DJI", "US", 43000, 0.15, 450, 2, "index points",
       {{"equity:US", 0.96}, {"index:DJI", 0.28}}, {"DOW", "DJIA"}},
      {"^IXIC", "NASDAQ Composite", "Nasdaq", "NASDAQ", "US", 19500, 0.21, 7000, 2, "index points",
       {{"equity:US", 0.88}, {"sector:Technology", 0.42}, {"index:NDX", 0.22}}, {"NASDAQ"}},
      {"^NDX", "NASDAQ 100", "Nasdaq 100", "NASDAQ", "US", 21500, 0.21, 0, 2, "index points",
       {{"equity:US", 0.85}, {"sector:Technology", 0.45}, {"index:NDX", 0.27}}, {}},
      {"^RUT", "Russell 2000", "Russell 2000", "RUSSELL", "US", 2150, 0.22, 0, 2, "index points",
       {{"equity:US", 0.85}, {"index:RUT", 0.52}}, {}},
      {"^VIX", "CBOE Volatility Index", "VIX", "CBOE", "US", 16, 0.70, 0, 2, "index points",
       {{"equity:US", -0.5}, {"volatility:US", 0.8}}, {}},
      {"^VIX3M", "CBOE 3-Month Volatility Index", "VIX3M", "CBOE", "US", 19, 0.45, 0, 2, "index points",
       {{"equity:US", -0.5}, {"volatility:US", 0.8}}, {}},
      // The ICE BofA MOVE index: implied volatility of Treasuries, the bond market's VIX.
      {"^MOVE", "ICE BofA MOVE Index", "MOVE", "ICE", "US", 95, 0.45, 0, 2, "index points",
       {{"rates:US", -0.2}, {"volatility:US", 0.6}}, {}},
      {"^IRX", "13 Week Treasury Bill", "3M Treasury", "CBOE", "US", 4.3, 0.08, 0, 3, "percent", {{"rates:US", 0.6}}, {}},
      {"^US2Y", "Treasury Yield 2 Years", "2Y Treasury", "CBOE", "US", 3.95, 0.30, 0, 3, "percent", {{"rates:US", 0.9}},
       {"UST2Y"}},
      {"^FVX", "Treasury Yield 5 Years", "5Y Treasury", "CBOE", "US", 4.0, 0.28, 0, 3, "percent", {{"rates:US", 0.95}}, {}},
      {"^TNX", "CBOE Interest Rate 10 Year T Note", "10Y Treasury", "CBOE", "US", 4.35, 0.25, 0, 3, "percent", {{"rates:US", 0.97}}, {}},
      {"^TYX", "Treasury Yield 30 Years", "30Y Treasury", "CBOE", "US", 4.9, 0.20, 0, 3, "percent", {{"rates:US", 0.93}}, {}},
      {"DX-Y.NYB", "US Dollar Index", "US Dollar", "ICE", "FX", 99, 0.08, 0, 3, "index points", {{"fx:USD", 0.95}}, {"DXY", "DX"}},
      {"^GDAXI", "DAX Performance Index", "DAX", "XETRA", "XETRA", 23500, 0.18, 80, 2, "index points", {{"equity:EU", 0.95}}, {"DAX"}},
      {"^FCHI", "CAC 40", "CAC 40", "PA", "PA", 7700, 0.17, 80, 2, "index points", {{"equity:EU", 0.95}}, {"CAC", "CAC40"}},
      {"^FTSE", "FTSE 100", "FTSE 100", "LSE", "LSE", 8800, 0.14, 700, 2, "index points", {{"equity:EU", 0.85}}, {"FTSE", "FTSE100"}},
      {"^IBEX", "IBEX 35", "IBEX 35", "MC", "MC", 14000, 0.17, 200, 2, "index points",
       {{"equity:EU", 0.85}, {"sector:Financial Services", 0.3}}, {"IBEX35", "IBEX 35"}},
      {"^STOXX50E", "EURO STOXX 50", "Euro Stoxx 50", "STOXX", "XETRA", 5300, 0.17, 0, 2, "index points", {{"equity:EU", 0.97}}, {"SX5E"}},
      {"^AEX", "AEX Index", "AEX", "AS", "AS", 900, 0.17, 0, 2, "index points", {{"equity:EU", 0.92}}, {}},
      {"^SSMI", "SMI PR", "SMI", "SW", "SW", 12000, 0.13, 0, 2, "index points", {{"equity:EU", 0.8}}, {"SMI"}},
      {"^N225", "Nikkei 225", "Nikkei 225", "T", "T", 39000, 0.22, 0, 2, "index points", {{"equity:ASIA", 0.75}}, {"NIKKEI"}},
      {"^HSI", "Hang Seng Index", "Hang Seng", "HK", "HK", 24000, 0.25, 0, 2, "index points", {{"equity:ASIA", 0.75}}, {"HANG SENG"}},
      {"^KS11", "KOSPI Composite Index", "KOSPI", "KO", "KO", 2900, 0.20, 0, 2, "index points", {{"equity:ASIA", 0.75}}, {"KOSPI"}},
      {"^TWII", "TSEC Weighted Index", "TAIEX", "TW", "TW", 22000, 0.20, 0, 2, "index points", {{"equity:ASIA", 0.75}}, {"TAIEX"}},
      {"^AXJO", "S&P/ASX 200", "ASX 200", "AU", "AU", 8500, 0.14, 0, 2, "index points", {{"equity:ASIA", 0.6}}, {"ASX200"}},
      {"^BVSP", "IBOVESPA", "Bovespa", "SA", "SA", 135000, 0.20, 0, 0, "index points", {{"equity:LATAM", 0.85}}, {"BOVESPA", "IBOV"}},
      {"^MXX", "S&P/BMV IPC", "IPC Mexico", "MX", "MX", 55000, 0.16, 0, 2, "index points", {{"equity:LATAM", 0.8}}, {"MEXBOL", "BMV"}},
      {"^MERV", "MERVAL", "Merval", "BA", "BA", 2000000, 0.45, 0, 2, "index points", {{"equity:LATAM", 0.6}}, {"MERVAL"}},
  };
  // index() appends each row's aliases and then the caret-stripped symbol, so ^GSPC answers to
  // SPX, S&P, SP500, "S&P 500" and GSPC. DX-Y.NYB has no caret and keeps only DXY and DX. The
  // alias maps match whole keys, so "HANGSENG" does not find the "HANG SENG" alias. An alias
  // already claimed by an earlier equity or fund, or equal to any symbol, is not indexed for the
  // index.
  for (const auto& row : indices) out.push_back(index(row));
  // Funds come before indices in the result, so on an alias tie between the two the fund keeps it.
  return out;
}

}  // namespace vask::market::data
