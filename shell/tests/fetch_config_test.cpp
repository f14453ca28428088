/*
 * Checks decodeFetchConfig, which turns the web client's clientConfig object into a method, URL,
 * header pairs, body bytes and an optional connect timeout. The URL is checked against the allowed
 * scope before any other field: a foreign URL throws ScopeRefusal, and any other malformed field
 * throws bridge::ArgumentError with its reason. The last two tests cover the CommandArgs helpers
 * for byte arrays and resource ids.
 */
#include <gtest/gtest.h>

#include <string>

#include "bridge/command_args.h"
#include "http/fetch_config.h"
#include "security/api_origin.h"

using namespace vask;
using nlohmann::json;

namespace {

// The scope is built once from an https origin and shared by every test. The cases below use this
// origin, so a change to it moves which URLs count as foreign.
const security::UrlScope& scope() {
  static const security::UrlScope kScope = security::httpScopeFor(*security::parseApiOrigin("https://api.example.com"));
  return kScope;
}

// Wraps a config object under the clientConfig key that the decoder expects.
json request(json config) { return {{"clientConfig", std::move(config)}}; }

}  // namespace

TEST(FetchConfig, DecodesTheShapeTheWebClientSends) {
  const auto config = http::decodeFetchConfig(
      request({{"method", "post"},
               {"url", "https://api.example.com/chat?x=1"},
               {"headers", json::array({json::array({"Content-Type", "application/json"}),
                                        json::array({"Authorization", "Bearer t"})})},
               {"data", json::array({123, 125})},
               {"connectTimeout", 15000}}),
      scope());
  // The method is normalised to uppercase, so "post" becomes "POST".
  EXPECT_EQ(config.method, "POST");
  EXPECT_EQ(config.url, "https://api.example.com/chat?x=1");
  ASSERT_EQ(config.headers.size(), 2u);
  EXPECT_EQ(config.headers[1].second, "Bearer t");
  // The data array holds byte values: 123 and 125 are the ASCII codes of '{' and '}'.
  EXPECT_EQ(config.body, (std::vector<std::uint8_t>{'{', '}'}));
  EXPECT_EQ(config.connectTimeoutMs, 15000);

  // With no method the request is GET, a null body decodes as empty, and an absent connectTimeout
  // leaves the timeout unset.
  const auto plain = http::decodeFetchConfig(request({{"url", "https://api.example.com"}, {"data", nullptr}}), scope());
  EXPECT_EQ(plain.method, "GET");
  EXPECT_TRUE(plain.body.empty());
  EXPECT_FALSE(plain.connectTimeoutMs);
}

TEST(FetchConfig, TheScopeIsCheckedBeforeAnythingElse) {
  // Even with other mistakes in the request, a foreign host is reported as a scope refusal.
  for (const char* url : {"https://evil.net/", "https://api.example.com@evil.net/", "http://api.example.com/"}) {
    try {
      // Both the bad method and the string body would each be an ArgumentError. Only ScopeRefusal
      // is caught here, so an argument error raised first would escape and fail the test.
      http::decodeFetchConfig(request({{"url", url}, {"method", "BAD METHOD"}, {"data", "x"}}), scope());
      ADD_FAILURE() << url;
    } catch (const http::ScopeRefusal& refusal) {
      EXPECT_NE(std::string(refusal.what()).find("url not allowed"), std::string::npos);
    }
  }
}

TEST(FetchConfig, MalformedRequestsAreRefusedWithTheirReason) {
  const std::string url = "https://api.example.com/x";
  struct Case {
    json args;
    const char* expected;
  };
  // Each expected text only has to appear somewhere in the message. Every case uses an in-scope
  // URL so that the scope check passes and the field errors are reached.
  const Case cases[] = {
      {json::object(), "`clientConfig` must be an object"},
      {{{"clientConfig", "text"}}, "`clientConfig` must be an object"},
      {request({{"url", 42}}), "`url` must be a string"},
      {request({{"url", url}, {"method", "GE T"}}), "HTTP method"},
      {request({{"url", url}, {"method", "CONNECT"}}), "not allowed"},
      {request({{"url", url}, {"method", "trace"}}), "not allowed"},
      {request({{"url", url}, {"headers", "a: b"}}), "`headers` must be an array"},
      {request({{"url", url}, {"headers", json::array({json::array({"a"})})}}), "[name, value] pairs"},
      {request({{"url", url}, {"headers", json::array({json::array({"X-A", "1\r\nHost: evil"})})}}), "control characters"},
      {request({{"url", url}, {"headers", json::array({json::array({"Bad Name", "1"})})}}), "HTTP tokens"},
      {request({{"url", url}, {"headers", json::array({json::array({"Host", "evil.net"})})}}), "set by the shell"},
      {request({{"url", url}, {"headers", json::array({json::array({"Transfer-Encoding", "chunked"})})}}), "set by the shell"},
      {request({{"url", url}, {"method", "POST"}, {"data", json::array({256})}}), "bytes"},
      {request({{"url", url}, {"method", "POST"}, {"data", json::array({-1})}}), "bytes"},
      {request({{"url", url}, {"method", "POST"}, {"data", json::array({1.5})}}), "bytes"},
      {request({{"url", url}, {"method", "POST"}, {"data", "abc"}}), "array of bytes"},
      {request({{"url", url}, {"data", json::array({1})}}), "GET request cannot have a body"},
      {request({{"url", url}, {"connectTimeout", -5}}), "`connectTimeout`"},
      {request({{"url", url}, {"connectTimeout", "soon"}}), "`connectTimeout`"},
      {request({{"url", url}, {"proxy", {{"all", "http://evil"}}}}), "proxy"},
  };
  // A case that throws nothing reaches ADD_FAILURE, and the dumped arguments show which case it
  // was.
  for (const auto& c : cases) {
    try {
      http::decodeFetchConfig(c.args, scope());
      ADD_FAILURE() << c.args.dump();
    } catch (const bridge::ArgumentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// The limit is inclusive: five bytes pass with a limit of 5. With a limit of 4 they are refused,
// and the message gives both the size and the limit.
TEST(CommandArgs, AByteArrayOverItsLimitIsRefusedByItsSize) {
  const json data = json::array({1, 2, 3, 4, 5});
  EXPECT_EQ(bridge::decodeByteArray(data, "data", 5).size(), 5u);
  try {
    bridge::decodeByteArray(data, "data", 4);
    ADD_FAILURE();
  } catch (const bridge::ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("too large (5 bytes, limit 4)"), std::string::npos) << e.what();
  }
}

// A resource id must be a whole number from 0 to 4294967295, the largest 32-bit unsigned value.
// Doubles with no fraction, such as 7.0, are accepted. 4294967296.0 is one past the range, and
// strings, null and arrays are refused.
TEST(CommandArgs, ResourceIdsAndIntegersAcceptOnlyWholeNumbersInRange) {
  struct Case {
    json value;
    bool valid;
  };
  const Case cases[] = {{0, true},     {7, true},         {7.0, true},   {4294967295.0, true}, {-1, false},
                        {1.5, false},  {4294967296.0, false}, {"7", false}, {nullptr, false},   {json::array(), false}};
  for (const auto& c : cases) {
    const json args = {{"rid", c.value}};
    bool ok = true;
    try {
      bridge::CommandArgs(args).rid();
    } catch (const bridge::ArgumentError& e) {
      ok = false;
      EXPECT_NE(std::string(e.what()).find("`rid` must be a resource id"), std::string::npos);
    }
    EXPECT_EQ(ok, c.valid) << c.value.dump();
  }
}
