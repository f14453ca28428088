/*
 * Registers the "event" family. listen and unlisten only check the name, emit sends the name and a
 * JSON payload to the page through the bridge, and emit_to does the same only when the target is
 * the main window. Every handler validates the name first, and a bad name throws before any reply.
 */
#include "app/event_commands.h"

#include <algorithm>
#include <stdexcept>

#include "bridge/bridge_object.h"
#include "config/app_identity.h"

namespace vask::app {

bool isValidEventName(std::string_view name) {
  // ASCII only: "vask:auth" passes, "a b" fails on the space, and a 129-character name fails on
  // its length.
  return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':' || c == '/';
  });
}

namespace {

std::string eventNameFrom(const nlohmann::json& args) {
  const auto it = args.find("event");
  // A missing, non-string or badly formed name all throw the same std::invalid_argument.
  if (it == args.end() || !it->is_string() || !isValidEventName(it->get_ref<const std::string&>())) {
    throw std::invalid_argument("invalid event name");
  }
  return it->get<std::string>();
}

}  // namespace

void registerEventCommands(ShellRuntime& runtime) {
  bridge::BridgeObject* target = &runtime.bridge;
  auto emitHandler = [target](const nlohmann::json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
    const std::string name = eventNameFrom(args);
    // With no payload, the page receives the JSON null.
    const auto payload = args.contains("payload") ? args["payload"] : nlohmann::json();
    target->emitToPage(QString::fromStdString(name),
                       QString::fromStdString(payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    reply.resolve(nullptr);
  };
  auto error = runtime.router.registerFamily(
      "event",
      {
          // Listeners live in the page; the shell only checks the name.
          {"listen", [](const nlohmann::json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
             eventNameFrom(args);
             reply.resolve(nullptr);
           }},
          {"unlisten", [](const nlohmann::json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
             eventNameFrom(args);
             reply.resolve(nullptr);
           }},
          {"emit", emitHandler},
          {"emit_to",
           [emitHandler](const nlohmann::json& args, const bridge::CommandContext& context, bridge::CommandReply reply) {
             const auto target = args.find("target");
             // The target may be the main window's label as a string or an object whose "label"
             // field holds that label; anything else, including a missing target, is rejected.
             const bool toMain = target != args.end() &&
                                 ((target->is_string() && *target == config::kMainWindowLabel) ||
                                  (target->is_object() && target->value("label", "") == config::kMainWindowLabel));
             if (!toMain) {
               reply.reject("unknown event target");
               return;
             }
             // emitHandler reads "event" and "payload" from the same arguments, so emit_to takes
             // the same fields as emit plus "target".
             emitHandler(args, context, reply);
           }},
      });
  if (error) throw std::runtime_error(*error);
}

}  // namespace vask::app
