/*
 * Turns an Understanding into an ordered list of tool calls. planTools picks tools per intent and
 * answer mode and records them through a local Planner, which gives each call an id derived from
 * the salt, the call's position and its display name. peersOf ranks other assets of the universe
 * by likeness and size, and it feeds the compare steps. quoteToolFor chooses the quote tool by
 * asset type. The calls come back in the order they were added.
 */
#include "assistant/tool_plan.h"

#include <algorithm>
#include <cstdio>

#include "market/counter_random.h"

namespace vask::assistant {

namespace mk = vask::market;

// Stock breaks out of the switch and falls through to the realtime quote tool after it.
std::string quoteToolFor(const mk::Asset& asset) {
  switch (asset.type()) {
    case mk::AssetType::Crypto: return "get_crypto_quote";
    case mk::AssetType::Forex: return "get_forex_quote";
    case mk::AssetType::Commodity: return "get_commodity_quote";
    case mk::AssetType::Stock: break;
  }
  return "get_realtime_quote";
}

// Returns empty for an unknown symbol. Assets of rank 0 are left out: the asset itself, other
// classes, and equities sharing neither industry nor sector. The rest sort by rank, then by
// sharesOutstanding × basePrice, and stable_sort keeps universe order on ties. For a US equity, a
// same-industry US peer ranks 4, a same-industry European one 3, and a same-sector US one 2.
std::vector<std::string> peersOf(const mk::Universe& universe, const std::string& symbol, std::size_t count) {
  const mk::Asset* self = universe.find(symbol);
  if (!self) return {};
  auto size = [](const mk::Asset& a) { return a.sharesOutstanding * a.basePrice; };
  // Outside equities, an index ranks by region alone. For other classes, a shared non-empty
  // category ranks 2 and every other asset of the class ranks 1.
  auto rank = [&](const mk::Asset& a) {
    if (&a == self || a.assetClass != self->assetClass) return 0;
    if (self->assetClass == mk::AssetClass::Equity) {
      if (!self->industry.empty() && a.industry == self->industry) return a.region == self->region ? 4 : 3;
      if (!self->sector.empty() && a.sector == self->sector) return a.region == self->region ? 2 : 1;
      return 0;
    }
    if (self->assetClass == mk::AssetClass::Index) return a.region == self->region ? 2 : 1;
    // Stablecoins track the dollar; they are nobody's peers but each other's.
    if (!self->category.empty() && a.category == self->category) return 2;
    return 1;
  };
  std::vector<const mk::Asset*> candidates;
  for (const auto& a : universe.assets())
    if (rank(a) > 0) candidates.push_back(&a);
  std::stable_sort(candidates.begin(), candidates.end(), [&](const mk::Asset* x, const mk::Asset* y) {
    const int rx = rank(*x), ry = rank(*y);
    if (rx != ry) return rx > ry;
    return size(*x) > size(*y);
  });
  std::vector<std::string> out;
  for (const auto* a : candidates) {
    if (out.size() >= count) break;
    out.push_back(a->symbol);
  }
  return out;
}

namespace {

// Collects ToolCalls in order. It holds references to the universe and the salt, so it must not
// outlive the planTools call that owns them.
class Planner {
public:
  Planner(const mk::Universe& universe, const std::string& salt) : universe_(universe), salt_(salt) {}

  // The id hashes the salt, the number of calls already added and the display name. The same salt
  // and plan therefore give the same ids, and two calls with one label still differ by position.
  // The id is "call_" plus 16 hex digits and the terminator, 22 bytes, which fits the 24-byte
  // buffer.
  void add(std::string tool, std::string displayName, json args) {
    ToolCall call;
    char id[24];
    const std::uint64_t h =
        mk::hashKey(mk::hashText(salt_), static_cast<std::uint64_t>(calls_.size()), mk::hashText(displayName));
    std::snprintf(id, sizeof id, "call_%016llx", static_cast<unsigned long long>(h));
    call.id = id;
    call.tool = std::move(tool);
    call.displayName = std::move(displayName);
    call.args = std::move(args);
    calls_.push_back(std::move(call));
  }

