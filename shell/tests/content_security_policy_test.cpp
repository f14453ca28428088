#include <gtest/gtest.h>

#include "security/api_origin.h"
#include "security/content_security_policy.h"

using vask::security::parseApiOrigin;

TEST(ApiOrigin, AcceptsHttpsAndLoopbackHttpOnly) {
  struct Case {
    const char* url;
    const char* origin;  // nullptr: refused
  };
  const Case cases[] = {
      {"https://api.example.com", "https://api.example.com"},
      {"https://API.Example.com:8443/v1", "https://api.example.com:8443"},
      {"http://127.0.0.1:8787", "http://127.0.0.1:8787"},
      {"http://localhost:8787/", "http://localhost:8787"},
      {"http://[::1]:9000", "http://[::1]:9000"},
      {"http://api.example.com", nullptr},            // plain HTTP off loopback
      {"http://127.0.0.1.evil.net", nullptr},         // lookalike of a loopback address
      {"https://user@api.example.com", nullptr},      // userinfo
      {"https://api.example.com:0", nullptr},
      {"https://api.example.com:99999", nullptr},
      {"ftp://api.example.com", nullptr},
      {"api.example.com", nullptr},
      {"https://", nullptr},
  };
  for (const auto& c : cases) {
    const auto parsed = parseApiOrigin(c.url);
    if (c.origin) {
      ASSERT_TRUE(parsed.has_value()) << c.url;
      EXPECT_EQ(parsed->origin(), c.origin) << c.url;
    } else {
      EXPECT_FALSE(parsed.has_value()) << c.url;
    }
  }
}

TEST(ApiOrigin, ParentDomain) {
  EXPECT_EQ(parseApiOrigin("https://api.example.com")->parentDomain(), "example.com");
  EXPECT_EQ(parseApiOrigin("https://a.b.example.co.uk")->parentDomain(), "b.example.co.uk");
  EXPECT_EQ(parseApiOrigin("http://127.0.0.1:1")->parentDomain(), "");
  EXPECT_EQ(parseApiOrigin("http://localhost:1")->parentDomain(), "");
}

TEST(ContentSecurityPolicy, DirectivesInOrderWithConfiguredSources) {
  vask::security::PolicyConfig config;
  config.api = *parseApiOrigin("https://api.example.com");
  config.chartWidgetScriptHost = "https://s3.tradingview.com";
  config.chartWidgetFrameHosts = {"https://*.tradingview.com", "https://*.tradingview-widget.com"};
  config.pushHosts = {"https://*.googleapis.com"};
  config.errorReportingIngestHost = "https://o1.ingest.example.io";
  config.analyticsHosts = {"https://us.i.example.com", "https://us-assets.i.example.com"};
  EXPECT_EQ(vask::security::buildContentSecurityPolicy(config),
            "default-src 'self'; "
            "script-src 'self' 'unsafe-inline' https://s3.tradingview.com; "
            "style-src 'self' 'unsafe-inline'; "
            "font-src 'self' data:; "
            "connect-src 'self' https://api.example.com wss://api.example.com https://*.googleapis.com "
            "https://o1.ingest.example.io https://us.i.example.com https://us-assets.i.example.com; "
            "img-src 'self' data: https:; "
            "frame-src https://*.tradingview.com https://*.tradingview-widget.com");
}

TEST(ContentSecurityPolicy, LoopbackDevelopmentServerIsAllowedForItsOwnOriginOnly) {
  vask::security::PolicyConfig config;
  config.api = *parseApiOrigin("http://127.0.0.1:8787");
  const std::string policy = vask::security::buildContentSecurityPolicy(config);
  EXPECT_NE(policy.find("connect-src 'self' http://127.0.0.1:8787 ws://127.0.0.1:8787;"), std::string::npos) << policy;
  EXPECT_NE(policy.find("frame-src 'none'"), std::string::npos) << "no frames without configured widget hosts";
}
