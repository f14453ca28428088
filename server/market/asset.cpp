/*
 * Converts asset kinds and classes to and from their text names. typeName and className map each
 * enum value to a fixed label, parseAssetType trims and upper-cases its input and compares it with
 * every typeName, and typeOf folds the six classes onto four types.
 */
#include "asset.h"

#include "text.h"

namespace vask::market {

std::string_view typeName(AssetType type) {
  switch (type) {
    case AssetType::Stock: return "STOCK";
    case AssetType::Crypto: return "CRYPTO";
    case AssetType::Forex: return "FOREX";
    case AssetType::Commodity: return "COMMODITY";
  }
  // Only reached for a value outside the enum; it falls back to "STOCK".
  return "STOCK";
}

std::optional<AssetType> parseAssetType(std::string_view text) {
  // " crypto " parses as Crypto; any text that matches no name returns nullopt.
  const std::string upper = toUpperAscii(trimAscii(text));
  for (AssetType t : {AssetType::Stock, AssetType::Crypto, AssetType::Forex, AssetType::Commodity}) {
    if (upper == typeName(t)) return t;
  }
  return std::nullopt;
}

std::string_view className(AssetClass assetClass) {
  switch (assetClass) {
    case AssetClass::Equity: return "equity";
    case AssetClass::Etf: return "etf";
    case AssetClass::Index: return "index";
    case AssetClass::Crypto: return "crypto";
    case AssetClass::Forex: return "forex";
    case AssetClass::Commodity: return "commodity";
  }
  return "equity";
}

AssetType typeOf(AssetClass assetClass) {
  switch (assetClass) {
    case AssetClass::Crypto: return AssetType::Crypto;
    case AssetClass::Forex: return AssetType::Forex;
    case AssetClass::Commodity: return AssetType::Commodity;
    // Equity, Etf and Index all land here as Stock.
    default: return AssetType::Stock;
  }
}

}  // namespace vask::market