  // An unknown symbol adds no quote step. The label and args use a->symbol rather than the
  // argument's spelling.
  void quote(const std::string& symbol) {
    const mk::Asset* a = universe_.find(symbol);
    if (!a) return;
    add(quoteToolFor(*a), "Quote " + a->symbol, {{"symbol", a->symbol}});
  }
  void bars(const std::string& symbol, const Period& p) {
    add("get_historical_bars", "Price history " + symbol + " · " + p.label,
        {{"symbol", symbol}, {"range", p.label}, {"days", p.days}, {"interval", "1d"}});
  }
  void technicals(const std::string& symbol) { add("get_technical_summary", "Technicals " + symbol, {{"symbol", symbol}}); }
  void profile(const std::string& symbol) { add("get_company_profile", "Profile " + symbol, {{"symbol", symbol}}); }
  void movers(const std::string& market, const std::string& side, int limit) {
    add("get_stock_movers", "Top movers · " + market, {{"market", market}, {"side", side}, {"limit", limit}});
  }
  // The label names the industry when both are given, otherwise the sector. With neither, args is
  // an empty object, which makes the sector tool list every sector.
  void sectors(const std::optional<std::string>& sector, const std::optional<std::string>& industry) {
    json args = json::object();
    std::string label = "Sector performance";
    if (sector) {
      args["sector"] = *sector;
      label += " · " + (industry ? *industry : *sector);
    }
    if (industry) args["industry"] = *industry;
    add("get_sector_performance", label, args);
  }
  void overview(const std::string& region) { add("get_market_overview", "Market overview · " + region, {{"region", region}}); }
  // Callers pass at least two symbols, since the label reads the first two and counts the rest;
  // four symbols give "Compare A vs B +2".
  void compare(const std::vector<std::string>& symbols, const Period& p) {
    std::string label = "Compare " + symbols[0] + " vs " + symbols[1];
    if (symbols.size() > 2) label += " +" + std::to_string(symbols.size() - 2);
    add("get_compare_stocks", label, {{"symbols", symbols}, {"range", p.label}, {"days", p.days}});
  }

  // With no symbols this asks for market-wide news. Otherwise every symbol is passed, though the
  // label names only the first.
  void news(const std::vector<std::string>& symbols) {
    add(symbols.empty() ? "get_news" : "get_news_for_ticker",
        symbols.empty() ? std::string("Market news") : "News " + symbols.front(),
        {{"symbols", symbols}, {"limit", 8}});
  }
  // The headlines of the asset's session, the ones that can explain today's move.
  void sessionNews(const std::string& symbol) {
    add("get_news_for_ticker", "News " + symbol + " · session", {{"symbols", json::array({symbol})}, {"session", true}, {"limit", 6}});
  }
  void filings(const std::string& symbol) {
    // Form 4s are the insider trades, listed on their own.
    add("search_sec_filings", "SEC filings " + symbol, {{"symbol", symbol}, {"limit", 8}, {"skipForms", {"4"}}});
  }
  void insiders(const std::string& symbol) {
    add("get_insider_trades", "Insider trades " + symbol, {{"symbol", symbol}, {"days", 90}});
  }
  void macro() {
    add("get_fed_calendar", "Fed calendar", json::object());
    add("get_yield_curve", "Yield curve", json::object());
    add("get_economic_calendar", "Economic calendar", {{"daysBack", 7}, {"daysAhead", 14}});
  }

