/*
 * Builds the command tables for the two sign-in families. Each handler reads its arguments on the
 * dispatching thread and rejects at once on an interior NUL. Otherwise it passes the blocking
 * module call to runOnPool, which takes the returned string, parses it with parse_response and
 * settles the reply. is_supported skips the pool and answers on the calling thread.
 */
#include "signin/commands/sign_in_commands.h"

#include <exception>
#include <memory>
#include <optional>

#include "bridge/command_args.h"
#include "signin/commands/command_support.h"

namespace vask::signin {

namespace {

constexpr std::string_view kAppleNull = "Apple Sign-In FFI returned null";
constexpr std::string_view kWebAuthNull = "Web-auth FFI returned null";
// Byte limits passed to CommandArgs for each argument.
constexpr std::size_t kMaxUrlBytes = 64 * 1024;
constexpr std::size_t kMaxSchemeBytes = 256;
constexpr std::size_t kMaxNonceBytes = 4096;

template <class T>
void settle(const bridge::CommandReply& reply, const Outcome<T>& outcome) {
  // resolveOrdered receives ordered_json, so the page gets keys in the order toJson inserted them.
  if (outcome.ok()) reply.resolveOrdered(outcome.value->toJson());
  else reply.reject(outcome.error);
}

// An optional string argument where absent, null and "" all mean "none".
std::optional<std::string> nonEmpty(const bridge::CommandArgs& args, std::string_view key, std::size_t maxBytes) {
  auto value = args.optionalString(key, maxBytes);
  // An empty string is folded into "none", so the module receives a null pointer and never "".
  if (value && value->empty()) return std::nullopt;
  return value;
}

// The pointer borrows from `value` and is valid only while that optional lives.
const char* pointerOrNull(const std::optional<std::string>& value) { return value ? value->c_str() : nullptr; }

// `is_supported` of either family: the module answers at once, so it runs on the calling thread.
bridge::CommandHandler isSupportedCommand(char* (*isSupported)(), void (*freeString)(char*),
                                          std::string_view nullMessage) {
  return [=](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) {
    auto json = take_bridge_string(isSupported(), freeString, nullMessage);
    // A null module return rejects with the family's null message and skips parsing.
    if (!json.ok()) return reply.reject(json.error);
    settle(reply, parse_response<IsSupportedResult>(*json.value));
  };
}

// Runs `call` on the pool, turns what it returns into the command's result and settles the reply;
// an exception on the pool thread becomes "<panicPrefix><what>".
template <class Result, class Call>
void runOnPool(const BlockingRunner& runBlocking, bridge::CommandReply reply, std::string panicPrefix, Call call) {
  // The reply is copied into the task, so it can still be settled after the handler has returned.
  runBlocking([reply, panicPrefix = std::move(panicPrefix), call = std::move(call)]() mutable {
    try {
      Outcome<std::string> json = call();
      if (!json.ok()) {
        reply.reject(json.error);
        return;
      }
      settle(reply, parse_response<Result>(*json.value));
    } catch (const std::exception& e) {
      // Parse errors are already returned as outcomes by parse_response. This catch handles other
      // exceptions thrown on the pool thread, so the reply is still rejected.
      reply.reject(panicPrefix + e.what());
    } catch (...) {
      reply.reject(panicPrefix + "unknown failure");
    }
  });
}

}  // namespace

CommandList appleSignInCommands(AppleSignInModule module, BlockingRunner runBlocking) {
  auto signIn = [module, runBlocking](const nlohmann::json& raw, const bridge::CommandContext&,
                                      bridge::CommandReply reply) {
    const bridge::CommandArgs args(raw);
    std::optional<std::string> nonce = nonEmpty(args, "nonce", kMaxNonceBytes);
    if (nonce) {
      // The rejection happens before any pool work is queued, so the module is never called.
      if (auto error = interiorNulError(*nonce)) return reply.reject("CString error: " + *error);
    }
    // The nonce is captured by value, so the pointer built inside the task points into the task's
    // own copy.
    runOnPool<AppleSignInResult>(runBlocking, reply, "Apple Sign-In task panicked: ", [module, nonce] {
      return take_bridge_string(module.signIn(pointerOrNull(nonce)), module.freeString, kAppleNull);
    });
  };
  return {{"is_supported", isSupportedCommand(module.isSupported, module.freeString, kAppleNull)}, {"sign_in", signIn}};
}

CommandList webAuthCommands(WebAuthModule module, BlockingRunner runBlocking) {
  auto start = [module, runBlocking](const nlohmann::json& raw, const bridge::CommandContext&,
                                     bridge::CommandReply reply) {
    const bridge::CommandArgs args(raw);
    std::string authUrl = args.string("authUrl", kMaxUrlBytes);
    // The URL is checked before the scheme, so when both contain a NUL the URL error is the one
    // reported.
    if (auto error = interiorNulError(authUrl)) return reply.reject("CString error (url): " + *error);
    std::optional<std::string> scheme = nonEmpty(args, "callbackScheme", kMaxSchemeBytes);
    if (scheme) {
      if (auto error = interiorNulError(*scheme)) return reply.reject("CString error (scheme): " + *error);
    }
    runOnPool<WebAuthResult>(runBlocking, reply, "Web-auth task panicked: ", [module, authUrl, scheme] {
      return take_bridge_string(module.start(authUrl.c_str(), pointerOrNull(scheme)), module.freeString, kWebAuthNull);
    });
  };
  return {{"is_supported", isSupportedCommand(module.isSupported, module.freeString, kWebAuthNull)}, {"start", start}};
}

}  // namespace vask::signin
