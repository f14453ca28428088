// Quotes of many assets taken at one instant, each computed once. A view that
// shows one asset in several places (a mover row, a heatmap tile, a ticker
// item) reads it here, so every place shows the same figures. Not shared
// between threads: one book per request.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "market_data.h"

namespace vask::market {

class MarketEngine;

class QuoteBook {
 public:
  QuoteBook(const MarketEngine& market, std::int64_t atMs) : market_(market), at_(atMs) {}

  std::int64_t at() const { return at_; }
  const MarketEngine& market() const { return market_; }

  // The asset must belong to the engine's universe.
  const Quote& of(const Asset& asset);
  // nullptr for a symbol the universe lacks.
  const Quote* find(std::string_view symbol);

 private:
  const MarketEngine& market_;
  std::int64_t at_;
  std::unordered_map<const Asset*, Quote> quotes_;
};

}  // namespace vask::market