  std::vector<ToolCall> take() { return std::move(calls_); }

private:
  const mk::Universe& universe_;
  const std::string& salt_;
  std::vector<ToolCall> calls_;
};

// A null asset, crypto, forex and any region other than Europe or Asia all map to the US overview.
std::string regionOf(const mk::Asset* a) {
  if (!a || a->assetClass == mk::AssetClass::Crypto || a->assetClass == mk::AssetClass::Forex) return "US";
  if (a->region == mk::Region::Europe) return "EU";
  if (a->region == mk::Region::Asia) return "ASIA";
  return "US";
}

// Each enum value maps to the market or side string that MarketTools::movers reads; UsStocks and
// Both leave the switch and reach the defaults.
std::string moversMarket(MoversUniverse u) {
  switch (u) {
    case MoversUniverse::Crypto: return "CRYPTO";
    case MoversUniverse::EuropeStocks: return "EU";
    case MoversUniverse::AsiaStocks: return "ASIA";
    case MoversUniverse::UsStocks: break;
  }
  return "US";
}

std::string moversSide(MoversSide s) {
  switch (s) {
    case MoversSide::Gainers: return "gainers";
    case MoversSide::Losers: return "losers";
    case MoversSide::Active: return "active";
    case MoversSide::Both: break;
  }
  return "both";
}

}  // namespace

// Fast mode plans the fewest steps and any other mode is thorough. DeepResearch also adds sector,
// peer-comparison and overview steps to Analysis, and per-symbol technicals to Compare. The
// symbol-based intents, except Compare, News and Sector-by-name, read only the first symbol.
std::vector<ToolCall> planTools(const Understanding& u, AnswerMode mode, const mk::Universe& universe,
                                const std::string& salt) {
  Planner plan(universe, salt);
  const bool thorough = mode != AnswerMode::Fast;
  const bool research = mode == AnswerMode::DeepResearch;
  const std::string first = u.symbols.empty() ? std::string() : u.symbols.front();
  const mk::Asset* asset = first.empty() ? nullptr : universe.find(first);
  // Quote and WhyMoving use this one-month window unless the question gave a period; Analysis,
  // Compare and Chart take u.period as it stands.
  const Period month{30, "1M"};

  switch (u.intent) {
    case Intent::Quote:
      plan.quote(first);
      plan.bars(first, u.periodGiven ? u.period : month);
      if (thorough) plan.technicals(first);
      break;
    case Intent::Analysis:
      plan.quote(first);
      if (asset && asset->assetClass == mk::AssetClass::Equity) plan.profile(first);
      plan.bars(first, u.period);
      plan.technicals(first);
      if (research) {
        if (asset && !asset->sector.empty() && asset->region == mk::Region::UnitedStates)
          plan.sectors(asset->sector, std::nullopt);
        // The asset leads the compare list, so three peers make a four-way comparison; with no
        // peers no compare step is added.
        auto peers = peersOf(universe, first, 3);
        if (!peers.empty()) {
          peers.insert(peers.begin(), first);
          plan.compare(peers, u.period);
        }
        plan.overview(regionOf(asset));
      }
      break;
    case Intent::Compare: {
      std::vector<std::string> symbols = u.symbols;
      // Peers join when they are asked for or when fewer than two symbols were named. The list is
      // then capped at six, and if it still has fewer than two, no compare step is added. For
      // example, one symbol plus three peers gives four.
      if (u.comparePeers || symbols.size() < 2)
        for (const auto& p : peersOf(universe, first, 3)) symbols.push_back(p);
      if (symbols.size() > 6) symbols.resize(6);
      if (symbols.size() >= 2) plan.compare(symbols, u.period);
      if (research)
        for (const auto& s : symbols) plan.technicals(s);
      break;
    }
    case Intent::WhyMoving:
      plan.quote(first);
      plan.bars(first, u.periodGiven ? u.period : month);
      plan.technicals(first);
      // A crypto asset gets the crypto movers for context, and a US equity with a sector gets its
      // sector's performance; other assets get neither.
      if (asset && asset->assetClass == mk::AssetClass::Crypto) {
        plan.movers("CRYPTO", "both", 5);
      } else if (asset && asset->assetClass == mk::AssetClass::Equity && asset->region == mk::Region::UnitedStates &&
                 !asset->sector.empty()) {
        plan.sectors(asset->sector, std::nullopt);
      }
      plan.overview(regionOf(asset));
      // Session headlines need a known asset, so an unknown symbol skips them.
      if (asset) plan.sessionNews(first);
      break;
    case Intent::Chart:
      plan.quote(first);
      plan.bars(first, u.period);
      if (thorough) plan.technicals(first);
      break;
    case Intent::Movers:
      plan.movers(moversMarket(u.moversUniverse), moversSide(u.moversSide), 5);
      if (thorough && u.moversUniverse == MoversUniverse::UsStocks) plan.sectors(std::nullopt, std::nullopt);
      break;
    case Intent::Sector:
      if (u.sector) {
        plan.sectors(u.sector, u.industry);
      } else if (asset && !asset->sector.empty()) {
        plan.quote(first);
        plan.sectors(asset->sector, std::nullopt);
      } else {
        plan.sectors(std::nullopt, std::nullopt);
      }
      if (thorough) plan.overview("US");
      break;
    case Intent::MarketOverview:
      // Only the EU and ASIA universes change the overview region; UsStocks and Crypto both read
      // the US one.
      plan.overview(moversMarket(u.moversUniverse) == "EU" ? "EU" : moversMarket(u.moversUniverse) == "ASIA" ? "ASIA" : "US");
      plan.sectors(std::nullopt, std::nullopt);
      if (thorough) plan.movers("US", "both", 3);
      break;
    case Intent::News:
      // News is planned first. A known asset then adds its quote; otherwise a US overview adds
      // context.
      plan.news(u.symbols);
      if (asset) plan.quote(first);
      else plan.overview("US");
      break;
    case Intent::Filings:
      // Filings and Form 4s exist for US-listed companies only.
      if (asset && asset->assetClass == mk::AssetClass::Equity && asset->region == mk::Region::UnitedStates) {
        plan.insiders(first);
        plan.filings(first);
        plan.quote(first);
      }
      break;
    case Intent::Macro:
      plan.macro();
      break;
    // These intents plan no tools, so the returned list is empty.
    case Intent::Capabilities:
    case Intent::Unknown:
      break;
  }
  return plan.take();
}

}  // namespace vask::assistant
