/*
 * Turns doubles into locale-shaped text for the answers. Every public formatter starts from
 * `fixed`, which prints plain digits with a dot and drops a minus that rounds away. `localised`
 * then swaps in the language's group and decimal separators, and sign, percent and currency pieces
 * are added around that result. separatorsOf is the one table of per-language separators; a
 * language without a case there is written as English.
 */
#include "assistant/format.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace vask::assistant {

namespace {
// Rounding is snprintf's. A value that rounds to zero loses its minus: -0.004 with 2 decimals
// prints "-0.00" and becomes "0.00", while -0.5 with 1 decimal stays "-0.5".
std::string fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    // "-0.00" reads as a move that is not there.
    bool allZero = true;
    for (char c : s)
      if (c >= '1' && c <= '9') allZero = false;
    if (allZero) s.erase(0, 1);
  }
  return s;
}

// The separators of each language's formatting locale (en-US, es-ES, de-DE, fr-FR).
struct Separators {
  std::string_view group, decimal, beforePercent;
  // es-ES leaves four-digit numbers ungrouped ("1234,56" but "12.345,67").
  bool groupFourDigits;
};

// Any language without its own case, English included, gets comma grouping, dot decimals and
// nothing before the percent sign.
Separators separatorsOf(Lang lang) {
  switch (lang) {
    case Lang::Es: return {".", ",", "\u00A0", false};
    case Lang::De: return {".", ",", "\u00A0", true};
    case Lang::Fr: return {"\u202F", ",", "\u00A0", true};
    case Lang::En: break;
  }
  return {",", ".", "", true};
}

// Digits as printed by `fixed` ("-1234.5") written with the language's separators.
std::string localised(const std::string& plain, Lang lang, bool grouping) {
  // Expects `fixed` output: an optional minus, digits, then an optional dot and fraction. The
  // minus is set aside so it is never grouped.
  const Separators sep = separatorsOf(lang);
  const bool negative = !plain.empty() && plain.front() == '-';
  const std::string digits = negative ? plain.substr(1) : plain;
  const auto dot = digits.find('.');
  const std::string whole = digits.substr(0, dot);
  const std::string frac = dot == std::string::npos ? "" : digits.substr(dot + 1);
  // Grouping needs five or more whole digits, or exactly four where the language groups them.
  // "1234.5" stays "1234,5" in Spanish but becomes "1.234,5" in German.
  const bool group = grouping && (whole.size() > 4 || (whole.size() == 4 && sep.groupFourDigits));
  std::string out = negative ? "-" : "";
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A separator goes before each digit that starts a group of three counted from the right. For
    // "1234567" that is before indexes 1 and 4, giving "1,234,567".
    if (group && i > 0 && (whole.size() - i) % 3 == 0) out += sep.group;
    out.push_back(whole[i]);
  }
  // With no fraction, as with zero decimals, no decimal separator is written.
  if (!frac.empty()) out += std::string(sep.decimal) + frac;
  return out;
}

std::string percentSign(Lang lang) { return std::string(separatorsOf(lang).beforePercent) + "%"; }

std::string currencySymbol(std::string_view currency) {
  static const std::map<std::string_view, std::string_view> kSymbol = {
      {"USD", "$"}, {"EUR", "€"}, {"GBP", "£"}, {"JPY", "¥"}, {"HKD", "HK$"}, {"KRW", "₩"}, {"TWD", "NT$"},
      {"AUD", "A$"}, {"BRL", "R$"}, {"MXN", "MX$"}, {"CNY", "CN¥"}, {"INR", "₹"}, {"CAD", "C$"}, {"USDT", "$"}};
  auto it = kSymbol.find(currency);
  // Codes without an entry come back unchanged, e.g. "CHF", which withCurrency then sets apart
  // with a space.
  return it != kSymbol.end() ? std::string(it->second) : std::string(currency);
}

