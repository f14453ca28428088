/*
 * Holds the handlers registered per command family and runs each page call through a fixed
 * sequence of checks: window label, caller origin, argument size, nesting depth, JSON parse,
 * handler lookup and grant. The first failing step rejects the reply with one message and stops. A
 * call that passes every check reaches its handler, and any exception the handler throws also
 * becomes a rejection.
 */
#include "bridge/command_router.h"

#include <algorithm>
#include <exception>

#include "bridge/json_depth.h"
#include "config/app_identity.h"

namespace vask::bridge {

namespace {

// Above the largest request body the HTTP client accepts, written as JSON numbers.
constexpr std::size_t kMaxArgumentBytes = 80 * 1024 * 1024;

// Names are 1 to 64 characters of lowercase letters, digits, '_' or '-'. So "deep-link" passes
// while "Store" or "a|b" fail, which keeps '|' out of both halves of a full name.
bool validName(std::string_view name) {
  return !name.empty() && name.size() <= 64 &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
         });
}

// Cuts page-supplied text to 128 bytes and replaces control characters with '?' before it goes
// into an error message.
std::string printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 128)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out;
}

}  // namespace

std::optional<std::string> CommandRouter::registerFamily(std::string_view family,
                                                         std::vector<std::pair<std::string, CommandHandler>> commands) {
  if (!validName(family)) return "invalid command family name \"" + printable(family) + "\"";
  if (std::find(families_.begin(), families_.end(), family) != families_.end()) {
    return "command family \"" + std::string(family) + "\" is already registered";
  }
  // Handlers collect in a separate map and are merged only after every name checks out, so a
  // family that fails adds no handlers.
  std::map<std::string, CommandHandler, std::less<>> added;
  for (auto& [name, handler] : commands) {
    if (!validName(name) || !handler) return "invalid command \"" + printable(name) + "\" in family \"" + std::string(family) + "\"";
    added.emplace("plugin:" + std::string(family) + "|" + name, std::move(handler));
  }
  // merge leaves a key that already exists in handlers_ behind in `added`, so an existing handler
  // is never replaced.
  handlers_.merge(added);
  families_.emplace_back(family);
  return std::nullopt;
}

void CommandRouter::dispatch(std::string_view windowLabel, std::string_view origin, std::string_view command,
                             std::string_view argsJson, CommandReply reply) const {
  if (windowLabel != config::kMainWindowLabel) {
    reply.reject("unknown window label \"" + printable(windowLabel) + "\"");
    return;
  }
  if (origin != config::kAppOrigin) {
    reply.reject("command " + printable(command) + " not allowed from \"" + printable(origin) + "\"");
    return;
  }
  nlohmann::json args;
  if (argsJson.size() > kMaxArgumentBytes) {
    reply.reject("invalid arguments for " + printable(command) + ": larger than " + std::to_string(kMaxArgumentBytes) + " bytes");
    return;
  }
  // Copying or writing out a value recurses per level: deeper text could overflow the stack.
  if (jsonNestsDeeperThan(argsJson)) {
    reply.reject("invalid arguments for " + printable(command) + ": nested more than " + std::to_string(kMaxJsonDepth) +
                 " levels deep");
    return;
  }
  // Empty text and a literal null both mean no arguments, and each becomes an empty object.
  if (argsJson.empty()) {
    args = nlohmann::json::object();
  } else {
    args = nlohmann::json::parse(argsJson, nullptr, false);
    if (args.is_discarded()) {
      reply.reject("invalid arguments for " + printable(command) + ": not valid JSON");
      return;
    }
    if (args.is_null()) args = nlohmann::json::object();
    if (!args.is_object()) {
      reply.reject("invalid arguments for " + printable(command) + ": expected an object");
      return;
    }
  }
  // The handler lookup runs before the grant check, so an unregistered command answers "not found"
  // even when it is granted, as the grant table expects for families this build lacks.
  const auto found = handlers_.find(command);
  if (found == handlers_.end()) {
    reply.reject("command " + printable(command) + " not found");
    return;
  }
  if (!grant_.allows(windowLabel, command)) {
    reply.reject("command " + printable(command) + " not allowed on window \"" + std::string(windowLabel) + "\"");
    return;
  }
  // The handler gets the reply by value and may settle it later. If a handler throws after it has
  // already settled, the reply ignores the rejection.
  try {
    found->second(args, CommandContext{std::string(windowLabel), std::string(command)}, reply);
  } catch (const std::exception& e) {
    reply.reject(std::string(command) + ": " + e.what());
  } catch (...) {
    reply.reject(std::string(command) + ": unexpected failure");
  }
}

}  // namespace vask::bridge
