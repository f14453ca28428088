/*
 * Keeps reports as files in one folder. store() writes an envelope under a temporary name, renames
 * it to the event id plus ".envelope", and trims the oldest ones beyond kMaxFiles. collect() first
 * turns crash records into stored envelopes, then reads back every envelope, oldest first.
 * Filesystem errors are passed through error codes, so an unreadable folder reads as empty rather
 * than throwing.
 */
#include "crash/report_spool.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "crash/crash_record.h"
#include "crash/failure_description.h"

namespace vask::crash {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEnvelopeSuffix = ".envelope";

bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> filesEndingIn(const fs::path& dir, std::string_view suffix) {
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec) || !endsWith(entry.path().filename().string(), suffix)) continue;
    found.emplace_back(entry.last_write_time(ec), entry.path());
  }
  // The pairs sort by write time and then by path, which puts the oldest first.
  std::sort(found.begin(), found.end());
  std::vector<fs::path> paths;
  for (auto& [time, path] : found) paths.push_back(std::move(path));
  return paths;
}

ReportEvent eventFromRecord(const CrashRecord& record) {
  char message[128];
  const std::size_t length = formatSignalMessage(message, sizeof message, record.signal);
  ReportEvent event;
  event.eventId = newEventId();
  // The event is dated by the record's own time, not by the time of collection.
  event.timestamp = static_cast<double>(record.time);
  event.level = "fatal";
  event.exception = ExceptionInfo{std::string(signalName(record.signal)), std::string(message, length), "signal", false};
  event.release = record.release;
  event.environment = record.environment;
  return event;
}

}  // namespace

bool ReportSpool::prepare() const {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (!fs::is_directory(dir_, ec)) return false;
  // Replacing the mode gives 0700; a failure to set it is not reported, because true only needs
  // the folder to exist.
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

fs::path ReportSpool::store(const std::string& eventId, const std::string& envelope) const {
  if (eventId.empty() || !prepare()) return {};
  const fs::path target = dir_ / (eventId + std::string(kEnvelopeSuffix));
  // The ".tmp" name does not end in the envelope suffix, so listing never picks up a half-written
  // file.
  const fs::path temporary = dir_ / (eventId + ".tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << envelope;
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(temporary, ec);
      return {};
    }
  }
  std::error_code ec;
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return {};
  }
  trim();
  return target;
}

void ReportSpool::remove(const fs::path& path) const {
  std::error_code ec;
  fs::remove(path, ec);
}

void ReportSpool::trim() const {
  auto envelopes = filesEndingIn(dir_, kEnvelopeSuffix);
  // With 52 envelopes the two oldest are removed, which leaves kMaxFiles.
  while (envelopes.size() > kMaxFiles) {
    remove(envelopes.front());
    envelopes.erase(envelopes.begin());
  }
}

std::vector<SpooledReport> ReportSpool::collect(const ReportScope& scope) const {
  for (const auto& path : filesEndingIn(dir_, kCrashRecordSuffix)) {
    const auto record = parseCrashRecord(readFile(path));
    if (record) {
      const ReportEvent event = eventFromRecord(*record);
      // A record that parses and is stored is removed below; one that cannot be parsed is removed
      // at once.
      if (store(event.eventId, buildEnvelope(event, scope, secondsNow())).empty()) continue;  // try again next start
    }
    remove(path);
  }
  std::vector<SpooledReport> reports;
  for (const auto& path : filesEndingIn(dir_, kEnvelopeSuffix)) {
    std::string text = readFile(path);
    // An envelope from which no event id can be read is deleted rather than returned.
    if (envelopeEventId(text).empty()) {
      remove(path);
      continue;
    }
    reports.push_back({path, std::move(text)});
  }
  return reports;
}

}  // namespace vask::crash