// `number` (already formatted, possibly negative) with its currency: before it in English
// ("-$3.50", "CHF 85.20"), after it elsewhere ("-3,50 €").
std::string withCurrency(const std::string& number, std::string_view currency, Lang lang) {
  if (currency.empty()) return number;
  const std::string symbol = currencySymbol(currency);
  // Outside English the number keeps its own sign and the symbol follows after a no-break space:
  // "-3,50 €".
  if (lang != Lang::En) return number + "\u00A0" + symbol;
  // Codes without a symbol of their own are set apart by a space.
  const std::string prefix = symbol == currency ? symbol + " " : symbol;
  // The minus moves in front of the symbol: "-3.50" in USD becomes "-$3.50".
  if (!number.empty() && number.front() == '-') return "-" + prefix + number.substr(1);
  return prefix + number;
}

// Tested on the unlocalised digits, so separators never count. A value that shows as zero at the
// chosen precision gets no plus sign.
bool showsNonZero(const std::string& plain) {
  for (char c : plain)
    if (c >= '1' && c <= '9') return true;
  return false;
}
}  // namespace

std::string grouped(double value, int decimals, Lang lang) { return localised(fixed(value, decimals), lang, true); }

std::string price(double value, std::string_view currency, int decimals, std::string_view unit, Lang lang) {
  // A percent unit ignores the currency and shows at least two decimals: 4.254 with 1 decimal
  // gives "4.25%".
  if (unit == "percent") return percent(value, std::max(decimals, 2), lang);
  return withCurrency(grouped(value, decimals, lang), currency, lang);
}

// English percentages have always been written ungrouped ("+1234.50%"); the other locales group as Intl does.
std::string percent(double value, int decimals, Lang lang) {
  return localised(fixed(value, decimals), lang, lang != Lang::En) + percentSign(lang);
}

std::string signedPercent(double value, int decimals, Lang lang) {
  const std::string plain = fixed(value, decimals);
  std::string s = localised(plain, lang, lang != Lang::En);
  // The plus is added after localising. 1.234 gives "+1.23%"; -0.001 rounds to "0.00" and gets no
  // sign, so it reads "0.00%".
  if (s.front() != '-' && showsNonZero(plain)) s.insert(s.begin(), '+');
  return s + percentSign(lang);
}

std::string signedNumber(double value, int decimals, Lang lang) {
  const std::string plain = fixed(value, decimals);
  // Unlike the percent helpers, signed numbers are grouped in English too.
  std::string s = localised(plain, lang, true);
  if (s.front() != '-' && showsNonZero(plain)) s.insert(s.begin(), '+');
  return s;
}

std::string compactNumber(double value, Lang lang) {
  const double a = std::abs(value);
  const auto scaled = [&](double v, int d) { return localised(fixed(v, d), lang, false); };
  // Thresholds test the magnitude, but the scaled value keeps its sign. Scaled parts are never
  // grouped, and the suffix letters are the same in every language: 55200000 gives "55.2M", 12345
  // gives "12.3K".
  if (a >= 1e12) return scaled(value / 1e12, 2) + "T";
  if (a >= 1e9) return scaled(value / 1e9, 2) + "B";
  if (a >= 1e6) return scaled(value / 1e6, 1) + "M";
  if (a >= 1e4) return scaled(value / 1e3, 1) + "K";
  // Below ten thousand the number is written grouped, without decimals: 9876 gives "9,876" in
  // English and "9876" in Spanish.
  return grouped(value, 0, lang);
}

std::string compactMoney(double value, std::string_view currency, Lang lang) {
  return withCurrency(compactNumber(value, lang), currency, lang);
}

std::string direction(double changePercent) {
  // A move under half a hundredth of a percent reads as flat, so the text never says "up 0.00%".
  // The wording is English only.
  if (std::abs(changePercent) < 0.005) return "flat";
  return (changePercent > 0 ? "up " : "down ") + fixed(std::abs(changePercent), 2) + "%";
}

}  // namespace vask::assistant
