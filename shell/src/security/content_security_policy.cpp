/*
 * Builds the policy string one directive at a time. append skips empty sources, so an unconfigured
 * service leaves no stray token or double space.
 */
#include "security/content_security_policy.h"

namespace vask::security {

namespace {

void append(std::string& out, const std::string& source) {
  if (source.empty()) return;
  out += ' ';
  out += source;
}

void appendAll(std::string& out, const std::vector<std::string>& sources) {
  for (const auto& s : sources) append(out, s);
}

}  // namespace

std::string buildContentSecurityPolicy(const PolicyConfig& c) {
  std::string p;
  p += "default-src 'self'";
  appendAll(p, c.bridgeOrigins);
  p += "; script-src 'self' 'unsafe-inline'";
  append(p, c.chartWidgetScriptHost);
  p += "; style-src 'self' 'unsafe-inline'";
  p += "; font-src 'self' data:";
  p += "; connect-src 'self'";
  // Both the API origin and its websocket form are allowed for connections.
  append(p, c.api.origin());
  append(p, c.api.socketOrigin());
  appendAll(p, c.pushHosts);
  append(p, c.errorReportingIngestHost);
  appendAll(p, c.analyticsHosts);
  appendAll(p, c.bridgeOrigins);
  p += "; img-src 'self' data: https:";
  p += "; frame-src";
  // Without chart hosts the frame directive reads "frame-src 'none'" and blocks every frame.
  if (c.chartWidgetFrameHosts.empty()) p += " 'none'";
  appendAll(p, c.chartWidgetFrameHosts);
  return p;
}

}  // namespace vask::security
