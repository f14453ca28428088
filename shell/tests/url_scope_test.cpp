#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "security/api_origin.h"
#include "security/url_scope.h"

using namespace vask::security;

namespace {

UrlScope scopeFor(const char* apiUrl) {
  auto api = parseApiOrigin(apiUrl);
  EXPECT_TRUE(api.has_value()) << apiUrl;
  return httpScopeFor(*api);
}

struct Case {
  const char* url;
  bool allowed;
};

void expectCases(const UrlScope& scope, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    std::string refusal;
    const bool allowed = scope.check(c.url, &refusal).has_value();
    EXPECT_EQ(allowed, c.allowed) << c.url;
    if (!allowed) {
      EXPECT_NE(refusal.find("url not allowed"), std::string::npos) << refusal;
      EXPECT_NE(refusal.find("scope"), std::string::npos) << refusal;
    }
  }
}

}  // namespace

TEST(HttpScope, ProductionApiAllowsItsOriginAndSiblingHostsOnly) {
  expectCases(scopeFor("https://api.example.com"),
              {
                  // "**": any path, query and fragment on the API origin.
                  {"https://api.example.com/", true},
                  {"https://api.example.com", true},
                  {"https://api.example.com/auth/refresh?x=1#frag", true},
                  {"https://API.Example.COM/watchlists", true},
                  {"https://api.example.com:443/a", true},
                  {"https://api.example.com/a b/é?q=ü", true},
                  // "*": exactly one label under the parent domain.
                  {"https://cdn.example.com/x", true},
                  {"https://a.b.example.com/x", false},
                  {"https://example.com/x", false},
                  // Lookalikes and suffix tricks.
                  {"https://api.example.com.evil.net/x", false},
                  {"https://evil-example.com/x", false},
                  {"https://api.example.co/x", false},
                  {"https://example.com.evil.net/x", false},
                  {"https://api.example.com./x", false},
                  // Userinfo tricks, in every spelling.
                  {"https://api.example.com@evil.net/", false},
                  {"https://user:pass@api.example.com/", false},
                  {"https://api.example.com%40evil.net/", false},
                  {"https://api.example.com\\@evil.net/", false},
                  {"https://evil.net\\.api.example.com/", false},
                  // Other schemes and ports.
                  {"http://api.example.com/x", false},
                  {"wss://api.example.com/x", false},
                  {"ftp://api.example.com/x", false},
                  {"file:///etc/passwd", false},
                  {"https://api.example.com:8443/x", false},
                  {"https://cdn.example.com:444/x", false},
                  {"https://api.example.com:0/x", false},
                  {"https://api.example.com:99999/x", false},
                  {"https://api.example.com:/x", false},
                  // Control characters, anywhere; the web's parser would quietly drop some of them.
                  {"https://api.example.com/a\tb", false},
                  {"https://api.exa\nmple.com/", false},
                  {"https://api.example.com/\x7f", false},
                  {"https://api.example.com/\r\nHost: evil.net", false},
                  // Not absolute, or not a host.
                  {"//api.example.com/x", false},
                  {"https:/api.example.com/x", false},
                  {"https:api.example.com", false},
                  {"https://", false},
                  {"https:///x", false},
                  {"https://api..example.com/", false},
                  {"https://api.exämple.com/", false},
                  {"https://127.0.0.1/", false},
                  {"", false},
              });
}

TEST(HttpScope, LoopbackHttpApiAllowsThatExactOriginOnly) {
  expectCases(scopeFor("http://127.0.0.1:18787"),
              {
                  {"http://127.0.0.1:18787/auth/me", true},
                  {"http://127.0.0.1:18787", true},
                  {"http://127.0.0.1:18788/auth/me", false},
                  {"http://127.0.0.1/auth/me", false},
                  {"https://127.0.0.1:18787/auth/me", false},
                  {"http://localhost:18787/auth/me", false},
                  {"http://127.1:18787/", false},
                  {"http://127.0.0.2:18787/", false},
                  {"http://0.0.1:18787/", false},
              });
  expectCases(scopeFor("http://[::1]:9000"), {{"http://[::1]:9000/x", true}, {"http://[::2]:9000/x", false}});
  expectCases(scopeFor("http://localhost:9000"), {{"http://localhost:9000/x", true}, {"http://a.localhost:9000/x", false}});
}

TEST(HttpScope, NoWildcardOverATopLevelDomain) {
  // "api.com" has the parent "com": "*.com" would allow every .com host.
  expectCases(scopeFor("https://api.com"), {{"https://api.com/x", true}, {"https://evil.com/x", false}});
  // An explicit port on the API origin is part of it; the sibling pattern keeps the default port
  // (and, being one label under the parent, also covers the API host itself on that port).
  expectCases(scopeFor("https://api.example.com:8443"), {{"https://api.example.com:8443/x", true},
                                                         {"https://api.example.com:9000/x", false},
                                                         {"https://cdn.example.com/x", true},
                                                         {"https://api.example.com/x", true}});
}

