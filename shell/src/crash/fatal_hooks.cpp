/*
 * Installs two layers of std::terminate and fatal-signal handlers that share two once-flags. The
 * shell layer prints the panic line and the reporting layer records the failure; each then hands
 * over to what was installed before it, so calling installPanicHook after installReportingHandlers
 * puts printing in front of recording. The client and record writer are reached through atomic
 * pointers that uninstallReporting clears, which leaves the handlers in place but silent. When the
 * terminate path ends in abort(), the resulting SIGABRT finds both flags already set, so both
 * signal handlers only chain on to the default action.
 */
#include "crash/fatal_hooks.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "crash/crash_record.h"
#include "crash/failure_description.h"
#include "crash/panic_line.h"
#include "crash/reporting_client.h"

namespace vask::crash {

namespace {

// Whoever gets there first prints / records; the abort() that ends the terminate path raises
// SIGABRT, which must not print or record the same failure again.
std::atomic<bool> gLinePrinted{false};
// exchange(true) returns the old value, so only the first caller of each flag acts; neither flag
// is ever reset.
std::atomic<bool> gRecorded{false};

std::atomic<ReportingClient*> gClient{nullptr};
std::atomic<const CrashRecordWriter*> gRecords{nullptr};

std::terminate_handler gBeforeReporting = nullptr;
std::terminate_handler gBeforeShell = nullptr;

// Indexed by signal number; the handlers read only slots 1 to 64.
constexpr int kSignalSlots = 65;
struct sigaction gBeforeReportingSignal[kSignalSlots];
struct sigaction gBeforeShellSignal[kSignalSlots];

// A fault from a blown stack needs a stack of its own to run the handler on.
alignas(16) char gAlternateStack[64 * 1024];

// Calls write() directly and retries short writes; it stops quietly on an error or a zero-byte
// write.
void writeStderr(const char* text, std::size_t length) noexcept {
  while (length > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

void printPanicLine(SourceLocation where, std::string_view message) noexcept {
  char line[2048];
  writeStderr(line, formatPanicLine(line, sizeof line, where, message));
}

FailureDescription describeTermination() {
  const std::exception_ptr error = std::current_exception();
  if (!error) return {"std::terminate", "std::terminate called without an active exception"};
  return describeException(error);
}

// Runs the previous terminate handler, then aborts in case it returned or there was none.
[[noreturn]] void handOver(std::terminate_handler before) {
  if (before) before();
  std::abort();
}

// The action installed before ours, or the system default (a fatal signal is never ignored).
void chain(const struct sigaction& before, int signal, siginfo_t* info, void* context) noexcept {
  // A previous SA_SIGINFO action gets the full siginfo and a plain handler gets just the number;
  // SIG_DFL, SIG_IGN or an empty action fall through to the default.
  if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
    before.sa_sigaction(signal, info, context);
    return;
  }
  if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
    return;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // Blocked while this handler runs: delivered, with the default action, as soon as it returns.
  ::raise(signal);
}

void reportingTerminate() {
  if (!gRecorded.exchange(true)) {
    if (ReportingClient* client = gClient.load()) {
      const FailureDescription failure = describeTermination();
      client->captureFatal(ExceptionInfo{failure.type, failure.message, "terminate", false});
    }
  }
  handOver(gBeforeReporting);
}

void reportingSignal(int signal, siginfo_t* info, void* context) {
  if (!gRecorded.exchange(true)) {
    // The signal path only writes a crash record, stamped with pid and time; it does not go
    // through the client.
    if (const CrashRecordWriter* records = gRecords.load()) records->write(signal, static_cast<long>(::getpid()), static_cast<long>(::time(nullptr)));
  }
  if (signal > 0 && signal < kSignalSlots) chain(gBeforeReportingSignal[signal], signal, info, context);
}

void shellTerminate() {
  if (!gLinePrinted.exchange(true)) {
    const FailureDescription failure = describeTermination();
    printPanicLine({}, failure.message);
  }
  handOver(gBeforeShell);
}

void shellSignal(int signal, siginfo_t* info, void* context) {
  if (!gLinePrinted.exchange(true)) {
    char message[128];
    const std::size_t length = formatSignalMessage(message, sizeof message, signal);
    printPanicLine({}, std::string_view(message, length));
  }
  if (signal > 0 && signal < kSignalSlots) chain(gBeforeShellSignal[signal], signal, info, context);
}

void ensureAlternateStack() {
  stack_t current{};
  // An alternate stack that other code has already enabled is kept.
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t stack{};
  stack.ss_sp = gAlternateStack;
  stack.ss_size = sizeof gAlternateStack;
  ::sigaltstack(&stack, nullptr);
}

void installSignalHandler(void (*handler)(int, siginfo_t*, void*), struct sigaction* before) {
  ensureAlternateStack();
  for (int signal : kFatalSignals) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    // SA_ONSTACK runs the handler on the alternate stack; the previous action is saved in
    // before[signal] for chain().
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &before[signal]);
  }
}

}  // namespace

void installReportingHandlers(ReportingClient& client, const CrashRecordWriter& records) {
  gClient.store(&client);
  // A writer that is not ready is stored as null, so the signal path records nothing.
  gRecords.store(records.ready() ? &records : nullptr);
  gBeforeReporting = std::set_terminate(reportingTerminate);
  installSignalHandler(reportingSignal, gBeforeReportingSignal);
}

void uninstallReporting() {
  gClient.store(nullptr);
  gRecords.store(nullptr);
}

void installPanicHook() {
  gBeforeShell = std::set_terminate(shellTerminate);
  installSignalHandler(shellSignal, gBeforeShellSignal);
}

void panic(std::string_view message, std::source_location where) {
  // Unlike the terminate and signal paths, a panic knows its source file and line.
  if (!gLinePrinted.exchange(true)) printPanicLine({where.file_name(), static_cast<unsigned>(where.line())}, message);
  if (!gRecorded.exchange(true)) {
    if (ReportingClient* client = gClient.load()) client->captureFatal(ExceptionInfo{"panic", std::string(message), "panic", false});
  }
  // abort() raises SIGABRT; both flags are already set, so the signal handlers only chain on to
  // the default action.
  std::abort();
}

}  // namespace vask::crash
