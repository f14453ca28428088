// Number formatting in answers.
#include <gtest/gtest.h>

#include "assistant/format.h"
#include "assistant/locale_text.h"

namespace vask::assistant {
namespace {

// English style puts comma thousands and a dot decimal, with the currency symbol before the number
// and the minus sign ahead of the symbol. CHF is written as a code followed by a space.
// signedPercent writes -0.001 as an unsigned 0.00%, and direction calls -0.004 flat.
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
  // Each formatted result is compared with its expected text exactly.
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

// Spanish, German and French figures follow the es-ES, de-DE and fr-FR number formats the web
// interface uses: decimal comma, "." or a narrow no-break space between thousands (es-ES leaves
// four-digit numbers whole), a no-break space before "%" and after the number for a currency.
TEST(FormatTest, OtherLanguagesWriteNumbersAsTheirLocalesDo) {
  // nbsp is the plain no-break space; thin is the narrow one used in French grouping.
  const std::string nbsp = "\u00A0", thin = "\u202F";
  // A locale also changes compact figures and direction phrases. English leaves the percentage
  // 1234.50 ungrouped, while German writes 1.234,50.
  const std::pair<std::string, std::string> cases[] = {
      {grouped(1234567.891, 2, Lang::De), "1.234.567,89"},
      {grouped(1234567.891, 2, Lang::Fr), "1" + thin + "234" + thin + "567,89"},
      {grouped(1234.5, 2, Lang::Es), "1234,50"},
      {grouped(-12345.5, 1, Lang::Es), "-12.345,5"},
      {grouped(1234.5, 2, Lang::De), "1.234,50"},
      {price(162.35, "USD", 2, {}, Lang::De), "162,35" + nbsp + "$"},
      {price(-3.5, "EUR", 2, {}, Lang::Fr), "-3,50" + nbsp + "€"},
      {price(85.2, "CHF", 2, {}, Lang::Es), "85,20" + nbsp + "CHF"},
      {price(5432.1, "", 2, {}, Lang::Fr), "5" + thin + "432,10"},
      {price(4.456, "", 3, "percent", Lang::Es), "4,456" + nbsp + "%"},
      {signedPercent(1.234, 2, Lang::Es), "+1,23" + nbsp + "%"},
      {signedPercent(-0.4, 2, Lang::Fr), "-0,40" + nbsp + "%"},
      {signedPercent(-0.001, 2, Lang::De), "0,00" + nbsp + "%"},
      {signedPercent(1234.5, 2, Lang::De), "+1.234,50" + nbsp + "%"},
      {signedPercent(1234.5, 2, Lang::En), "+1234.50%"},
      {signedNumber(-2931.44, 1, Lang::De), "-2.931,4"},
      {compactNumber(55200000, Lang::Fr), "55,2M"},
      {compactMoney(3.96e12, "USD", Lang::De), "3,96T" + nbsp + "$"},
      {directionIn(Lang::Fr, -0.4), "en baisse de 0,40" + nbsp + "%"},
      {directionIn(Lang::Es, 12.5), "sube un 12,50" + nbsp + "%"},
  };
  // Each localized result must match its expected text exactly, down to the kind of space used.
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace vask::assistant
