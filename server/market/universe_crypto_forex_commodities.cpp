// Crypto assets quoted in US dollars, currency pairs and front-month
// commodity futures.
#include "universe_builders.h"

namespace vask::market::data {

// Builds crypto, then forex, then commodities into one vector. Rows only carry figures; the
// builder functions derive symbols, decimals, pip sizes and aliases. A row naming an unknown venue
// would make the builder throw std::logic_error.
std::vector<Asset> cryptoForexCommodities() {
  std::vector<Asset> out;

  // The third field becomes the asset's category and a max supply of 0 is copied unchanged.
  // Decimals come from the price, not the row: BTC and ETH get 2, DOGE at 0.20 gets 5, SHIB gets
  // 9. The table can be static constexpr because CryptoRow holds only string_view and double
  // fields.
  static constexpr CryptoRow kCrypto[] = {
      // base, name, tier, price, volatility, circulating supply, max supply (0 = none), daily volume ($bn), market loading
      {"BTC", "Bitcoin", "liquid", 95000, 0.55, 19.8e6, 21e6, 30, 0.9},
      {"ETH", "Ethereum", "liquid", 3300, 0.70, 120.7e6, 0, 15, 0.8},
      {"USDT", "Tether USDt", "liquid", 1.0, 0.004, 155e9, 0, 60, 0},
      {"XRP", "XRP", "liquid", 2.3, 0.85, 59e9, 100e9, 4, 0.7},
      {"BNB", "BNB", "liquid", 650, 0.50, 140e6, 200e6, 1.5, 0.7},
      {"SOL", "Solana", "liquid", 160, 0.85, 520e6, 0, 4, 0.75},
      {"USDC", "USD Coin", "liquid", 1.0, 0.004, 61e9, 0, 8, 0},
      {"DOGE", "Dogecoin", "liquid", 0.20, 0.95, 149e9, 0, 1.5, 0.7},
      {"ADA", "Cardano", "liquid", 0.70, 0.90, 36e9, 45e9, 0.8, 0.7},
      {"TRX", "TRON", "liquid", 0.27, 0.55, 95e9, 0, 0.6, 0.6},
      {"AVAX", "Avalanche", "liquid", 22, 0.95, 420e6, 720e6, 0.5, 0.7},
      {"LINK", "Chainlink", "liquid", 15, 0.90, 650e6, 1e9, 0.5, 0.7},
      {"TON", "Toncoin", "speculative", 3.2, 0.80, 2.5e9, 0, 0.3, 0.5},
      {"SHIB", "Shiba Inu", "speculative", 0.0000135, 1.0, 589e12, 589.5e12, 0.3, 0.65},
      {"DOT", "Polkadot", "speculative", 4.0, 0.90, 1.6e9, 0, 0.25, 0.7},
      {"LTC", "Litecoin", "liquid", 90, 0.75, 76e6, 84e6, 0.5, 0.7},
      {"BCH", "Bitcoin Cash", "speculative", 450, 0.80, 19.9e6, 21e6, 0.3, 0.7},
      {"XLM", "Stellar", "speculative", 0.28, 0.85, 31e9, 50e9, 0.2, 0.65},
      {"UNI", "Uniswap", "speculative", 7.5, 0.95, 600e6, 1e9, 0.2, 0.65},
      {"NEAR", "NEAR Protocol", "speculative", 2.6, 1.0, 1.22e9, 0, 0.2, 0.65},
      {"ATOM", "Cosmos", "speculative", 4.5, 0.90, 390e6, 0, 0.15, 0.65},
      {"APT", "Aptos", "speculative", 5.0, 1.0, 600e6, 0, 0.15, 0.6},
  };
  // Each coin becomes "<base>-USD", so "BTC" here yields symbol BTC-USD, the one the BITCOIN name
  // in universe.cpp targets. USDT and USDC have a market loading of 0 and so carry no factor at
  // all.
  for (const auto& row : kCrypto) out.push_back(crypto(row));

  // Dollar loadings follow the pair's direction: negative when USD is the quote (EURUSD -0.8),
  // positive when USD is the base (USDJPY 0.6), and 0 on crosses such as EURGBP, which then get no
  // fx factor. The decimals column is 3 for yen pairs and 4 or 5 elsewhere.
  static constexpr ForexRow kForex[] = {
      // base, quote, base name, quote name, price, volatility, spread (pips), dollar loading, decimals
      {"EUR", "USD", "Euro", "US Dollar", 1.14, 0.07, 0.6, -0.8, 5},
      {"GBP", "USD", "British Pound", "US Dollar", 1.34, 0.08, 0.9, -0.7, 5},
      {"USD", "JPY", "US Dollar", "Japanese Yen", 145, 0.10, 0.7, 0.6, 3},
      {"USD", "CHF", "US Dollar", "Swiss Franc", 0.80, 0.08, 1.0, 0.7, 5},
      {"AUD", "USD", "Australian Dollar", "US Dollar", 0.65, 0.10, 0.8, -0.6, 5},
      {"USD", "CAD", "US Dollar", "Canadian Dollar", 1.37, 0.06, 1.1, 0.5, 5},
      {"NZD", "USD", "New Zealand Dollar", "US Dollar", 0.60, 0.10, 1.2, -0.6, 5},
      {"EUR", "GBP", "Euro", "British Pound", 0.85, 0.05, 1.0, 0, 5},
      {"EUR", "JPY", "Euro", "Japanese Yen", 165, 0.09, 1.3, 0, 3},
      {"GBP", "JPY", "British Pound", "Japanese Yen", 195, 0.10, 2.0, 0, 3},
      {"EUR", "CHF", "Euro", "Swiss Franc", 0.935, 0.05, 1.5, 0, 5},
      {"USD", "CNH", "US Dollar", "Chinese Yuan (Offshore)", 7.18, 0.04, 5, 0.4, 4},
      {"USD", "MXN", "US Dollar", "Mexican Peso", 19.0, 0.12, 40, 0.3, 4},
      {"USD", "BRL", "US Dollar", "Brazilian Real", 5.5, 0.15, 30, 0.3, 4},
      {"USD", "TRY", "US Dollar", "Turkish Lira", 39.0, 0.10, 150, 0.1, 4},
      {"USD", "INR", "US Dollar", "Indian Rupee", 85.5, 0.04, 20, 0.3, 4},
  };
  // Each pair's symbol is base plus quote, "EURUSD", with "EUR/USD", "EURUSD=X" and the other
  // spellings as aliases; a 150-pip USDTRY spread is 0.015 lira at a 0.0001 pip.
  for (const auto& row : kForex) out.push_back(forexPair(row));

  // Not static or constexpr because CommodityRow holds std::vector members, so this array is
  // rebuilt on every call. Gold's loadings (0.6 precious, 0.8 gold) sit beside GLD's 0.6 and
  // 0.799, so the future and the fund follow the same factors. Grain, softs and livestock prices
  // are in cents where the unit says so: ZW=F at 540 is 540 cents per bushel.
  const CommodityRow commodities[] = {
      // symbol, name, short name, exchange, category, unit, price, volatility, avg volume (contracts), decimals, factors, aliases
      {"GC=F", "Gold", "Gold", "COMEX", "Precious Metals", "USD per troy ounce", 3300, 0.17, 200000, 2,
       {{"metals:precious", 0.6}, {"commodity:gold", 0.8}}, {"GOLD", "ORO"}},
      {"SI=F", "Silver", "Silver", "COMEX", "Precious Metals", "USD per troy ounce", 36, 0.28, 70000, 3,
       {{"metals:precious", 0.7}, {"commodity:silver", 0.714}}, {"SILVER", "PLATA"}},
      {"PL=F", "Platinum", "Platinum", "NYMEX", "Precious Metals", "USD per troy ounce", 1100, 0.28, 20000, 2,
       {{"metals:precious", 0.5}}, {"PLATINUM"}},
      {"PA=F", "Palladium", "Palladium", "NYMEX", "Precious Metals", "USD per troy ounce", 1050, 0.35, 5000, 2,
       {{"metals:precious", 0.4}}, {"PALLADIUM"}},
      {"HG=F", "Copper", "Copper", "COMEX", "Industrial Metals", "USD per pound", 4.8, 0.24, 80000, 4,
       {{"metals:industrial", 0.8}}, {"COPPER"}},
      {"CL=F", "Crude Oil WTI", "WTI Crude", "NYMEX", "Energy", "USD per barrel", 68, 0.35, 350000, 2,
       {{"energy:oil", 0.95}}, {"OIL", "WTI", "CRUDE", "PETROLEO", "PETRÓLEO"}},
      {"BZ=F", "Brent Crude Oil", "Brent Crude", "ICE", "Energy", "USD per barrel", 71, 0.32, 250000, 2,
       {{"energy:oil", 0.95}}, {"BRENT"}},
      {"NG=F", "Natural Gas", "Natural Gas", "NYMEX", "Energy", "USD per MMBtu", 3.4, 0.60, 200000, 3,
       {{"energy:oil", 0.25}}, {"GAS", "NATGAS", "NATURAL GAS", "GAS NATURAL"}},
      {"ZW=F", "Wheat", "Wheat", "CBOT", "Grains", "US cents per bushel", 540, 0.28, 100000, 2,
       {{"agriculture:grains", 0.6}}, {"WHEAT"}},
      {"ZC=F", "Corn", "Corn", "CBOT", "Grains", "US cents per bushel", 430, 0.22, 250000, 2,
       {{"agriculture:grains", 0.6}}, {"CORN"}},
      {"ZS=F", "Soybeans", "Soybeans", "CBOT", "Grains", "US cents per bushel", 1040, 0.18, 150000, 2,
       {{"agriculture:grains", 0.6}}, {"SOYBEANS"}},
      {"KC=F", "Coffee", "Coffee", "ICE", "Softs", "US cents per pound", 300, 0.35, 25000, 2, {}, {"COFFEE"}},
      {"CC=F", "Cocoa", "Cocoa", "ICE", "Softs", "USD per metric ton", 8000, 0.50, 15000, 0, {}, {"COCOA"}},
      {"SB=F", "Sugar #11", "Sugar", "ICE", "Softs", "US cents per pound", 16.5, 0.30, 80000, 2, {}, {"SUGAR"}},
      {"CT=F", "Cotton", "Cotton", "ICE", "Softs", "US cents per pound", 67, 0.22, 25000, 2, {}, {"COTTON"}},
      {"LE=F", "Live Cattle", "Live Cattle", "CME", "Livestock", "US cents per pound", 215, 0.14, 30000, 3,
       {{"agriculture:livestock", 0.5}}, {"CATTLE"}},
      {"HE=F", "Lean Hogs", "Lean Hogs", "CME", "Livestock", "US cents per pound", 100, 0.25, 35000, 3,
       {{"agriculture:livestock", 0.5}}, {"HOGS"}},
  };
  // commodity() adds the contract root before the row aliases, so GC=F answers to "GC", "GOLD" and
  // "ORO".
  for (const auto& row : commodities) out.push_back(commodity(row));
  // standardAssets appends this vector last, so these assets lose any alias tie to an equity, fund
  // or index.
  return out;
}

}  // namespace vask::market::data
