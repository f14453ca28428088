/*
 * Turns failures into short type and message texts for reports. A thrown exception is rethrown to
 * learn its type and message, and a signal number is looked up in a small table of names and
 * meanings. formatSignalMessage() writes into a caller's buffer and allocates nothing.
 */
#include "crash/failure_description.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "crash/panic_line.h"

namespace vask::crash {

namespace {

std::string demangle(const char* name) {
  int status = 0;
  // The demangler returns a malloc'd string, so std::free releases it; on any failure the raw name
  // is returned.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

// The type of the exception in flight, as the runtime knows it (works for any thrown type).
std::string currentExceptionType() {
  // Called from within catch blocks, where it reports the dynamic type being handled, such as a
  // class derived from std::exception rather than std::exception itself.
  const std::type_info* type = abi::__cxa_current_exception_type();
  return type ? demangle(type->name()) : std::string("unknown");
}

struct SignalText {
  int signal;
  std::string_view name;
  std::string_view meaning;
};

constexpr SignalText kSignalTexts[] = {
    {SIGSEGV, "SIGSEGV", "segmentation fault"}, {SIGABRT, "SIGABRT", "abort"},
    {SIGBUS, "SIGBUS", "bus error"},            {SIGILL, "SIGILL", "illegal instruction"},
    {SIGFPE, "SIGFPE", "floating-point error"},
};

const SignalText* findSignal(int signal) noexcept {
  for (const auto& entry : kSignalTexts) {
    if (entry.signal == signal) return &entry;
  }
  return nullptr;
}

}  // namespace

FailureDescription describeException(std::exception_ptr error) {
  if (!error) return {"unknown", std::string(kNonStringPayload)};
  try {
    // Rethrowing is the way to inspect what an exception_ptr holds; each handler below matches one
    // kind of payload.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return {currentExceptionType(), e.what()};
  } catch (const char* text) {
    return {"const char*", text ? text : std::string(kNonStringPayload)};
  } catch (const std::string& text) {
    return {"std::string", text};
  } catch (std::string_view text) {
    return {"std::string_view", std::string(text)};
  } catch (...) {
    return {currentExceptionType(), std::string(kNonStringPayload)};
  }
}

std::string_view signalName(int signal) noexcept {
  const SignalText* entry = findSignal(signal);
  return entry ? entry->name : std::string_view("signal");
}

std::string_view signalMeaning(int signal) noexcept {
  const SignalText* entry = findSignal(signal);
  return entry ? entry->meaning : std::string_view();
}

std::size_t formatSignalMessage(char* buffer, std::size_t capacity, int signal) noexcept {
  std::size_t used = 0;
  auto put = [&](std::string_view text) {
    for (char c : text) {
      if (used < capacity) buffer[used++] = c;
    }
  };
  // Output is cut off silently at capacity and not terminated. SIGSEGV gives "fatal signal SIGSEGV
  // (segmentation fault)", and an unlisted signal gives "fatal signal signal" with no meaning.
  put("fatal signal ");
  put(signalName(signal));
  const std::string_view meaning = signalMeaning(signal);
  if (!meaning.empty()) {
    put(" (");
    put(meaning);
    put(")");
  }
  return used;
}

}  // namespace vask::crash
