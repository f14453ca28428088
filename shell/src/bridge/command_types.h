#pragma once
// The shapes shared by everything that implements a native command for the page.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace vask::bridge {

struct CommandContext {
  std::string windowLabel;
  std::string command;  // full name, "plugin:<family>|<command>"
};

// Settles one page call exactly once. Safe to call from any thread: the result is delivered on
// the main thread. Later calls after the first are ignored.
class CommandReply {
 public:
  using Sink = std::function<void(bool ok, std::string payload)>;
  explicit CommandReply(Sink sink);

  void resolve(const nlohmann::json& value) const;
  // For results whose key order the page relies on (a plain json object sorts its keys).
  void resolveOrdered(const nlohmann::ordered_json& value) const;
  void reject(const std::string& message) const;
  bool settled() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

using CommandHandler = std::function<void(const nlohmann::json& args, const CommandContext& context, CommandReply reply)>;

}  // namespace vask::bridge
