/*
 * Caches quotes at the book's single instant: of() asks the engine once per asset, and find()
 * resolves a symbol first.
 */
#include "quote_book.h"

#include "market_engine.h"

namespace vask::market {

const Quote& QuoteBook::of(const Asset& asset) {
  auto it = quotes_.find(&asset);
  if (it == quotes_.end()) it = quotes_.emplace(&asset, market_.quoteAt(asset, at_)).first;
  return it->second;
}

const Quote* QuoteBook::find(std::string_view symbol) {
  const Asset* asset = market_.find(symbol);
  return asset ? &of(*asset) : nullptr;
}

}  // namespace vask::market
