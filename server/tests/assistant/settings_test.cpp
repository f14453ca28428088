// The assistant's configuration: defaults, limits, and a model endpoint that stays on this machine.
#include <gtest/gtest.h>

#include "assistant/settings.h"

namespace vask::assistant {
namespace {

TEST(SettingsTest, DefaultsAndAModelOnThisMachine) {
  const auto none = parseAssistantSettings(json());
  EXPECT_EQ(none.pieceDelayMs, 15);
  EXPECT_FALSE(none.model);
  const auto s = parseAssistantSettings(json::parse(R"({"pieceDelayMs": 0, "model": {
      "baseUrl": "http://127.0.0.1:11434/v1/", "model": "llama3.1", "apiKeyEnv": "VASK_MODEL_KEY"}})"));
  EXPECT_EQ(s.pieceDelayMs, 0);
  ASSERT_TRUE(s.model);
  EXPECT_EQ(s.model->baseUrl, "http://127.0.0.1:11434/v1");
  EXPECT_EQ(s.model->apiKeyEnv, "VASK_MODEL_KEY");
  const auto hosted = parseAssistantSettings(json::parse(R"({"model": {"baseUrl": "https://api.example.com/v1", "model": "m"}})"));
  EXPECT_EQ(hosted.model->baseUrl, "https://api.example.com/v1");
}

TEST(SettingsTest, RefusesWhatWouldBreakOrLeak) {
  const char* bad[] = {
      R"([])",
      R"({"pieceDelayMs": -1})",
      R"({"pieceDelay": 5})",
      R"({"model": {"model": "x"}})",
      R"({"model": {"baseUrl": "http://127.0.0.1:1/v1"}})",
      // A key written into the file would sit there in clear.
      R"({"model": {"baseUrl": "http://127.0.0.1:1/v1", "model": "x", "apiKey": "sk-123"}})",
      // Plain HTTP to another machine would carry the key and the questions unencrypted.
      R"({"model": {"baseUrl": "http://api.example.com/v1", "model": "x"}})",
      R"({"model": {"baseUrl": "ftp://127.0.0.1/v1", "model": "x"}})",
      R"({"model": {"baseUrl": "http://127.0.0.1:1/v1", "model": "x", "temperature": 3}})",
  };
  for (const char* text : bad) EXPECT_THROW(parseAssistantSettings(json::parse(text)), std::invalid_argument) << text;
}

}  // namespace
}  // namespace vask::assistant
