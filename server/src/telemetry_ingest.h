// Validation of analytics uploads. Two shapes are accepted: the batch {events: [...]} and the
// single report {event, metadata}. Limits keep one upload small; nothing is echoed back.
#pragma once

#include <cstdint>
#include <vector>

#include "db/repositories.h"
#include "util/json.h"

namespace vask::telemetry {

constexpr std::size_t kMaxEventsPerUpload = 100;
constexpr std::size_t kMaxEventNameLength = 128;
constexpr std::size_t kMaxEventIdLength = 128;
constexpr std::size_t kMaxMetadataBytes = 8192;

// Throws ApiError 400 naming the first bad event; accepts all or nothing.
std::vector<db::TelemetryEvent> parseUpload(const json& body, std::int64_t nowMillis);

}  // namespace vask::telemetry
