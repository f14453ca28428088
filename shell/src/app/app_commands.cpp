/*
 * Registers the "app", "resources" and "process" command families on the runtime's router, each
 * handler answering through its CommandReply. A registration error becomes a std::runtime_error
 * through check. "app" answers fixed values and hands out listener ids, "resources" closes handles
 * in the runtime's resource table, and "process" sets the restart flag or the exit code and then
 * ends the event loop on a later turn.
 */
#include "app/app_commands.h"

#include <QCoreApplication>
#include <QTimer>
#include <stdexcept>

#include "bridge/command_args.h"
#include "config/app_identity.h"

namespace vask::app {

namespace {

using bridge::CommandArgs;
using bridge::CommandContext;
using bridge::CommandReply;
using nlohmann::json;

// The json is captured by value when the handler is built, so every call resolves the same value.
bridge::CommandHandler constant(json value) {
  return [value](const json&, const CommandContext&, CommandReply reply) { reply.resolve(value); };
}

void check(const std::optional<std::string>& error) {
  if (error) throw std::runtime_error(*error);
}

}  // namespace

void registerAppCommands(ShellRuntime& runtime) {
  // The counter sits behind a shared pointer so that every copy of the register_listener handler
  // counts on from the same value: the first call resolves 1, the next 2.
  auto listenerId = std::make_shared<std::int64_t>(1);
#if defined(Q_OS_MACOS)
  const json bundleType = "app";
#else
  const json bundleType = nullptr;  // run from a build folder, not from an installed package
#endif
  check(runtime.router.registerFamily(
      "app", {
                 {"name", constant(std::string(config::kProductName))},
                 {"version", constant(std::string(config::kVersion))},
                 {"identifier", constant(std::string(config::kBundleIdentifier))},
                 {"bundle_type", constant(bundleType)},
                 {"framework_version", constant(std::string("Qt ") + qVersion())},
                 {"register_listener",
                  [listenerId](const json& args, const CommandContext&, CommandReply reply) {
                    // The event name is read only to check the arguments; its value is discarded
                    // and nothing is recorded, just as remove_listener resolves without removing
                    // anything.
                    CommandArgs(args).string("event", 128);
                    reply.resolve((*listenerId)++);
                  }},
                 {"remove_listener",
                  [](const json& args, const CommandContext&, CommandReply reply) {
                    const CommandArgs a(args);
                    a.string("event", 128);
                    a.integer("id", 0, INT32_MAX);
                    reply.resolve(nullptr);
                  }},
             }));
}

void registerResourceCommands(ShellRuntime& runtime) {
  // Handlers hold a plain pointer, so the runtime must outlive every call the router makes to
  // them.
  ShellRuntime* rt = &runtime;
  check(runtime.router.registerFamily(
      "resources", {{"close", [rt](const json& args, const CommandContext&, CommandReply reply) {
                       rt->resources.close(CommandArgs(args).rid());
                       reply.resolve(nullptr);
                     }}}));
}

void registerProcessCommands(ShellRuntime& runtime) {
  ShellRuntime* rt = &runtime;
  check(runtime.router.registerFamily(
      "process",
      {
          // The event loop ends first (stores flush, the single-instance lock is released);
          // the start routine then launches the new process.
          {"restart",
           [rt](const json&, const CommandContext&, CommandReply reply) {
             rt->relaunchRequested = true;
             reply.resolve(nullptr);
             // The zero-delay timer makes the loop end on a later turn, after this handler has
             // resolved its reply and returned.
             QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
           }},
          {"exit",
           [](const json& args, const CommandContext&, CommandReply reply) {
             // "code" is optional: without it the process exits with 0; with {"code": 3} it exits
             // with 3.
             const int code = static_cast<int>(CommandArgs(args).optionalInteger("code", -255, 255).value_or(0));
             reply.resolve(nullptr);
             QTimer::singleShot(0, QCoreApplication::instance(), [code] { QCoreApplication::exit(code); });
           }},
      }));
}

}  // namespace vask::app
