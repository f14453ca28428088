#include "assistant/format.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace vask::assistant {

namespace {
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

std::string currencyPrefix(std::string_view currency) {
  static const std::map<std::string_view, std::string_view> kPrefix = {
      {"USD", "$"}, {"EUR", "€"}, {"GBP", "£"}, {"JPY", "¥"}, {"HKD", "HK$"}, {"KRW", "₩"}, {"TWD", "NT$"},
      {"AUD", "A$"}, {"BRL", "R$"}, {"MXN", "MX$"}, {"CNY", "CN¥"}, {"INR", "₹"}, {"CAD", "C$"}, {"ARS", "ARS "},
      {"CHF", "CHF "}, {"USDT", "$"}};
  auto it = kPrefix.find(currency);
  if (it != kPrefix.end()) return std::string(it->second);
  return currency.empty() ? std::string() : std::string(currency) + " ";
}
}  // namespace

std::string grouped(double value, int decimals) {
  std::string s = fixed(std::abs(value), decimals);
  const auto dot = s.find('.');
  std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? "" : s.substr(dot);
  std::string out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(whole[i]);
  }
  const bool negative = value < 0 && fixed(value, decimals).front() == '-';
  return (negative ? "-" : "") + out + frac;
}

std::string price(double value, std::string_view currency, int decimals, std::string_view unit) {
  if (unit == "percent") return fixed(value, std::max(decimals, 2)) + "%";
  const std::string prefix = currencyPrefix(currency);
  const std::string number = grouped(value, decimals);
  if (number.front() == '-') return "-" + prefix + number.substr(1);
  return prefix + number;
}

std::string signedPercent(double value, int decimals) {
  std::string s = fixed(value, decimals);
  if (s.front() != '-' && std::stod(s) != 0) s.insert(s.begin(), '+');
  return s + "%";
}

std::string signedNumber(double value, int decimals) {
  std::string s = grouped(value, decimals);
  if (s.front() != '-' && std::stod(fixed(value, decimals)) != 0) s.insert(s.begin(), '+');
  return s;
}

std::string compactNumber(double value) {
  const double a = std::abs(value);
  if (a >= 1e12) return fixed(value / 1e12, 2) + "T";
  if (a >= 1e9) return fixed(value / 1e9, 2) + "B";
  if (a >= 1e6) return fixed(value / 1e6, 1) + "M";
  if (a >= 1e4) return fixed(value / 1e3, 1) + "K";
  return grouped(value, 0);
}

std::string compactMoney(double value, std::string_view currency) {
  return currencyPrefix(currency) + compactNumber(value);
}

std::string direction(double changePercent) {
  if (std::abs(changePercent) < 0.005) return "flat";
  return (changePercent > 0 ? "up " : "down ") + fixed(std::abs(changePercent), 2) + "%";
}

}  // namespace vask::assistant
