/*
 * Lets one page call be settled once from any thread. Copies of a CommandReply share one State,
 * and the first resolve or reject flips its atomic flag so that every later call returns without
 * touching the sink.
 */
#include "bridge/command_types.h"

#include <atomic>

namespace vask::bridge {

struct CommandReply::State {
  Sink sink;
  std::atomic<bool> done{false};
};

CommandReply::CommandReply(Sink sink) : state_(std::make_shared<State>()) { state_->sink = std::move(sink); }

void CommandReply::resolve(const nlohmann::json& value) const {
  if (state_->done.exchange(true)) return;
  // With the replace handler, invalid UTF-8 in strings is substituted while dumping instead of
  // throwing.
  state_->sink(true, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void CommandReply::resolveOrdered(const nlohmann::ordered_json& value) const {
  if (state_->done.exchange(true)) return;
  state_->sink(true, value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void CommandReply::reject(const std::string& message) const {
  if (state_->done.exchange(true)) return;
  state_->sink(false, message);
}

bool CommandReply::settled() const { return state_->done.load(); }

}  // namespace vask::bridge
