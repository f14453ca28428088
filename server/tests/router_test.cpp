// Route matching: literal before parameter, decoding after matching, wrong methods.
#include <gtest/gtest.h>

#include "http/router.h"

namespace vask::http {
namespace {

// Five routes under one prefix: a literal and a parameter at the same depth, two methods on
// /items/{id}, and a nested pattern with two parameters.
Router sample() {
  Router r;
  // The parameter route is registered first on purpose: order must not matter.
  r.add("GET", "/items/{id}", {}, [](RequestContext&) {});
  r.add("GET", "/items/search", {}, [](RequestContext&) {});
  r.add("DELETE", "/items/{id}", {}, [](RequestContext&) {});
  r.add("GET", "/items/{id}/notes/{noteId}", {}, [](RequestContext&) {});
  r.add("POST", "/items", {}, [](RequestContext&) {});
  return r;
}

TEST(RouterTest, ALiteralSegmentBeatsAParameter) {
  const Router r = sample();
  EXPECT_EQ(r.match("GET", "/items/search").route->pattern, "/items/search");
  const auto m = r.match("GET", "/items/42");
  ASSERT_TRUE(m.route);
  EXPECT_EQ(m.route->pattern, "/items/{id}");
  EXPECT_EQ(m.params.at("id"), "42");
}

TEST(RouterTest, ParametersAreDecodedAfterMatching) {
  const Router r = sample();
  // %2F decodes to / only after the path is split, so a/b c stays one id value instead of adding a
  // segment.
  const auto m = r.match("GET", "/items/a%2Fb%20c/notes/n%3F1");
  ASSERT_TRUE(m.route) << "an encoded slash stays inside its segment";
  EXPECT_EQ(m.params.at("id"), "a/b c");
  EXPECT_EQ(m.params.at("noteId"), "n?1");
  // %C3%A9 is the two-byte UTF-8 sequence for é.
  EXPECT_EQ(r.match("GET", "/items/caf%C3%A9").params.at("id"), "café");
}

TEST(RouterTest, BadEncodingIsReportedNotMatched) {
  const Router r = sample();
  // Non-hex digits, a truncated escape, a byte that is not valid UTF-8 alone, and an encoded NUL
  // are reported as bad encoding instead of a missing route.
  for (const char* path : {"/items/%zz", "/items/%", "/items/%ff", "/items/a%00b"}) {
    const auto m = r.match("GET", path);
    EXPECT_FALSE(m.route) << path;
    EXPECT_TRUE(m.badEncoding) << path;
  }
}

TEST(RouterTest, AKnownPathWithTheWrongMethodListsTheAllowedOnes) {
  const Router r = sample();
  const auto m = r.match("PUT", "/items/42");
  EXPECT_FALSE(m.route);
  // HEAD is listed though only GET was registered, so a GET route also answers HEAD, as the last
  // match shows.
  EXPECT_EQ(m.allowedMethods, (std::set<std::string>{"DELETE", "GET", "HEAD"}));
  EXPECT_TRUE(r.match("PUT", "/nowhere").allowedMethods.empty());
  EXPECT_EQ(r.match("HEAD", "/items/42").route->pattern, "/items/{id}");
}

TEST(RouterTest, PathsMustMatchSegmentForSegment) {
  const Router r = sample();
  // A trailing slash, an empty middle segment, too few or too many segments, a missing leading
  // slash and the empty path all fail to match.
  for (const char* path : {"/items/", "/items//notes/1", "/items/1/notes", "/items/1/notes/2/x", "items/1", ""})
    EXPECT_FALSE(r.match("GET", path).route) << path;
}

TEST(RouterTest, DuplicateAndMalformedRoutesAreProgrammingErrors) {
  Router r = sample();
  // Re-adding an existing method and pattern, an empty parameter name and an empty segment each
  // throw logic_error at registration.
  EXPECT_THROW(r.add("GET", "/items/{id}", {}, [](RequestContext&) {}), std::logic_error);
  EXPECT_THROW(r.add("GET", "/items/{}", {}, [](RequestContext&) {}), std::logic_error);
  EXPECT_THROW(r.add("GET", "/a//b", {}, [](RequestContext&) {}), std::logic_error);
  // The first segment of a registered pattern counts as an API prefix; a name no route uses does
  // not.
  EXPECT_TRUE(r.isApiPrefix("items"));
  EXPECT_FALSE(r.isApiPrefix("delete-account"));
}

}  // namespace
}  // namespace vask::http
