#pragma once
// Routes page calls to native commands: window label, the calling document's origin, argument
// decoding and the grant are checked before anything runs; every failure rejects the call with
// one string.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/command_grant.h"
#include "bridge/command_types.h"

namespace vask::bridge {

class CommandRouter {
 public:
  explicit CommandRouter(CommandGrant grant) : grant_(std::move(grant)) {}

  // Registers the family's commands as "plugin:<family>|<command>". Returns an error text when the
  // family is already registered or a name is malformed; nothing is registered then.
  std::optional<std::string> registerFamily(std::string_view family,
                                            std::vector<std::pair<std::string, CommandHandler>> commands);

  // `origin` is the calling document's ("scheme://host[:port]"), as the shell saw it, never as the
  // page claims it: only the application's own document may call.
  void dispatch(std::string_view windowLabel, std::string_view origin, std::string_view command, std::string_view argsJson,
                CommandReply reply) const;

  bool hasCommand(std::string_view command) const { return handlers_.find(command) != handlers_.end(); }
  CommandGrant& grant() { return grant_; }

 private:
  CommandGrant grant_;
  std::map<std::string, CommandHandler, std::less<>> handlers_;
  std::vector<std::string> families_;
};

}  // namespace vask::bridge
