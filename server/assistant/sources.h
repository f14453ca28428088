// The sources listed under an answer: the server's own market-data resources
// that the answer's numbers came from (one quote resource per asset consulted).
#pragma once

#include <string>
#include <vector>

#include "assistant/composer.h"
#include "market/universe.h"

namespace vask::assistant {

// [{url, title}], at most `limit`, in the order the assets were consulted; empty without a base URL.
json sourcesFor(const std::vector<ExecutedStep>& steps, const market::Universe& universe, const std::string& baseUrl,
                std::size_t limit = 8);

// Percent-encodes everything but unreserved characters ("^GSPC" -> "%5EGSPC").
std::string encodePathSegment(std::string_view segment);

}  // namespace vask::assistant
