// Server-Sent Events framing and the channel's end-of-stream behaviour.
#include <gtest/gtest.h>

#include "http/sse.h"

namespace vask::http {
namespace {

// Tests sseDataFrame and sseComment framing, and SseChannel, which writes through a callback that
// returns false once the client is gone. The channel takes an optional frame limit as its second
// constructor argument, and the tests check what send, comment, open, cut, framesSent and
// sendError report in each case.
TEST(SseFramingTest, ADataFrameIsOneLineEndedByABlankLine) {
  const std::string frame = sseDataFrame({{"type", "text"}, {"content", "line one\nline two\r\n"}});
  EXPECT_EQ(frame.rfind("data: ", 0), 0u);
  EXPECT_EQ(frame.substr(frame.size() - 2), "\n\n");
  // The payload's own newlines must be JSON-escaped, so the only line feeds are the two that end
  // the frame.
  EXPECT_EQ(frame.find('\n'), frame.size() - 2) << "no line feed inside the frame";
  EXPECT_EQ(frame.find('\r'), std::string::npos) << "LF only";
  // The escaped content parses back intact, CR included.
  EXPECT_EQ(json::parse(frame.substr(6)).at("content"), "line one\nline two\r\n");
}

TEST(SseFramingTest, InvalidUtf8InAPayloadIsReplacedNotThrown) {
  const std::string frame = sseDataFrame({{"content", std::string("bad \xff byte")}});
  // Those three bytes are the UTF-8 encoding of U+FFFD, the replacement character.
  EXPECT_NE(frame.find("\xef\xbf\xbd"), std::string::npos);
}

TEST(SseFramingTest, CommentsCannotBreakTheFraming) {
  EXPECT_EQ(sseComment("keep-alive"), ": keep-alive\n\n");
  EXPECT_EQ(sseComment("a\nb\rc"), ": a b c\n\n");
}

TEST(SseChannelTest, StopsProducingOnceTheClientIsGone) {
  std::string written;
  int writes = 0;
  SseChannel ch([&](const std::string& bytes) {
    if (++writes > 2) return false;  // the third write finds the socket closed
    written += bytes;
    return true;
  });
  EXPECT_TRUE(ch.send({{"n", 1}}));
  EXPECT_TRUE(ch.comment());
  EXPECT_FALSE(ch.send({{"n", 2}}));
  // Once a write has failed, open() reports the channel as closed.
  EXPECT_FALSE(ch.open());
  EXPECT_FALSE(ch.send({{"n", 3}}));
  EXPECT_EQ(writes, 3) << "nothing is written after the failure";
  EXPECT_EQ(written, "data: {\"n\":1}\n\n: keep-alive\n\n");
  // cut() is false here because the client going away is not an injected cut.
  EXPECT_FALSE(ch.cut());
}

TEST(SseChannelTest, AnInjectedCutEndsTheStreamAfterNFrames) {
  std::string written;
  // The second argument limits the stream to two frames.
  SseChannel ch([&](const std::string& bytes) { written += bytes; return true; }, 2);
  EXPECT_TRUE(ch.send({{"n", 1}}));
  EXPECT_TRUE(ch.send({{"n", 2}}));
  EXPECT_FALSE(ch.send({{"n", 3}}));
  // cut() is true only for the ending caused by the frame limit.
  EXPECT_TRUE(ch.cut());
  EXPECT_EQ(ch.framesSent(), 2);
  EXPECT_EQ(written, "data: {\"n\":1}\n\ndata: {\"n\":2}\n\n");
}

TEST(SseChannelTest, ErrorFramesCarryMessageAndCode) {
  std::string written;
  SseChannel ch([&](const std::string& bytes) { written += bytes; return true; });
  ch.sendError("Quota reached", "quota_exceeded");
  // substr(6) skips the "data: " prefix.
  const json frame = json::parse(written.substr(6));
  EXPECT_EQ(frame["type"], "error");
  EXPECT_EQ(frame["message"], "Quota reached");
  EXPECT_EQ(frame["code"], "quota_exceeded");
}

}  // namespace
}  // namespace vask::http
