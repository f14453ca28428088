// Names of the macro calendar's indicators and their reference periods in the
// analyst's language. The calendar names them in English ("Nonfarm Payrolls",
// "May 2025", "week of 2025-06-08").
#pragma once

#include <string>

#include "assistant/lang.h"

namespace vask::assistant {

// "CPI (YoY)" -> "IPC (interanual)"; a name without a translation comes back as given.
std::string indicatorName(Lang lang, const std::string& englishName);
// "May 2025" -> "mayo 2025", "Q2 2025" -> "T2 2025", "week of 2025-06-08" -> "semana del 2025-06-08".
std::string releasePeriod(Lang lang, const std::string& englishPeriod);

}  // namespace vask::assistant
