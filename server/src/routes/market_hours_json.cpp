/*
 * Reports trading hours as JSON for four regions: the US, Europe, Asia and Latin America. For each
 * region it describes the primary venue and then every stock-listing venue of that region. One
 * helper gives each venue's status at the instant and its session on its local date. All entries
 * use the same instant, which is also returned as asOf.
 */
#include "routes/market_hours_json.h"

#include <array>

#include "market/civil_time.h"
#include "market/venue.h"

namespace vask::routes {

namespace mk = vask::market;

namespace {

constexpr std::array kRegions{mk::Region::UnitedStates, mk::Region::Europe, mk::Region::Asia, mk::Region::LatinAmerica};

// The round-the-clock venues CRYPTO, FX and FUTURES are left out of the exchange lists.
bool listsStocks(const mk::Venue& v) { return v.code != "CRYPTO" && v.code != "FX" && v.code != "FUTURES"; }

// The venue's session on its local date at the instant (the session running, or the one that
// date would hold), its minutes and holiday, and where the venue stands.
json hoursOf(const mk::Venue& v, std::int64_t atMs) {
  const mk::VenueStatus status = mk::venueStatus(v, atMs);
  // The session is taken for the venue's local date at the instant, which can differ from the UTC
  // date.
  const mk::TradingDay today = v.sessionOn(status.localDate);
  json holiday = status.holiday ? json{{"name", std::string(*status.holiday)}} : json(nullptr);
  // Open and close are minutes past UTC midnight, so 14:30 UTC gives 870.
  return {{"openUtcMinutes", mk::utcMinuteOfDay(today.openMs)},
          {"closeUtcMinutes", mk::utcMinuteOfDay(today.closeMs)},
          {"timezone", v.zone.ianaName},
          {"todayHoliday", holiday},
          {"status", mk::phaseName(status.phase)},
          {"nextOpen", mk::isoTimestamp(status.nextOpenMs)}};
}

}  // namespace

json marketRegionsJson(std::int64_t atMs) {
  json regions = json::array();
  for (mk::Region r : kRegions) {
    const mk::Venue& primary = mk::primaryVenue(r);
    // The region's own fields are its primary venue's hours; that venue is listed again under
    // exchanges if its region is r and it lists stocks.
    json region = hoursOf(primary, atMs);
    region["code"] = mk::regionCode(r);
    region["name"] = mk::regionName(r);
    region["venue"] = primary.code;
    json exchanges = json::array();
    for (const mk::Venue& v : mk::allVenues()) {
      if (v.region != r || !listsStocks(v)) continue;
      json e = hoursOf(v, atMs);
      e["code"] = v.code;
      e["shortLabel"] = v.shortLabel;
      e["label"] = v.name;
      e["country"] = v.country;
      exchanges.push_back(std::move(e));
    }
    region["exchanges"] = std::move(exchanges);
    regions.push_back(std::move(region));
  }
  return {{"regions", regions}, {"asOf", mk::isoTimestamp(atMs)}};
}

}  // namespace vask::routes
