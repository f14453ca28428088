#pragma once
#include <string>
#include <vector>

#include "security/api_origin.h"

namespace vask::security {

// Build-time inputs of the page's content-security policy. Host lists may be empty when the
// matching service (push, error reporting, analytics) is not configured for this build.
struct PolicyConfig {
  ApiOrigin api;
  std::vector<std::string> bridgeOrigins;        // the command bridge's origins, if it has any
  std::string chartWidgetScriptHost;             // "https://s3.tradingview.com"
  std::vector<std::string> chartWidgetFrameHosts; // "https://*.tradingview.com", ...
  std::vector<std::string> pushHosts;             // HTTPS wildcards of the push SDK's hosts
  std::string errorReportingIngestHost;           // "https://o1.ingest.example.io" or empty
  std::vector<std::string> analyticsHosts;        // event ingestion and static-assets hosts
};

// Directives in a fixed order: default, script, style, font, connect, img, frame.
std::string buildContentSecurityPolicy(const PolicyConfig& config);

}  // namespace vask::security
