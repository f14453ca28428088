// Version comparison for the update policy.
#include <gtest/gtest.h>

#include "app_config_policy.h"

namespace vask::appconfig {
namespace {

// Version strings are compared part by part, each part as a number.
TEST(AppConfigPolicyTest, VersionsCompareNumerically) {
  // The lambda dereferences the parse result, so every literal passed to it must parse.
  const auto v = [](const char* s) { return *parseVersion(s); };
  // 1.1.9 sorts below 1.1.23, which shows the parts are compared as numbers, not as text.
  EXPECT_LT(compareVersions(v("1.1.9"), v("1.1.23")), 0);
  // 1.2 equals 1.2.0, so a missing last part counts the same as a zero.
  EXPECT_EQ(compareVersions(v("1.2"), v("1.2.0")), 0);
  EXPECT_GT(compareVersions(v("2.0.0"), v("1.99.99")), 0);
  // Each malformed string must give an empty result, and the string goes into the failure message.
  for (const char* bad : {"", "1..2", "1.2.x", "v1.2", "1.2.3.4.5", "-1.0"}) EXPECT_FALSE(parseVersion(bad)) << bad;
}

}  // namespace
}  // namespace vask::appconfig
