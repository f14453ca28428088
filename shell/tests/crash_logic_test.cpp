#include <gtest/gtest.h>

#include <string>

#include "crash/crash_record.h"
#include "crash/envelope.h"
#include "crash/panic_line.h"
#include "crash/project_key.h"
#include "support/temp_dir.h"

using namespace vask::crash;

TEST(PanicLine, NamesTheLocationWhenKnownAndKeepsToOneLine) {
  struct Case {
    SourceLocation where;
    std::string message;
    std::string expected;
  } cases[] = {
      {{"shell/src/app/run.cpp", 42}, "the ledger is out of balance", "[vask-shell panic] at shell/src/app/run.cpp:42: the ledger is out of balance\n"},
      {{}, "fatal signal SIGSEGV (segmentation fault)", "[vask-shell panic] at <unknown>: fatal signal SIGSEGV (segmentation fault)\n"},
      {{}, std::string(kNonStringPayload), "[vask-shell panic] at <unknown>: <non-string panic payload>\n"},
      {{"a.cpp", 0}, "two\nlines\tand a\x7f" "bell", "[vask-shell panic] at a.cpp:0: two lines and a bell\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(panicLine(c.where, c.message), c.expected);
}

TEST(PanicLine, AFullBufferCutsTheMessageButKeepsTheLineEnd) {
  char buffer[32];
  const std::size_t n = formatPanicLine(buffer, sizeof buffer, {}, std::string(200, 'x'));
  ASSERT_EQ(n, sizeof buffer);
  EXPECT_EQ(std::string(buffer, n), "[vask-shell panic] at <unknown>\n");
}

TEST(ProjectKey, ParsesTheServiceFormsAndRefusesTheRestWithoutRepeatingTheKey) {
  struct Case {
    const char* text;
    const char* origin;  // null: refused
    const char* path;
  } cases[] = {
      {"https://0123456789abcdef0123456789ABCDEF@o4507.ingest.us.example.io/4507123456789", "https://o4507.ingest.us.example.io",
       "/api/4507123456789/envelope/"},
      {"https://0123456789abcdef0123456789abcdef@reports.example.com:8443/base/7", "https://reports.example.com:8443", "/base/api/7/envelope/"},
      {"https://0123456789abcdef0123456789abcdef@reports.example.com:443/7", "https://reports.example.com", "/api/7/envelope/"},
      {"http://0123456789abcdef0123456789abcdef@127.0.0.1:9000/42", "http://127.0.0.1:9000", "/api/42/envelope/"},
      {"http://0123456789abcdef0123456789abcdef@reports.example.com/42", nullptr, nullptr},   // plain http off loopback
      {"https://0123456789abcdef@reports.example.com/42", nullptr, nullptr},                   // short key
      {"https://0123456789abcdef0123456789abcdeg@reports.example.com/42", nullptr, nullptr},   // not hex
      {"https://0123456789abcdef0123456789abcdef:secret@reports.example.com/42", nullptr, nullptr},
      {"https://reports.example.com/42", nullptr, nullptr},
      {"https://0123456789abcdef0123456789abcdef@reports.example.com/project", nullptr, nullptr},
      {"https://0123456789abcdef0123456789abcdef@reports.example.com", nullptr, nullptr},
      {"https://0123456789abcdef0123456789abcdef@reports.example.com/42?x=1", nullptr, nullptr},
      {"ftp://0123456789abcdef0123456789abcdef@reports.example.com/42", nullptr, nullptr},
      {"not a key at all", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto key = parseProjectKey(c.text, &why);
    if (!c.origin) {
      EXPECT_FALSE(key) << c.text;
      EXPECT_FALSE(why.empty()) << c.text;
      EXPECT_EQ(why.find("0123456789abcdef"), std::string::npos) << why;
      continue;
    }
    ASSERT_TRUE(key) << c.text << ": " << why;
    EXPECT_EQ(key->origin(), c.origin);
    EXPECT_EQ(key->envelopePath(), c.path);
    EXPECT_EQ(key->publicKey, "0123456789abcdef0123456789abcdef");
  }
}

TEST(Envelope, CarriesTheScopeOnEveryEventAndALengthThatMatchesThePayload) {
  ReportScope scope{"vask-terminal@1.1.23", "production", "vask-desktop", {{"distribution_channel", "direct"}, {"layer", "native"}}};
  ReportEvent event;
  event.eventId = newEventId();
  event.timestamp = 1797461298.25;
  event.level = "fatal";
  event.exception = ExceptionInfo{"std::runtime_error", "bad \xff bytes", "terminate", false};
  event.breadcrumbs = {{1797461297.0, "updater", "checked", "info"}};

  const std::string envelope = buildEnvelope(event, scope, 1797461299.0);
  const auto first = envelope.find('\n');
  const auto second = envelope.find('\n', first + 1);
  const auto header = nlohmann::json::parse(envelope.substr(0, first));
  const auto item = nlohmann::json::parse(envelope.substr(first + 1, second - first - 1));
  const std::string payloadText = envelope.substr(second + 1, envelope.size() - second - 2);
  const auto payload = nlohmann::json::parse(payloadText);

  EXPECT_EQ(header["event_id"], event.eventId);
  EXPECT_EQ(envelopeEventId(envelope), event.eventId);
  EXPECT_EQ(item["type"], "event");
  EXPECT_EQ(item["length"], payloadText.size());
  EXPECT_EQ(payload["release"], "vask-terminal@1.1.23");
  EXPECT_EQ(payload["environment"], "production");
  EXPECT_EQ(payload["server_name"], "vask-desktop");
  EXPECT_EQ(payload["tags"]["distribution_channel"], "direct");
  EXPECT_EQ(payload["tags"]["layer"], "native");
  EXPECT_EQ(payload["timestamp"], "2026-12-16T22:48:18.250Z");
  EXPECT_EQ(payload["exception"]["values"][0]["type"], "std::runtime_error");
  EXPECT_EQ(payload["exception"]["values"][0]["mechanism"]["handled"], false);
  EXPECT_EQ(payload["breadcrumbs"]["values"][0]["message"], "checked");
  EXPECT_EQ(event.eventId.size(), 32u);
}

TEST(CrashRecord, ReadsBackWhatTheSignalHandlerWritesAndRefusesACutOffRecord) {
  vask::testing::TempDir dir("vask-crash-record");
  CrashRecordWriter writer;
  ASSERT_TRUE(writer.prepare(dir.path().string(), "vask-terminal@1.1.23", "production"));
  ASSERT_TRUE(writer.write(11, 4242, 1797461298));
  const auto text = vask::testing::readText(dir / "crash-4242-1797461298.crash");

  const auto record = parseCrashRecord(text);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->release, "vask-terminal@1.1.23");
  EXPECT_EQ(record->environment, "production");
  EXPECT_EQ(record->signal, 11);
  EXPECT_EQ(record->time, 1797461298);

  EXPECT_FALSE(parseCrashRecord(text.substr(0, text.size() - 3)));
  EXPECT_FALSE(parseCrashRecord("something else\n"));
  EXPECT_FALSE(writer.prepare(dir.path().string(), "two\nlines", "production"));
}
