// The fixed universe of simulated assets and symbol lookup.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "asset.h"

namespace vask::market {

class Universe {
 public:
  // The product's universe, built once and shared (immutable).
  static const Universe& standard();

  // Throws std::logic_error when two assets share a symbol.
  explicit Universe(std::vector<Asset> assets);

  std::span<const Asset> assets() const { return assets_; }
  std::size_t size() const { return assets_.size(); }

  // Resolves a symbol or one of its aliases, case-insensitively and ignoring
  // surrounding blanks: "aapl", "AAPL.US", "BTC", "EUR/USD", "EURUSD=X",
  // "SAP.DE", "GOLD", "SPX". Canonical symbols win over aliases.
  const Asset* find(std::string_view symbol) const;

  // Position of an asset in assets(); size() when it belongs to another universe.
  std::size_t indexOf(const Asset& asset) const;

 private:
  std::vector<Asset> assets_;
  std::unordered_map<std::string, std::size_t> bySymbol_;
  std::unordered_map<std::string, std::size_t> byAlias_;
};

}  // namespace vask::market
