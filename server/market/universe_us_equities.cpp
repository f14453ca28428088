// US-listed common stocks. Reference levels are rough 2025 figures: the
// simulated prices wander around them.
#include "universe_builders.h"

namespace vask::market::data {

// Builds the US equity universe by turning each static row into an Asset through usStock, then
// adjusting two groups afterwards: the small caps get a fixed factor mix, and the VALE listing is
// moved to Brazil with its own factors. A fresh vector is produced on every call, in table order,
// with all of kRows first and then all of kSmallCaps. Large caps keep whatever usStock assigns
// them.
std::vector<Asset> usEquities() {
  // Rows are aggregate-initialised by position, so the ten values in each row must follow the
  // order in the column comment. A swapped pair of numbers would be read into the wrong fields.
  // Shares are in billions and average volume in millions: the AAPL row's 14.9 and 55 mean 14.9
  // billion shares and 55 million traded a day. As static constexpr data, both tables are fixed at
  // compile time and are not rebuilt on each call.
  static constexpr UsStockRow kRows[] = {
      // symbol, name, short name, exchange, sector, industry, shares (bn), price, volatility, avg volume (m)
      {"AAPL", "Apple Inc.", "Apple", "NASDAQ", "Technology", "Consumer Electronics", 14.9, 210, 0.27, 55},
      {"MSFT", "Microsoft Corporation", "Microsoft", "NASDAQ", "Technology", "Software - Infrastructure", 7.43, 480, 0.24, 20},
      {"NVDA", "NVIDIA Corporation", "NVIDIA", "NASDAQ", "Technology", "Semiconductors", 24.4, 160, 0.50, 200},
      {"TSLA", "Tesla, Inc.", "Tesla", "NASDAQ", "Consumer Cyclical", "Auto Manufacturers", 3.22, 320, 0.60, 100},
      {"AMZN", "Amazon.com, Inc.", "Amazon", "NASDAQ", "Consumer Cyclical", "Internet Retail", 10.6, 220, 0.32, 40},
      {"GOOGL", "Alphabet Inc.", "Alphabet", "NASDAQ", "Communication Services", "Internet Content & Information", 12.1, 180, 0.30, 30},
      {"META", "Meta Platforms, Inc.", "Meta", "NASDAQ", "Communication Services", "Internet Content & Information", 2.52, 700, 0.38, 13},
      {"NFLX", "Netflix, Inc.", "Netflix", "NASDAQ", "Communication Services", "Entertainment", 0.427, 1200, 0.35, 3.5},
      {"DIS", "The Walt Disney Company", "Disney", "NYSE", "Communication Services", "Entertainment", 1.80, 115, 0.28, 9},
      {"WMT", "Walmart Inc.", "Walmart", "NASDAQ", "Consumer Defensive", "Discount Stores", 8.0, 97, 0.20, 16},
      {"JPM", "JPMorgan Chase & Co.", "JPMorgan", "NYSE", "Financial Services", "Banks - Diversified", 2.78, 270, 0.24, 9},
      {"V", "Visa Inc.", "Visa", "NYSE", "Financial Services", "Credit Services", 1.95, 350, 0.20, 7},
      {"MA", "Mastercard Incorporated", "Mastercard", "NYSE", "Financial Services", "Credit Services", 0.91, 560, 0.21, 3},
      {"INTC", "Intel Corporation", "Intel", "NASDAQ", "Technology", "Semiconductors", 4.37, 22, 0.48, 80},
      {"AMD", "Advanced Micro Devices, Inc.", "AMD", "NASDAQ", "Technology", "Semiconductors", 1.62, 140, 0.52, 45},
      {"ORCL", "Oracle Corporation", "Oracle", "NYSE", "Technology", "Software - Infrastructure", 2.81, 220, 0.35, 10},
      {"CRM", "Salesforce, Inc.", "Salesforce", "NYSE", "Technology", "Software - Application", 0.96, 270, 0.32, 6},
      {"PEP", "PepsiCo, Inc.", "PepsiCo", "NASDAQ", "Consumer Defensive", "Beverages - Non-Alcoholic", 1.37, 135, 0.18, 7},
      {"KO", "The Coca-Cola Company", "Coca-Cola", "NYSE", "Consumer Defensive", "Beverages - Non-Alcoholic", 4.30, 70, 0.15, 14},
      {"XOM", "Exxon Mobil Corporation", "ExxonMobil", "NYSE", "Energy", "Oil & Gas Integrated", 4.31, 110, 0.24, 15},
      {"CVX", "Chevron Corporation", "Chevron", "NYSE", "Energy", "Oil & Gas Integrated", 1.75, 150, 0.25, 8},
      {"AVGO", "Broadcom Inc.", "Broadcom", "NASDAQ", "Technology", "Semiconductors", 4.70, 270, 0.45, 25},
      {"BRK.B", "Berkshire Hathaway Inc.", "Berkshire Hathaway", "NYSE", "Financial Services", "Insurance - Diversified", 2.16, 490, 0.16, 4},
      {"LLY", "Eli Lilly and Company", "Eli Lilly", "NYSE", "Healthcare", "Drug Manufacturers - General", 0.90, 780, 0.30, 3.5},
      {"UNH", "UnitedHealth Group Incorporated", "UnitedHealth", "NYSE", "Healthcare", "Healthcare Plans", 0.905, 300, 0.35, 10},
      {"JNJ", "Johnson & Johnson", "Johnson & Johnson", "NYSE", "Healthcare", "Drug Manufacturers - General", 2.41, 155, 0.16, 8},
      {"PFE", "Pfizer Inc.", "Pfizer", "NYSE", "Healthcare", "Drug Manufacturers - General", 5.68, 24, 0.24, 35},
      {"MRK", "Merck & Co., Inc.", "Merck", "NYSE", "Healthcare", "Drug Manufacturers - General", 2.51, 80, 0.24, 12},
      {"ABBV", "AbbVie Inc.", "AbbVie", "NYSE", "Healthcare", "Drug Manufacturers - General", 1.77, 190, 0.24, 6},
      {"TMO", "Thermo Fisher Scientific Inc.", "Thermo Fisher", "NYSE", "Healthcare", "Diagnostics & Research", 0.377, 420, 0.26, 2},
      {"AMGN", "Amgen Inc.", "Amgen", "NASDAQ", "Healthcare", "Drug Manufacturers - General", 0.537, 290, 0.24, 2.7},
      {"ISRG", "Intuitive Surgical, Inc.", "Intuitive Surgical", "NASDAQ", "Healthcare", "Medical Instruments & Supplies", 0.358, 530, 0.30, 1.8},
      {"BAC", "Bank of America Corporation", "Bank of America", "NYSE", "Financial Services", "Banks - Diversified", 7.53, 45, 0.26, 35},
      {"WFC", "Wells Fargo & Company", "Wells Fargo", "NYSE", "Financial Services", "Banks - Diversified", 3.25, 75, 0.28, 16},
      {"GS", "The Goldman Sachs Group, Inc.", "Goldman Sachs", "NYSE", "Financial Services", "Capital Markets", 0.307, 650, 0.28, 2.2},
      {"MS", "Morgan Stanley", "Morgan Stanley", "NYSE", "Financial Services", "Capital Markets", 1.60, 135, 0.28, 6},
      {"C", "Citigroup Inc.", "Citigroup", "NYSE", "Financial Services", "Banks - Diversified", 1.87, 80, 0.30, 14},
      {"BLK", "BlackRock, Inc.", "BlackRock", "NYSE", "Financial Services", "Asset Management", 0.155, 1000, 0.24, 0.7},
      {"AXP", "American Express Company", "American Express", "NYSE", "Financial Services", "Credit Services", 0.70, 300, 0.27, 3},
      {"SPGI", "S&P Global Inc.", "S&P Global", "NYSE", "Financial Services", "Financial Data & Stock Exchanges", 0.307, 520, 0.20, 1.3},
      {"PYPL", "PayPal Holdings, Inc.", "PayPal", "NASDAQ", "Financial Services", "Credit Services", 0.97, 72, 0.35, 12},
      {"COIN", "Coinbase Global, Inc.", "Coinbase", "NASDAQ", "Financial Services", "Financial Data & Stock Exchanges", 0.254, 260, 0.70, 10},
      {"HD", "The Home Depot, Inc.", "Home Depot", "NYSE", "Consumer Cyclical", "Home Improvement Retail", 0.994, 370, 0.22, 3.5},
      {"MCD", "McDonald's Corporation", "McDonald's", "NYSE", "Consumer Cyclical", "Restaurants", 0.715, 300, 0.17, 3.5},
      {"NKE", "NIKE, Inc.", "Nike", "NYSE", "Consumer Cyclical", "Footwear & Accessories", 1.48, 65, 0.35, 12},
      {"SBUX", "Starbucks Corporation", "Starbucks", "NASDAQ", "Consumer Cyclical", "Restaurants", 1.14, 90, 0.30, 9},
      {"COST", "Costco Wholesale Corporation", "Costco", "NASDAQ", "Consumer Defensive", "Discount Stores", 0.443, 980, 0.20, 2},
      {"PG", "The Procter & Gamble Company", "Procter & Gamble", "NYSE", "Consumer Defensive", "Household & Personal Products", 2.34, 160, 0.16, 7},
      {"PM", "Philip Morris International Inc.", "Philip Morris", "NYSE", "Consumer Defensive", "Tobacco", 1.56, 170, 0.22, 5},
      {"BA", "The Boeing Company", "Boeing", "NYSE", "Industrials", "Aerospace & Defense", 0.75, 210, 0.36, 8},
      {"CAT", "Caterpillar Inc.", "Caterpillar", "NYSE", "Industrials", "Farm & Heavy Construction Machinery", 0.47, 380, 0.28, 2.5},
      {"GE", "GE Aerospace", "GE Aerospace", "NYSE", "Industrials", "Aerospace & Defense", 1.07, 250, 0.30, 5},
      {"HON", "Honeywell International Inc.", "Honeywell", "NASDAQ", "Industrials", "Conglomerates", 0.64, 230, 0.20, 3.5},
      {"UPS", "United Parcel Service, Inc.", "UPS", "NYSE", "Industrials", "Integrated Freight & Logistics", 0.85, 100, 0.28, 5},
      {"RTX", "RTX Corporation", "RTX", "NYSE", "Industrials", "Aerospace & Defense", 1.34, 145, 0.22, 5},
      {"LMT", "Lockheed Martin Corporation", "Lockheed Martin", "NYSE", "Industrials", "Aerospace & Defense", 0.234, 470, 0.20, 1.3},
      {"DE", "Deere & Company", "Deere", "NYSE", "Industrials", "Farm & Heavy Construction Machinery", 0.27, 510, 0.25, 1.5},
      {"UNP", "Union Pacific Corporation", "Union Pacific", "NYSE", "Industrials", "Railroads", 0.60, 230, 0.22, 3},
      {"LIN", "Linde plc", "Linde", "NASDAQ", "Basic Materials", "Specialty Chemicals", 0.47, 465, 0.18, 2},
      {"FCX", "Freeport-McMoRan Inc.", "Freeport-McMoRan", "NYSE", "Basic Materials", "Copper", 1.44, 42, 0.40, 12},
      {"NEM", "Newmont Corporation", "Newmont", "NYSE", "Basic Materials", "Gold", 1.10, 55, 0.38, 10},
      {"PLD", "Prologis, Inc.", "Prologis", "NYSE", "Real Estate", "REIT - Industrial", 0.93, 110, 0.26, 4},
      {"AMT", "American Tower Corporation", "American Tower", "NYSE", "Real Estate", "REIT - Specialty", 0.468, 215, 0.25, 2.5},
      {"O", "Realty Income Corporation", "Realty Income", "NYSE", "Real Estate", "REIT - Retail", 0.90, 57, 0.19, 5},
      {"NEE", "NextEra Energy, Inc.", "NextEra Energy", "NYSE", "Utilities", "Utilities - Regulated Electric", 2.06, 72, 0.25, 10},
      {"DUK", "Duke Energy Corporation", "Duke Energy", "NYSE", "Utilities", "Utilities - Regulated Electric", 0.777, 117, 0.17, 3},
      {"SO", "The Southern Company", "Southern Company", "NYSE", "Utilities", "Utilities - Regulated Electric", 1.10, 90, 0.17, 4.5},
      {"T", "AT&T Inc.", "AT&T", "NYSE", "Communication Services", "Telecom Services", 7.19, 28, 0.20, 35},
      {"VZ", "Verizon Communications Inc.", "Verizon", "NYSE", "Communication Services", "Telecom Services", 4.21, 43, 0.18, 18},
      {"CMCSA", "Comcast Corporation", "Comcast", "NASDAQ", "Communication Services", "Telecom Services", 3.73, 35, 0.24, 20},
      {"ADBE", "Adobe Inc.", "Adobe", "NASDAQ", "Technology", "Software - Infrastructure", 0.425, 390, 0.32, 3.5},
      {"CSCO", "Cisco Systems, Inc.", "Cisco", "NASDAQ", "Technology", "Communication Equipment", 3.96, 66, 0.20, 20},
      {"QCOM", "QUALCOMM Incorporated", "Qualcomm", "NASDAQ", "Technology", "Semiconductors", 1.10, 155, 0.35, 8},
      {"TXN", "Texas Instruments Incorporated", "Texas Instruments", "NASDAQ", "Technology", "Semiconductors", 0.908, 200, 0.28, 6},
      {"MU", "Micron Technology, Inc.", "Micron", "NASDAQ", "Technology", "Semiconductors", 1.12, 120, 0.50, 22},
      {"IBM", "International Business Machines Corporation", "IBM", "NYSE", "Technology", "Information Technology Services", 0.93, 270, 0.24, 4},
      {"PLTR", "Palantir Technologies Inc.", "Palantir", "NASDAQ", "Technology", "Software - Infrastructure", 2.36, 140, 0.65, 80},
      {"UBER", "Uber Technologies, Inc.", "Uber", "NYSE", "Technology", "Software - Application", 2.09, 90, 0.38, 18},
      {"COP", "ConocoPhillips", "ConocoPhillips", "NYSE", "Energy", "Oil & Gas E&P", 1.26, 92, 0.28, 7},
      {"SLB", "SLB N.V.", "SLB", "NYSE", "Energy", "Oil & Gas Equipment & Services", 1.36, 35, 0.33, 13},
      // A Brazilian miner's New York listing; it appears among the Latin American defaults.
      {"VALE", "Vale S.A.", "Vale", "NYSE", "Basic Materials", "Other Industrial Metals & Mining", 4.28, 10, 0.32, 30},
  };
  // Smaller companies: wilder, and tied to the small-cap index more than to the large-cap market.
  static constexpr UsStockRow kSmallCaps[] = {
      {"RIVN", "Rivian Automotive, Inc.", "Rivian", "NASDAQ", "Consumer Cyclical", "Auto Manufacturers", 1.13, 13, 0.65, 35},
      {"LCID", "Lucid Group, Inc.", "Lucid", "NASDAQ", "Consumer Cyclical", "Auto Manufacturers", 0.307, 20, 0.70, 10},
      {"PLUG", "Plug Power Inc.", "Plug Power", "NASDAQ", "Industrials", "Electrical Equipment & Parts", 1.1, 1.6, 0.95, 60},
      {"UPST", "Upstart Holdings, Inc.", "Upstart", "NASDAQ", "Financial Services", "Credit Services", 0.095, 60, 0.85, 6},
      {"RUN", "Sunrun Inc.", "Sunrun", "NASDAQ", "Technology", "Solar", 0.23, 12, 0.85, 12},
      {"SOUN", "SoundHound AI, Inc.", "SoundHound", "NASDAQ", "Technology", "Software - Application", 0.40, 11, 0.95, 40},
      {"JOBY", "Joby Aviation, Inc.", "Joby", "NYSE", "Industrials", "Airports & Air Services", 0.80, 10, 0.75, 15},
      {"BYND", "Beyond Meat, Inc.", "Beyond Meat", "NASDAQ", "Consumer Defensive", "Packaged Foods", 0.076, 3.2, 0.90, 10},
  };
  // Reserving the combined size of both tables, 81 large-cap rows plus 8 small caps, means none of
  // the 89 pushes below has to reallocate.
  std::vector<Asset> out;
  out.reserve(std::size(kRows) + std::size(kSmallCaps));
  // Each large-cap row goes through usStock unchanged, so its factors, country and other fields
  // are exactly what usStock derives from the row.
  for (const auto& row : kRows) out.push_back(usStock(row));
  for (const auto& row : kSmallCaps) {
    // The small cap is first built like any other stock, so every field except the factors comes
    // from usStock.
    Asset a = usStock(row);
    // The factor list from usStock is replaced outright, not merged. It becomes 40% broad US
    // market, 35% the small-cap index and 25% the company's own sector, which together make 1.0.
    // The sector key is built from the sector already stored on the Asset, so it follows whatever
    // usStock put there rather than the raw row.
    a.factors = {{"equity:US", 0.40}, {"index:RUT", 0.35}, {"sector:" + a.sector, 0.25}};
    // Moving hands the finished Asset, with its strings and factor list, to the vector instead of
    // copying them.
    out.push_back(std::move(a));
  }
  // The Brazilian listing follows the Latin American market, not the US one.
  for (Asset& a : out) {
    if (a.symbol == "VALE") {
      // The country is overwritten after construction, replacing whatever usStock set from the
      // row.
      a.country = "Brazil";
      // The sector key is spelled out here rather than built from a.sector. It matches the row's
      // Basic Materials only as long as both are kept in step. Latin American equity carries the
      // largest weight, 0.45 against 0.30 for the US market.
      a.factors = {{"equity:LATAM", 0.45}, {"equity:US", 0.30}, {"sector:Basic Materials", 0.40}};
    }
  }
  // Returned by value, so callers own the vector and can change it without touching the static
  // tables.
  return out;
}

}  // namespace vask::market::data