TEST(HttpScope, TheWildcardStopsAtTheRegistrableDomain) {
  struct ApiCase {
    const char* api;
    std::vector<Case> cases;
  };
  const ApiCase apis[] = {
      // A two-part public suffix: the API host is itself the registrable domain, so no wildcard.
      {"https://vask.co.uk",
       {{"https://vask.co.uk/x", true}, {"https://evil.co.uk/x", false}, {"https://bbc.co.uk/x", false},
        {"https://api.vask.co.uk/x", false}}},
      {"https://api.vask.co.uk",
       {{"https://api.vask.co.uk/x", true}, {"https://cdn.vask.co.uk/x", true}, {"https://vask.co.uk/x", false},
        {"https://evil.co.uk/x", false}}},
      // Deeper names keep the one-label sibling rule under their own parent.
      {"https://a.b.example.com",
       {{"https://a.b.example.com/x", true}, {"https://c.b.example.com/x", true}, {"https://x.example.com/x", false},
        {"https://b.example.com/x", false}}},
      // Suffixes run by companies count as well: one user's site is not every user's site.
      {"https://me.github.io", {{"https://me.github.io/x", true}, {"https://evil.github.io/x", false}}},
      {"https://api.me.github.io", {{"https://cdn.me.github.io/x", true}, {"https://evil.github.io/x", false}}},
      // Hosts without a registrable domain: their own origin only.
      {"https://localhost", {{"https://localhost/x", true}, {"https://a.localhost/x", false}}},
      {"https://10.0.0.7", {{"https://10.0.0.7/x", true}, {"https://10.0.0.8/x", false}}},
      {"http://127.0.0.1:18787", {{"http://127.0.0.1:18787/x", true}, {"https://127.0.0.1/x", false}}},
  };
  for (const auto& a : apis) {
    SCOPED_TRACE(a.api);
    expectCases(scopeFor(a.api), a.cases);
  }
}

TEST(ScopePattern, GlobsHostLabelsAndPathSegments) {
  struct PatternCase {
    const char* pattern;
    const char* url;
    bool matches;
  };
  const PatternCase cases[] = {
      {"https://*.example.com/**", "https://a.example.com/deep/path/x", true},
      {"https://*.example.com/**", "https://a.b.example.com/", false},
      {"https://*.*.example.com/**", "https://a.b.example.com/", true},
      {"https://api.example.com/v1/*", "https://api.example.com/v1/users", true},
      {"https://api.example.com/v1/*", "https://api.example.com/v1/users/7", false},
      {"https://api.example.com/v1/**", "https://api.example.com/v1/users/7", true},
      {"https://api.example.com/v1/**", "https://api.example.com/v2/users", false},
      {"https://api.example.com/v1/**", "https://api.example.com/v1/../admin", false},
      {"https://api.example.com/v1/**", "https://api.example.com/v1/%2e%2E/admin", false},
      {"https://api.example.com/v1/*.json", "https://api.example.com/v1/a.json", true},
      {"https://api.example.com/v1/*.json", "https://api.example.com/v1/a.jsonx", false},
      {"https://api.example.com/**", "https://api.example.com/../../x", true},
  };
  for (const auto& c : cases) {
    auto pattern = ScopePattern::parse(c.pattern);
    ASSERT_TRUE(pattern) << c.pattern;
    auto url = parseUrl(c.url);
    ASSERT_TRUE(url) << c.url;
    EXPECT_EQ(pattern->matches(*url), c.matches) << c.pattern << " vs " << c.url;
  }
  for (const char* bad : {"https://a*.example.com/**", "example.com/**", "https://x.com:0/**", "https://x.com/?a"}) {
    EXPECT_FALSE(ScopePattern::parse(bad)) << bad;
  }
}

TEST(UrlParsing, CanonicalFormEncodesWhatCannotStandInAUrl) {
  struct CanonicalCase {
    const char* url;
    const char* canonical;
  };
  const CanonicalCase cases[] = {
      {"HTTPS://API.example.com:443", "https://api.example.com/"},
      {"https://api.example.com/a b?q=\"x\"#frag", "https://api.example.com/a%20b?q=%22x%22"},
      {"https://api.example.com/caf\xc3\xa9", "https://api.example.com/caf%C3%A9"},
      {"https://api.example.com/p?", "https://api.example.com/p?"},
      {"http://[::1]:8080/x", "http://[::1]:8080/x"},
  };
  for (const auto& c : cases) {
    auto url = parseUrl(c.url);
    ASSERT_TRUE(url) << c.url;
    EXPECT_EQ(canonicalUrl(*url), c.canonical);
  }
}

TEST(OpenerScope, OpensMailTelephoneAndWebLinksOnly) {
  struct OpenerCase {
    const char* url;
    bool allowed;
  };
  const OpenerCase cases[] = {
      {"mailto:support@vask.example", true},
      {"MAILTO:support@vask.example", true},
      {"tel:+15551234567", true},
      {"https://vask.example/pricing", true},
      {"http://example.org", true},
      {"file:///etc/passwd", false},
      {"FILE:///home", false},
      {"javascript:alert(1)", false},
      {"vask://auth-callback", false},
      {"smb://server/share", false},
      {"/usr/bin/xterm", false},
      {"mailto:", false},
      {"https://", false},
      {"https://example.org/\nx", false},
      {"mailto:a@b.c\r\nBcc: x", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const auto refusal = openerRefusal(c.url);
    EXPECT_EQ(!refusal.has_value(), c.allowed) << c.url;
    if (refusal) {
      EXPECT_NE(refusal->find("url not allowed"), std::string::npos);
    }
  }
}

TEST(OpenerScope, RefusalsNeverRepeatAQuery) {
  const auto refusal = openerRefusal("file:///home/me/secret?token=abc123");
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->find("abc123"), std::string::npos);
  std::string httpRefusal;
  EXPECT_FALSE(scopeFor("https://api.example.com").check("https://evil.net/x?token=abc123", &httpRefusal));
  EXPECT_EQ(httpRefusal.find("abc123"), std::string::npos);
  EXPECT_NE(httpRefusal.find("https://evil.net"), std::string::npos);
}
