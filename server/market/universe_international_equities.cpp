// Stocks listed in Europe, Asia and Latin America, priced in local currency.
#include "universe_builders.h"

namespace vask::market::data {

// Builds one Asset per listed non-US stock, in table order. Each row names its venue code first;
// listedStock resolves that code to set region and country, while the currency comes from the row.
// The symbols end in the venue's own suffix, such as ".XETRA", ".LSE", ".KO" and ".AU". Only these
// four gain a second spelling as an alias.
std::vector<Asset> internationalEquities() {
  // static constexpr works because ListedStockRow holds only string_view, double and int. The
  // optional last column is the number of price decimals and defaults to 2. Rows set it to 0 for
  // the won-priced Samsung and SK hynix, 1 for TSMC, Toyota and Sony, and 3 for some low-priced
  // Spanish names such as TEF at 4.5 or SAB at 2.8. SAN.MC at 7.0 keeps the default 2, so low
  // prices alone do not decide it. HSBC appears twice, as HSBA.LSE in GBP and 0005.HK in HKD. That
  // is accepted because only symbols must be unique, not names.
  static constexpr ListedStockRow kRows[] = {
      // venue, symbol, name, short name, currency, sector, industry, shares (bn), price, volatility, avg volume (m)[, decimals]
      // Germany
      {"XETRA", "SAP.XETRA", "SAP SE", "SAP", "EUR", "Technology", "Software - Application", 1.17, 250, 0.28, 1.5},
      {"XETRA", "SIE.XETRA", "Siemens Aktiengesellschaft", "Siemens", "EUR", "Industrials", "Specialty Industrial Machinery", 0.79, 220, 0.25, 1.4},
      {"XETRA", "ALV.XETRA", "Allianz SE", "Allianz", "EUR", "Financial Services", "Insurance - Diversified", 0.386, 340, 0.20, 0.8},
      {"XETRA", "DTE.XETRA", "Deutsche Telekom AG", "Deutsche Telekom", "EUR", "Communication Services", "Telecom Services", 4.99, 31, 0.18, 8},
      // France
      {"PA", "MC.PA", "LVMH Moët Hennessy Louis Vuitton SE", "LVMH", "EUR", "Consumer Cyclical", "Luxury Goods", 0.50, 480, 0.30, 0.6},
      {"PA", "AIR.PA", "Airbus SE", "Airbus", "EUR", "Industrials", "Aerospace & Defense", 0.79, 170, 0.28, 1.2},
      {"PA", "OR.PA", "L’Oréal S.A.", "L’Oréal", "EUR", "Consumer Defensive", "Household & Personal Products", 0.534, 370, 0.22, 0.5},
      {"PA", "TTE.PA", "TotalEnergies SE", "TotalEnergies", "EUR", "Energy", "Oil & Gas Integrated", 2.2, 53, 0.22, 5},
      // Netherlands
      {"AS", "ASML.AS", "ASML Holding N.V.", "ASML", "EUR", "Technology", "Semiconductor Equipment & Materials", 0.39, 650, 0.38, 1},
      {"AS", "INGA.AS", "ING Groep N.V.", "ING", "EUR", "Financial Services", "Banks - Diversified", 3.0, 19, 0.26, 12},
      // United Kingdom
      {"LSE", "SHEL.LSE", "Shell plc", "Shell", "GBP", "Energy", "Oil & Gas Integrated", 6.0, 26.5, 0.22, 10},
      {"LSE", "AZN.LSE", "AstraZeneca PLC", "AstraZeneca", "GBP", "Healthcare", "Drug Manufacturers - General", 1.55, 105, 0.22, 2},
      {"LSE", "HSBA.LSE", "HSBC Holdings plc", "HSBC", "GBP", "Financial Services", "Banks - Diversified", 17.5, 9.0, 0.24, 25},
      {"LSE", "ULVR.LSE", "Unilever PLC", "Unilever", "GBP", "Consumer Defensive", "Household & Personal Products", 2.5, 46, 0.17, 3},
      // Switzerland
      {"SW", "NESN.SW", "Nestlé S.A.", "Nestlé", "CHF", "Consumer Defensive", "Packaged Foods", 2.6, 85, 0.17, 5},
      {"SW", "ROG.SW", "Roche Holding AG", "Roche", "CHF", "Healthcare", "Drug Manufacturers - General", 0.80, 260, 0.22, 1.5},
      {"SW", "NOVN.SW", "Novartis AG", "Novartis", "CHF", "Healthcare", "Drug Manufacturers - General", 1.98, 92, 0.19, 4},
      // Spain (the IBEX 35's largest members)
      {"MC", "ITX.MC", "Industria de Diseño Textil, S.A.", "Inditex", "EUR", "Consumer Cyclical", "Apparel Retail", 3.12, 46, 0.26, 3},
      {"MC", "SAN.MC", "Banco Santander, S.A.", "Santander", "EUR", "Financial Services", "Banks - Diversified", 14.9, 7.0, 0.28, 40},
      {"MC", "IBE.MC", "Iberdrola, S.A.", "Iberdrola", "EUR", "Utilities", "Utilities - Diversified", 6.4, 16, 0.18, 12},
      {"MC", "TEF.MC", "Telefónica, S.A.", "Telefónica", "EUR", "Communication Services", "Telecom Services", 5.67, 4.5, 0.22, 15, 3},
      {"MC", "BBVA.MC", "Banco Bilbao Vizcaya Argentaria, S.A.", "BBVA", "EUR", "Financial Services", "Banks - Diversified", 5.75, 13, 0.30, 15},
      {"MC", "REP.MC", "Repsol, S.A.", "Repsol", "EUR", "Energy", "Oil & Gas Integrated", 1.16, 12.5, 0.28, 5},
      {"MC", "CABK.MC", "CaixaBank, S.A.", "CaixaBank", "EUR", "Financial Services", "Banks - Regional", 7.1, 7.3, 0.30, 12},
      {"MC", "AMS.MC", "Amadeus IT Group, S.A.", "Amadeus", "EUR", "Technology", "Information Technology Services", 0.45, 70, 0.25, 1},
      {"MC", "FER.MC", "Ferrovial SE", "Ferrovial", "EUR", "Industrials", "Infrastructure Operations", 0.72, 45, 0.22, 1},
      {"MC", "AENA.MC", "Aena S.M.E., S.A.", "Aena", "EUR", "Industrials", "Airports & Air Services", 1.5, 23, 0.22, 1.5},
      {"MC", "IAG.MC", "International Consolidated Airlines Group, S.A.", "IAG", "EUR", "Industrials", "Airlines", 4.8, 4.0, 0.38, 20, 3},
      {"MC", "ELE.MC", "Endesa, S.A.", "Endesa", "EUR", "Utilities", "Utilities - Diversified", 1.06, 26, 0.20, 2},
      {"MC", "NTGY.MC", "Naturgy Energy Group, S.A.", "Naturgy", "EUR", "Utilities", "Utilities - Regulated Gas", 0.97, 26, 0.18, 1},
      {"MC", "GRF.MC", "Grifols, S.A.", "Grifols", "EUR", "Healthcare", "Drug Manufacturers - Specialty & Generic", 0.43, 9.5, 0.45, 3, 3},
      {"MC", "ACS.MC", "ACS, Actividades de Construcción y Servicios, S.A.", "ACS", "EUR", "Industrials", "Engineering & Construction", 0.27, 58, 0.24, 0.8},
      {"MC", "CLNX.MC", "Cellnex Telecom, S.A.", "Cellnex", "EUR", "Communication Services", "Telecom Services", 0.70, 33, 0.28, 1.5},
      {"MC", "RED.MC", "Redeia Corporación, S.A.", "Redeia", "EUR", "Utilities", "Utilities - Regulated Electric", 0.54, 18, 0.16, 2},
      {"MC", "MAP.MC", "MAPFRE, S.A.", "Mapfre", "EUR", "Financial Services", "Insurance - Diversified", 3.08, 3.4, 0.24, 4, 3},
      {"MC", "SAB.MC", "Banco de Sabadell, S.A.", "Sabadell", "EUR", "Financial Services", "Banks - Regional", 5.4, 2.8, 0.35, 30, 3},
      {"MC", "BKT.MC", "Bankinter, S.A.", "Bankinter", "EUR", "Financial Services", "Banks - Regional", 0.90, 11, 0.27, 3},
      {"MC", "MTS.MC", "ArcelorMittal S.A.", "ArcelorMittal", "EUR", "Basic Materials", "Steel", 0.77, 27, 0.35, 1.5},
      // Hong Kong
      {"HK", "0700.HK", "Tencent Holdings Limited", "Tencent", "HKD", "Communication Services", "Internet Content & Information", 9.2, 500, 0.35, 18},
      {"HK", "9988.HK", "Alibaba Group Holding Limited", "Alibaba", "HKD", "Consumer Cyclical", "Internet Retail", 19.1, 120, 0.45, 60},
      {"HK", "1299.HK", "AIA Group Limited", "AIA", "HKD", "Financial Services", "Insurance - Life", 10.7, 70, 0.28, 25},
      {"HK", "0005.HK", "HSBC Holdings plc", "HSBC", "HKD", "Financial Services", "Banks - Diversified", 17.5, 95, 0.24, 20},
      // South Korea
      {"KO", "005930.KO", "Samsung Electronics Co., Ltd.", "Samsung", "KRW", "Technology", "Consumer Electronics", 5.9, 60000, 0.30, 15, 0},
      {"KO", "000660.KO", "SK hynix Inc.", "SK hynix", "KRW", "Technology", "Semiconductors", 0.728, 270000, 0.45, 3, 0},
      // Taiwan
      {"TW", "2330.TW", "Taiwan Semiconductor Manufacturing Company Limited", "TSMC", "TWD", "Technology", "Semiconductors", 25.9, 1000, 0.30, 25, 1},
      // Japan
      {"T", "7203.T", "Toyota Motor Corporation", "Toyota", "JPY", "Consumer Cyclical", "Auto Manufacturers", 13.0, 2700, 0.28, 25, 1},
      {"T", "6758.T", "Sony Group Corporation", "Sony", "JPY", "Technology", "Consumer Electronics", 6.0, 3800, 0.32, 10, 1},
      // Australia
      {"AU", "BHP.AU", "BHP Group Limited", "BHP", "AUD", "Basic Materials", "Other Industrial Metals & Mining", 5.07, 40, 0.26, 8},
      {"AU", "CBA.AU", "Commonwealth Bank of Australia", "CommBank", "AUD", "Financial Services", "Banks - Diversified", 1.67, 180, 0.20, 2},
      // Brazil
      {"SA", "PETR4.SA", "Petróleo Brasileiro S.A. - Petrobras", "Petrobras", "BRL", "Energy", "Oil & Gas Integrated", 13.0, 32, 0.32, 35},
      {"SA", "VALE3.SA", "Vale S.A.", "Vale", "BRL", "Basic Materials", "Other Industrial Metals & Mining", 4.28, 55, 0.30, 25},
      {"SA", "ITUB4.SA", "Itaú Unibanco Holding S.A.", "Itaú", "BRL", "Financial Services", "Banks - Regional", 9.8, 36, 0.24, 25},
      // Mexico
      {"MX", "WALMEX.MX", "Wal-Mart de México, S.A.B. de C.V.", "Walmex", "MXN", "Consumer Defensive", "Discount Stores", 17.5, 55, 0.25, 15},
      {"MX", "AMXB.MX", "América Movil, S.A.B. de C.V.", "América Movil", "MXN", "Communication Services", "Telecom Services", 61.0, 17, 0.24, 30},
      {"MX", "GFNORTEO.MX", "Grupo Financiero Banorte, S.A.B. de C.V.", "Banorte", "MXN", "Financial Services", "Banks - Regional", 2.88, 170, 0.28, 6},
      {"MX", "CEMEXCPO.MX", "CEMEX, S.A.B. de C.V.", "Cemex", "MXN", "Basic Materials", "Building Materials", 14.5, 13, 0.35, 40},
      // Argentina
      {"BA", "GGAL.BA", "Grupo Financiero Galicia S.A.", "Galicia", "ARS", "Financial Services", "Banks - Regional", 1.47, 6000, 0.55, 2},
      {"BA", "YPFD.BA", "YPF Sociedad Anónima", "YPF", "ARS", "Energy", "Oil & Gas Integrated", 0.39, 40000, 0.55, 0.5},
      {"BA", "PAMP.BA", "Pampa Energía S.A.", "Pampa Energía", "ARS", "Utilities", "Utilities - Independent Power Producers", 1.36, 3500, 0.50, 1.5},
  };
  // The array holds only rows, so the assets are built into this separate vector.
  std::vector<Asset> out;
  // The row count is known at compile time, so exactly one allocation covers every asset.
  out.reserve(std::size(kRows));
  // Each row goes through listedStock. It throws std::logic_error for an unknown venue code,
  // copies region and country from the venue and scales figures: 005930.KO's 5.9 and 15 become
  // 5.9e9 shares and 15e6 average volume. Every stock loads 0.55 on its region's equity factor and
  // 0.40 on "sector:<sector>". Sector strings such as "Financial Services" thus line up with the
  // XLF fund's loading, and a misspelt sector would create a factor no fund shares. Suffix aliases
  // follow: "SHEL.LSE" also answers to "SHEL.L", "BHP.AU" to "BHP.AX".
  for (const auto& row : kRows) out.push_back(listedStock(row));
  // standardAssets appends this vector right after the US equities and before funds and indices.
  // These stocks' positions in Universe::assets() therefore follow the US listings, and they win
  // any alias tie with the later tables.
  return out;
}

}  // namespace vask::market::data
