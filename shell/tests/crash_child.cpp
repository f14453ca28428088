// A small program that fails on request, for the tests that watch the shell's fatal-failure path
// from outside: crash_child <mode> <project key> <spool folder> [count]
#include <signal.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "crash/fatal_hooks.h"
#include "crash/reporting_setup.h"

namespace {

// Deep enough to run off the end of any stack; the volatile buffer keeps every frame alive.
[[gnu::noinline]] int recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth < 0) return 0;  // never: the stack ends first
  return recurse(depth + 1) + frame[0];
}

[[gnu::noinline]] void failIn(const std::string& mode) {
  if (mode == "exception") throw std::runtime_error("the ledger is out of balance");
  if (mode == "non-text") throw 42;
  if (mode == "c-string") throw "a thrown C string";
  if (mode == "panic") vask::crash::panic("explicit failure");
  if (mode == "segv") {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  }
  if (mode == "abort") std::abort();
  if (mode == "stack-overflow") recurse(0);
  if (mode == "ill") __builtin_trap();
  if (mode == "fpe") {
    // Both operands opaque: the compiler must emit a real division (1 / x it turns into compares).
    volatile int numerator = 7, zero = 0;
    volatile int result = numerator / zero;
    (void)result;
  }
  if (mode == "bus") ::raise(SIGBUS);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string mode = argv[1];
  auto guard = vask::crash::startReporting(argv[2], argv[3]);
  vask::crash::installPanicHook();
  if (mode == "capture") {
    const int count = argc > 4 ? std::atoi(argv[4]) : 1;
    vask::crash::addBreadcrumb("test", "before the capture");
    for (int i = 0; i < count; ++i) vask::crash::captureMessage("captured before quitting " + std::to_string(i));
    return 0;  // the guard flushes on the way out
  }
  if (mode == "start") return 0;
  failIn(mode);
  return 3;
}
