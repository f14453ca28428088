// The fatal-failure path seen from outside: a child process fails on request; its standard error
// and the reports that reach a local ingest server are checked.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/ingest_server.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

using vask::testing::IngestServer;
using vask::testing::ProcessResult;
using vask::testing::runProcess;
using vask::testing::TempDir;

namespace fs = std::filesystem;

namespace {

// Runs the crash-child executable named by VASK_CRASH_CHILD with the mode, project key and spool
// directory as its arguments. An extra argument is appended only when it is non-empty, so an empty
// string can never be passed as the fourth argument.
ProcessResult child(const std::string& mode, const std::string& key, const fs::path& spool, const std::string& extra = "") {
  std::vector<std::string> argv = {VASK_CRASH_CHILD, mode, key, spool.string()};
  if (!extra.empty()) argv.push_back(extra);
  return runProcess(argv);
}

// Counts matches that may overlap, because each search resumes one character past the last hit.
// For example, countOf("aaa", "aa") finds offsets 0 and 1 and returns 2. An empty part matches at
// every offset from 0 to text.size(), so it counts text.size() + 1.
std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Counts the entries directly in dir whose last extension, dot included, equals the given one, so
// "x.crash.envelope" counts as ".envelope". Subdirectories are not searched. Because the
// error_code overload is used, a directory that cannot be opened yields 0 instead of throwing.
std::size_t filesIn(const fs::path& dir, const std::string& extension) {
  std::size_t n = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) n += entry.path().extension() == extension ? 1 : 0;
  return n;
}

// Checks the release, environment, server name and the two tags shared by every report. The
// uncaught-exception path, the signal path and the capture path all use it.
void expectScope(const nlohmann::json& event) {
  EXPECT_EQ(event["release"], "vask-terminal@1.1.23");
  EXPECT_EQ(event["environment"], "production");
  EXPECT_EQ(event["server_name"], "vask-desktop");
  EXPECT_EQ(event["tags"]["distribution_channel"], "direct");
  EXPECT_EQ(event["tags"]["layer"], "native");
}

}  // namespace

// Each mode must end the child by its own signal and leave exactly one whole panic line on
// standard error.
TEST(FatalFailure, PrintsOnePanicLineAndDiesOfTheFailure) {
  // For each failure mode this holds the expected panic line and the signal the child must die of.
  // An uncaught exception of any kind still ends in SIGABRT.
  struct Case {
    const char* mode;
    const char* line;  // regular expression for the whole panic line
    int signal;
  } cases[] = {
      {"exception", R"(\[vask-shell panic\] at <unknown>: the ledger is out of balance)", SIGABRT},
      {"non-text", R"(\[vask-shell panic\] at <unknown>: <non-string panic payload>)", SIGABRT},
      {"c-string", R"(\[vask-shell panic\] at <unknown>: a thrown C string)", SIGABRT},
      {"panic", R"(\[vask-shell panic\] at .*crash_child\.cpp:\d+: explicit failure)", SIGABRT},
      {"segv", R"(\[vask-shell panic\] at <unknown>: fatal signal SIGSEGV \(segmentation fault\))", SIGSEGV},
      {"stack-overflow", R"(\[vask-shell panic\] at <unknown>: fatal signal SIGSEGV \(segmentation fault\))", SIGSEGV},
      {"abort", R"(\[vask-shell panic\] at <unknown>: fatal signal SIGABRT \(abort\))", SIGABRT},
      {"bus", R"(\[vask-shell panic\] at <unknown>: fatal signal SIGBUS \(bus error\))", SIGBUS},
      {"ill", R"(\[vask-shell panic\] at <unknown>: fatal signal SIGILL \(illegal instruction\))", SIGILL},
      {"fpe", R"(\[vask-shell panic\] at <unknown>: fatal signal SIGFPE \(floating-point error\))", SIGFPE},
  };
  // One ingest server serves every case. Each case gets a fresh spool directory, so files left by
  // one mode cannot be counted in the next.
  IngestServer ingest;
  for (const auto& c : cases) {
    TempDir spool("vask-spool");
    const ProcessResult result = child(c.mode, ingest.projectKey(), spool.path());
    EXPECT_EQ(result.signal, c.signal) << c.mode << "\n" << result.err;
    // The pattern is wrapped so that it must match a whole line: start of text or a newline before
    // it, and a newline after it. Text glued in front of the panic tag therefore fails. Only the
    // "panic" mode lets the location vary, as any path ending in crash_child.cpp plus a line
    // number.
    EXPECT_TRUE(std::regex_search(result.err, std::regex("(^|\n)" + std::string(c.line) + "\n"))) << c.mode << "\n" << result.err;
    // The abort that ends an uncaught exception is the same failure, not a second one.
    EXPECT_EQ(countOf(result.err, "[vask-shell panic]"), 1u) << c.mode << "\n" << result.err;
  }
}

