// Number formatting for answer text: prices in their currency, signed
// percentages, compact volumes and market values. English writes "1,234.56",
// "+1.23%" and "$162.35"; Spanish, German and French write numbers as their
// locales do ("1.234,56" / "1 234,56", "+1,23 %", "162,35 $"), matching the
// web interface's formatters.
#pragma once

#include <string>
#include <string_view>

#include "assistant/lang.h"

namespace vask::assistant {

// 1234567.891 with 2 decimals -> "1,234,567.89" (es/de "1.234.567,89", fr "1 234 567,89").
std::string grouped(double value, int decimals, Lang lang = Lang::En);
// A price in its currency: "$162.35", "€250.10", "HK$500.20", "¥2,700", "CHF 85.20"; no currency
// (an index level) -> "5,432.10"; unit "percent" (a yield) -> "4.25%". Other languages put the
// symbol after the number: "162,35 $".
std::string price(double value, std::string_view currency, int decimals, std::string_view unit = {}, Lang lang = Lang::En);
// "+1.23%", "-0.40%", "0.00%" (es/de/fr "+1,23 %").
std::string signedPercent(double value, int decimals = 2, Lang lang = Lang::En);
// An unsigned percentage: "12.5%" (es/de/fr "12,5 %").
std::string percent(double value, int decimals, Lang lang = Lang::En);
// "+2.93", "-0.41".
std::string signedNumber(double value, int decimals = 2, Lang lang = Lang::En);
// 55200000 -> "55.2M", 1.2e9 -> "1.20B", 950 -> "950".
std::string compactNumber(double value, Lang lang = Lang::En);
// Market value in its currency: "$3.96T", "€512.4B".
std::string compactMoney(double value, std::string_view currency, Lang lang = Lang::En);
// "up 1.23%" / "down 0.40%" / "flat".
std::string direction(double changePercent);

}  // namespace vask::assistant
