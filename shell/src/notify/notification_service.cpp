/*
 * Implements the "notification" command family on top of an owned Notifier. Permission commands
 * and every show go through whenAvailable, which probes the service on each call and rejects with
 * its reason when nothing answers. showAll decodes every set of options before probing, so one bad
 * entry throws before anything is shown; it then shows each one and settles the reply once all
 * have answered, rejecting with the first error. Shown notifications are kept in active_, capped
 * at 256, and removed when the notifier reports a close or remove_active runs. Channels and action
 * types are only stored in memory.
 */
#include "notify/notification_service.h"

#include <algorithm>
#include <stdexcept>

#include "bridge/command_args.h"

namespace vask::notify {

namespace {

using bridge::ArgumentError;
using bridge::CommandArgs;
using bridge::CommandReply;
using nlohmann::json;

// Upper bound on the `notifications` array for batch, passed to CommandArgs as its element limit.
constexpr std::size_t kMaxBatch = 32;
// Cap on active_; showAll drops the oldest entry before adding one past it.
constexpr std::size_t kMaxActive = 256;

// Notification options come as {options: {...}} or as the fields themselves.
const json& optionsOf(const json& args) {
  // "options" is used only when it is an object, so {options: "x", title: "t"} is decoded from the
  // top-level fields.
  const auto it = args.find("options");
  return it != args.end() && it->is_object() ? *it : args;
}

// A missing title or body becomes an empty string, and the two length limits are handed to
// optionalString. Both empty is refused, and so is any `schedule` field, because no scheduling
// path exists.
Notification decode(const json& options) {
  const CommandArgs a(options);
  Notification out;
  out.title = a.optionalString("title", 1024).value_or("");
  out.body = a.optionalString("body", 8192).value_or("");
  if (out.title.empty() && out.body.empty()) throw ArgumentError("a notification needs a `title` or a `body`");
  if (a.has("schedule")) throw ArgumentError("scheduled notifications are not supported on this platform");
  return out;
}

// Each entry may be a bare integer or an object with an integer `id`. For example, [3, {"id": 4}]
// gives {3, 4}, while {"id": "4"} or {} throws.
std::vector<std::int64_t> idsOf(const json& args) {
  std::vector<std::int64_t> out;
  for (const auto& item : CommandArgs(args).array("notifications", 1024)) {
    const json& id = item.is_object() ? item.value("id", json()) : item;
    if (!id.is_number_integer()) throw ArgumentError("`notifications` must list notification ids");
    out.push_back(id.get<std::int64_t>());
  }
  return out;
}

}  // namespace

// The notifier reports only its own ids, so every active entry that carries the closed service id
// is dropped.
NotificationService::NotificationService(std::unique_ptr<Notifier> notifier) : notifier_(std::move(notifier)) {
  notifier_->onClosed = [this](std::uint32_t serviceId) {
    std::erase_if(active_, [serviceId](const Active& a) { return a.serviceId == serviceId; });
  };
}

// The reply is captured by value, so whichever path runs can still settle it after this call
// returns; `then` runs only from inside the probe callback.
void NotificationService::whenAvailable(CommandReply reply, std::function<void()> then) {
  notifier_->probe([reply, then](bool available, std::string why) {
    if (!available) {
      reply.reject("notifications are unavailable: " + why);
      return;
    }
    then();
  });
}

void NotificationService::showAll(std::vector<json> options, CommandReply reply) {
  std::vector<Notification> decoded;
  for (const auto& o : options) decoded.push_back(decode(o));
  whenAvailable(reply, [this, options, decoded, reply] {
    // The counter and the first error are shared by all show callbacks and outlive this loop. The
    // last callback to answer settles the reply.
    auto remaining = std::make_shared<std::size_t>(decoded.size());
    auto failure = std::make_shared<std::string>();
    for (std::size_t i = 0; i < decoded.size(); ++i) {
      const json& o = options[i];
      // An integer `id` in the options is kept; otherwise nextId_ is used and advanced (1, 2,
      // ...). A non-integer id such as "7" falls back to a generated one.
      const std::int64_t id = o.contains("id") && o["id"].is_number_integer() ? o["id"].get<std::int64_t>() : nextId_++;
      notifier_->show(decoded[i], [this, id, o, remaining, failure, reply](std::optional<std::uint32_t> serviceId, std::string error) {
        if (serviceId) {
          // Showing an id again replaces its entry in active_ without closing the earlier service
          // notification.
          std::erase_if(active_, [id](const Active& a) { return a.id == id; });
          // At 256 entries the front one, the oldest added, is dropped, so the list never grows
          // past the cap.
          if (active_.size() >= kMaxActive) active_.erase(active_.begin());
          active_.push_back({id, *serviceId, o});
        } else if (failure->empty()) {
          *failure = error;
        }
        // With one failure among three shows, the reply is rejected with that error only after all
        // three answers arrive.
        if (--*remaining == 0) {
          if (failure->empty()) reply.resolve(nullptr);
          else reply.reject(*failure);
        }
      });
    }
  });
}

std::optional<std::string> NotificationService::registerCommands(bridge::CommandRouter& router) {
  using bridge::CommandContext;
  // Permission is just the service answering a probe, so "granted" and true are the only success
  // answers.
  auto granted = [this](const json&, const CommandContext&, CommandReply reply) {
    whenAvailable(reply, [reply] { reply.resolve(true); });
  };
  auto state = [this](const json&, const CommandContext&, CommandReply reply) {
    whenAvailable(reply, [reply] { reply.resolve("granted"); });
  };
  // A single notify or show is sent through showAll as a one-element list.
  auto notify = [this](const json& args, const CommandContext&, CommandReply reply) { showAll({optionsOf(args)}, reply); };
  return router.registerFamily(
      "notification",
      {
          // The desktop service shows whatever it is sent; there is no separate permission to ask.
          {"is_permission_granted", granted},
          {"request_permission", state},
          {"permission_state", state},
          {"check_permissions", state},
          {"notify", notify},
          {"show", notify},
          {"batch",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             // The array is read with at most kMaxBatch entries.
             const auto& list = CommandArgs(args).array("notifications", kMaxBatch);
             // showAll settles its reply only from show callbacks, which never run for an empty
             // list, so an empty batch is answered here.
             if (list.empty()) {
               reply.resolve(nullptr);
               return;
             }
             std::vector<json> options(list.begin(), list.end());
             showAll(std::move(options), reply);
           }},
          // Nothing is ever scheduled, so nothing is pending.
          {"cancel",
           [](const json& args, const CommandContext&, CommandReply reply) {
             // Ids are validated and then discarded, so a malformed list still gets an argument
             // error.
             idsOf(args);
             reply.resolve(nullptr);
           }},
          {"get_pending", [](const json&, const CommandContext&, CommandReply reply) { reply.resolve(json::array()); }},
          {"get_active",
           [this](const json&, const CommandContext&, CommandReply reply) {
             // Each entry carries the id plus the title, body, tag and group copied from the raw
             // options that were shown, where those fields exist.
             json out = json::array();
             for (const auto& a : active_) {
               json entry = {{"id", a.id}};
               for (const char* field : {"title", "body", "tag", "group"}) {
                 if (a.options.contains(field)) entry[field] = a.options[field];
               }
               out.push_back(entry);
             }
             reply.resolve(out);
           }},
          {"remove_active",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             // Every service notification recorded under the id is closed, then its entries are
             // erased. Unknown ids are ignored, and a later onClosed for them finds nothing to
             // remove.
             for (auto id : idsOf(args)) {
               for (const auto& a : active_) {
                 if (a.id == id) notifier_->close(a.serviceId);
               }
               std::erase_if(active_, [id](const Active& a) { return a.id == id; });
             }
             reply.resolve(nullptr);
           }},
          {"register_action_types",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             // All types are checked before the list is replaced, so one bad entry leaves the
             // previous list intact.
             const auto& types = CommandArgs(args).array("types", 64);
             for (const auto& type : types) {
               if (!type.is_object() || !type.value("id", json()).is_string()) throw ArgumentError("each action type needs a string `id`");
             }
             actionTypes_.assign(types.begin(), types.end());
             reply.resolve(nullptr);
           }},
          // Desktop services report no actions back to this shell; a listener is accepted and stays quiet.
          {"register_listener",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             // The event name is only validated; each call returns a new number from
             // nextListener_.
             CommandArgs(args).string("event", 128);
             reply.resolve(nextListener_++);
           }},
          {"create_channel",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             // `id` and `name` are required, and the whole argument object is stored as the
             // channel.
             const CommandArgs a(args);
             const std::string id = a.string("id", 128);
             a.string("name", 256);
             // Once 64 channels exist a new id is refused, but an existing id may still be
             // replaced.
             if (channels_.size() >= 64 && !channels_.count(id)) throw ArgumentError("too many channels");
             channels_[id] = args;
             reply.resolve(nullptr);
           }},
          {"delete_channel",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             // Deleting an unknown id is a no-op.
             channels_.erase(CommandArgs(args).string("id", 128));
             reply.resolve(nullptr);
           }},
          {"list_channels",
           [this](const json&, const CommandContext&, CommandReply reply) {
             json out = json::array();
             // Channels come out in std::map key order, sorted by id.
             for (const auto& [id, channel] : channels_) out.push_back(channel);
             reply.resolve(out);
           }},
      });
}

}  // namespace vask::notify
