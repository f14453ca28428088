// Number formatting in answers.
#include <gtest/gtest.h>

#include "assistant/format.h"

namespace vask::assistant {
namespace {

TEST(FormatTest, PricesPercentagesAndCompactNumbers) {
  const std::pair<std::string, std::string> cases[] = {
      {price(1234567.891, "USD", 2), "$1,234,567.89"},
      {price(2700, "JPY", 0), "¥2,700"},
      {price(500.2, "HKD", 2), "HK$500.20"},
      {price(85.2, "CHF", 2), "CHF 85.20"},
      {price(5432.1, "", 2), "5,432.10"},
      {price(4.456, "", 3, "percent"), "4.456%"},
      {price(-3.5, "EUR", 2), "-€3.50"},
      {price(1.08453, "USD", 4), "$1.0845"},
      {signedPercent(1.234), "+1.23%"},
      {signedPercent(-0.4), "-0.40%"},
      {signedPercent(-0.001), "0.00%"},
      {signedNumber(2.931), "+2.93"},
      {compactNumber(55200000), "55.2M"},
      {compactNumber(1.2e9), "1.20B"},
      {compactNumber(950), "950"},
      {compactMoney(3.96e12, "USD"), "$3.96T"},
      {direction(1.234), "up 1.23%"},
      {direction(-0.004), "flat"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace vask::assistant