TEST(FatalFailure, AnUncaughtExceptionIsReportedBeforeTheProcessEnds) {
  IngestServer ingest;
  TempDir spool("vask-spool");
  const ProcessResult result = child("exception", ingest.projectKey(), spool.path());
  // If the child did not die of SIGABRT, the report checks that follow have no meaning, so the
  // test stops here.
  ASSERT_EQ(result.signal, SIGABRT) << result.err;

  // The reports are read at once, with no wait. This only passes if the exception report reached
  // the server before the child process ended.
  const auto reports = ingest.reports();
  ASSERT_EQ(reports.size(), 1u);
  const auto& event = reports[0].event;
  expectScope(event);
  EXPECT_EQ(event["level"], "fatal");
  // For a C++ exception, the first exception value carries the exception's type name and its
  // what() text.
  EXPECT_EQ(event["exception"]["values"][0]["type"], "std::runtime_error");
  EXPECT_EQ(event["exception"]["values"][0]["value"], "the ledger is out of balance");
  EXPECT_EQ(reports[0].path, "/api/42/envelope/");
  // The auth header must name the ingest server's public key in its sentry_key field.
  EXPECT_NE(reports[0].auth.find(std::string("sentry_key=") + IngestServer::kPublicKey), std::string::npos);
  EXPECT_EQ(filesIn(spool.path(), ".envelope"), 0u);  // delivered, so nothing waits
}

TEST(FatalFailure, ASignalCrashIsSpooledAndSentAtTheNextStart) {
  IngestServer ingest;
  TempDir spool("vask-spool");
  const ProcessResult crashed = child("segv", ingest.projectKey(), spool.path());
  ASSERT_EQ(crashed.signal, SIGSEGV) << crashed.err;
  // Only one spooled file may exist: the signal path writes a .crash file instead of posting.
  EXPECT_TRUE(ingest.reports().empty());  // a signal handler sends nothing
  EXPECT_EQ(filesIn(spool.path(), ".crash"), 1u);

  // Next start with the ingest unreachable: the report stays.
  const std::string unreachable = "http://0123456789abcdef0123456789abcdef@127.0.0.1:1/42";
  // A delivery that fails must not fail the start, so the child still exits 0.
  ASSERT_EQ(child("start", unreachable, spool.path()).exitCode, 0);
  // The sum of both extensions is checked because the failed attempt may leave the report as its
  // .crash file or as an .envelope. Either way, exactly one must remain.
  EXPECT_EQ(filesIn(spool.path(), ".crash") + filesIn(spool.path(), ".envelope"), 1u);

  ASSERT_EQ(child("start", ingest.projectKey(), spool.path()).exitCode, 0);
  // The test waits for the report instead of reading the list at once, as the crash test above
  // does.
  const auto reports = ingest.waitFor(1);
  ASSERT_EQ(reports.size(), 1u);
  const auto& event = reports[0].event;
  expectScope(event);
  EXPECT_EQ(event["level"], "fatal");
  // A signal crash reports the signal name as its type and "signal" as its mechanism. This tells
  // it apart from the exception report above.
  EXPECT_EQ(event["exception"]["values"][0]["type"], "SIGSEGV");
  EXPECT_EQ(event["exception"]["values"][0]["mechanism"]["type"], "signal");
  // After a successful delivery, neither form of the report is left in the spool.
  EXPECT_EQ(filesIn(spool.path(), ".crash") + filesIn(spool.path(), ".envelope"), 0u);
}

TEST(Reporting, QuittingNormallyDeliversTheReportsCapturedJustBefore) {
  IngestServer ingest;
  TempDir spool("vask-spool");
  // The extra argument asks the capture mode for five reports, which the assertions below expect.
  const ProcessResult result = child("capture", ingest.projectKey(), spool.path(), "5");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto reports = ingest.reports();  // all there once the process has ended
  ASSERT_EQ(reports.size(), 5u);
  for (const auto& report : reports) {
    expectScope(report.event);
    // The first breadcrumb of each report must be the one recorded before the captures.
    EXPECT_EQ(report.event["breadcrumbs"]["values"][0]["message"], "before the capture");
  }
  EXPECT_EQ(filesIn(spool.path(), ".envelope"), 0u);
}

TEST(Reporting, AnEmptyKeyTurnsReportingOffWithOneWarningAndABadKeyStopsTheStart) {
  TempDir spool("vask-spool");
  const ProcessResult off = child("capture", "", spool.path());
  EXPECT_EQ(off.exitCode, 0);
  // The warning must appear exactly once, not once per capture.
  EXPECT_EQ(countOf(off.err, "crash reporting is off"), 1u) << off.err;
  EXPECT_EQ(filesIn(spool.path(), ".envelope"), 0u);

  const std::string badKey = "https://0123456789abcdef0123456789abcdef@reports.example.com/not-a-project";
  const ProcessResult bad = child("start", badKey, spool.path());
  // A malformed key is fatal to the start: exit code 1, unlike the empty key, which still exits 0.
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("project key of this build is not valid"), std::string::npos) << bad.err;
  // The test searches for a leading part of the key's user field to show that no part of the key
  // was echoed to standard error.
  EXPECT_EQ(bad.err.find("0123456789abcdef"), std::string::npos) << "the key must never be printed";
}
