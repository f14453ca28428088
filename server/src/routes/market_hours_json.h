// Wire JSON of the market-hours regions: each region's main venue and its exchanges, with today's
// session in minutes after midnight UTC (a close below the open ends on the next UTC day), the
// IANA time zone, today's holiday and the phase at the instant.
#pragma once

#include <cstdint>

#include "util/json.h"

namespace vask::routes {

// {regions: [{code, name, openUtcMinutes, closeUtcMinutes, timezone, todayHoliday, status, exchanges: [...]}], asOf}
json marketRegionsJson(std::int64_t atMs);

}  // namespace vask::routes
