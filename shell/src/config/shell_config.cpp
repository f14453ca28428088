/*
 * Turns the compiled-in build settings into the shell's start-up configuration. The API URL is
 * checked first, then it and the host lists feed the content security policy returned alongside
 * it.
 */
#include "config/shell_config.h"

#include <stdexcept>

#include "config/build_config.h"

namespace vask::config {

namespace {

// Splits a ';'-separated setting and drops empty items, so "a;;b;" gives {"a", "b"} and an empty
// setting gives no hosts.
std::vector<std::string> splitList(std::string_view list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= list.size()) {
    const auto end = list.find(';', start);
    const auto item = list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!item.empty()) out.emplace_back(item);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

ShellConfig loadShellConfig() {
  const auto api = security::parseApiOrigin(kApiUrl);
  // Start-up stops here rather than building a policy around a rejected URL.
  if (!api) {
    throw std::runtime_error("invalid API URL \"" + std::string(kApiUrl) +
                             "\": it must be https, or http on a loopback address for development");
  }
  security::PolicyConfig policy;
  policy.api = *api;
  policy.chartWidgetScriptHost = std::string(kChartWidgetScriptHost);
  policy.chartWidgetFrameHosts = splitList(kChartWidgetFrameHosts);
  policy.pushHosts = splitList(kPushHosts);
  policy.errorReportingIngestHost = std::string(kErrorReportingIngestHost);
  policy.analyticsHosts = splitList(kAnalyticsHosts);
  return ShellConfig{*api, security::buildContentSecurityPolicy(policy)};
}

}  // namespace vask::config
