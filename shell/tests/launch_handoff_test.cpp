/*
 * Checks the launch handoff and deep-link selection. encodeHandoff frames the arguments and
 * working directory behind a 4-byte length. HandoffReader rebuilds the frame from pieces of any
 * size and ends Complete or Invalid, with an error text. Arguments that would push the frame over
 * its limit are dropped and counted. selectDeepLinks keeps vask URLs in order, caps how many and
 * how long they may be, and counts the ones it refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deeplink/deep_link_urls.h"
#include "instance/handoff_message.h"

using namespace vask;

TEST(Handoff, ArgumentsAndDirectoryCrossIntactInAnyChunking) {
  // The arguments include an empty string, UTF-8 bytes, embedded quotes and percent-escapes, all
  // of which must come back byte for byte.
  instance::Handoff sent{{"--flag", "vask://auth-callback?accessToken=a&user=%7B%7D", "", "caf\xc3\xa9", "with \"quotes\""},
                         "/home/user/some dir"};
  const std::string frame = instance::encodeHandoff(sent);
  // A chunk size of 1 splits even the 4-byte length prefix. Using the whole frame size delivers it
  // in a single feed.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{7}, frame.size()}) {
    instance::HandoffReader reader;
    for (std::size_t i = 0; i < frame.size(); i += chunk) reader.feed(std::string_view(frame).substr(i, chunk));
    ASSERT_EQ(reader.state(), instance::HandoffReader::State::Complete) << chunk << ": " << reader.error();
    EXPECT_EQ(reader.handoff().args, sent.args);
    EXPECT_EQ(reader.handoff().cwd, sent.cwd);
  }
}

TEST(Handoff, ThousandsOfArgumentsFitWhileAnImpossibleListIsCut) {
  instance::Handoff many;
  for (int i = 0; i < 5000; ++i) many.args.push_back("argument-" + std::to_string(i));
  // The dropped count starts at 99, so the assertion proves the encoder wrote 0 and did not just
  // leave the value alone.
  std::size_t dropped = 99;
  instance::HandoffReader reader;
  reader.feed(instance::encodeHandoff(many, &dropped));
  EXPECT_EQ(dropped, 0u);
  ASSERT_EQ(reader.state(), instance::HandoffReader::State::Complete);
  EXPECT_EQ(reader.handoff().args.size(), 5000u);

  instance::Handoff huge;
  huge.args.assign(40, std::string(512 * 1024, '\x01'));  // each byte becomes a 6-byte escape
  // Each argument escapes to 512 × 1024 × 6 bytes, 3 MiB, so forty of them far exceed what a frame
  // may hold.
  const std::string frame = instance::encodeHandoff(huge, &dropped);
  EXPECT_GT(dropped, 0u);
  // The 4 allows for the length prefix in front of the limited body.
  EXPECT_LE(frame.size(), instance::kMaxHandoffBytes + 4);
  instance::HandoffReader cut;
  cut.feed(frame);
  ASSERT_EQ(cut.state(), instance::HandoffReader::State::Complete);
  // Whole arguments are dropped, so the reader sees exactly the 40 minus the dropped ones.
  EXPECT_EQ(cut.handoff().args.size(), 40 - dropped);
}

TEST(Handoff, MalformedFramesAreRefusedWithAReason) {
  // Builds a 4-byte big-endian length prefix before the body. A 28-byte body, for example, gets
  // the bytes 0, 0, 0, 28.
  auto framed = [](const std::string& body) {
    const auto n = static_cast<unsigned>(body.size());
    return std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)} + body;
  };
  // The cases are: an oversized declared length, a body that is not JSON, a non-string argument, a
  // missing cwd, version 2, a non-number version, a numeric cwd, a nested array instead of an
  // object, and bytes left over after a complete frame.
  const std::string cases[] = {
      std::string("\xff\xff\xff\xff", 4),
      framed("not json"),
      framed("{\"v\":1,\"args\":[1],\"cwd\":\"/\"}"),
      framed("{\"v\":1,\"args\":[]}"),
      framed("{\"v\":2,\"args\":[],\"cwd\":\"/\"}"),
      framed("{\"v\":{},\"args\":[],\"cwd\":\"/\"}"),
      framed("{\"v\":1,\"args\":[],\"cwd\":7}"),
      framed("[[[[[[[[[[]]]]]]]]]]"),
      framed("{\"v\":1,\"args\":[],\"cwd\":\"/\"}") + "extra",
  };
  for (const auto& bytes : cases) {
    instance::HandoffReader reader;
    reader.feed(bytes);
    EXPECT_EQ(reader.state(), instance::HandoffReader::State::Invalid);
    EXPECT_FALSE(reader.error().empty());
  }
}

TEST(DeepLinkSelection, KeepsVaskUrlsInOrderAndCountsRefusals) {
  const std::vector<std::string> args = {
      "/usr/bin/vask-terminal", "--no-sandbox",       "vask://auth-callback?x=1",   "https://example.com",
      "VASK://attribution?token=t", "vaskx://no",      "vask://brokerage\n/callback", "vask:",
      "vask://brokerage/callback#status=ok",
  };
  const auto selection = deeplink::selectDeepLinks(args);
  EXPECT_EQ(selection.urls, (std::vector<std::string>{"vask://auth-callback?x=1", "VASK://attribution?token=t",
                                                      "vask://brokerage/callback#status=ok"}));
  EXPECT_EQ(selection.refused, 1u);

  // The list is cut at kMaxUrlsPerDelivery. The five URLs past the cap and the over-long one after
  // them make the 6 refusals.
  std::vector<std::string> flood(deeplink::kMaxUrlsPerDelivery + 5, "vask://attribution?token=t");
  flood.push_back("vask://" + std::string(deeplink::kMaxUrlLength, 'a'));
  const auto capped = deeplink::selectDeepLinks(flood);
  EXPECT_EQ(capped.urls.size(), deeplink::kMaxUrlsPerDelivery);
  EXPECT_EQ(capped.refused, 6u);
}
