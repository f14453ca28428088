// libFuzzer target: a page's command call from the bridge onward. The input is split into the
// command name and the argument text; the router decodes the JSON, checks the grant and runs
// handlers that decode arguments the way the real services do, then answers with them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bridge/command_args.h"
#include "bridge/command_grant.h"
#include "bridge/command_router.h"
#include "http/fetch_config.h"
#include "instance/handoff_message.h"
#include "security/api_origin.h"
#include "security/url_scope.h"
#include "store/store_document.h"
#include "store/store_path.h"
#include "config/app_identity.h"

using namespace vask;
using nlohmann::json;

namespace {

// libFuzzer target that builds, once, a router with a main-window grant and three command
// families, http, store and event. Their handlers decode arguments and then resolve. Each input's
// first line is the command name and the rest is the argument text. Without a newline, the whole
// input goes to "plugin:store|set". After dispatch, the same input also feeds a HandoffReader, and
// the argument text goes to parseStoreFile. The process aborts unless the reply settled exactly
// once.
void answer(const json& args, bridge::CommandReply& reply) { reply.resolve(args); }

bridge::CommandRouter& router() {
  // A static local is initialised once, and the router is never freed, so it lasts for the whole
  // fuzzing process.
  static bridge::CommandRouter* instance = [] {
    auto* r = new bridge::CommandRouter(bridge::CommandGrant::forMainWindow(false));
    // As a static local, scope can be used by the capture-less handler lambdas.
    static const auto scope = security::httpScopeFor(*security::parseApiOrigin("https://api.example.com"));
    r->registerFamily("http", {{"fetch", [](const json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
                                  const auto config = http::decodeFetchConfig(args, scope);
                                  // The handler answers with the URL it decoded.
                                  reply.resolve(config.url);
                                }}});
    r->registerFamily("store",
                      {{"load",
                        [](const json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
                          const auto name = bridge::CommandArgs(args).string("path", 4096);
                          (void)store::validateStoreName(name);
                          answer(args, reply);
                        }},
                       {"set", [](const json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
                          const bridge::CommandArgs a(args);
                          (void)a.rid();
                          store::StoreEntries entries;
                          entries.set(a.string("key", 4096), a.value("value"));
                          (void)store::serializeStoreFile(entries, store::SecretsLocation::File);
                          answer(args, reply);
                        }}});
    r->registerFamily("event", {{"emit", [](const json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
                                   // A missing payload answers with a null JSON value.
                                   answer(args.value("payload", json()), reply);
                                 }}});
    return r;
  }();
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find('\n');
  // Without a newline, the default command gets the whole input as its arguments.
  const std::string_view command = split == std::string_view::npos ? std::string_view("plugin:store|set") : input.substr(0, split);
  const std::string_view args = split == std::string_view::npos ? input : input.substr(split + 1);

  int settled = 0;
  // The callback only counts settlements; the payload is ignored.
  bridge::CommandReply reply([&settled](bool, std::string payload) {
    ++settled;
    (void)payload;
  });
  router().dispatch("main", vask::config::kAppOrigin, command, args, reply);
  // Aborting makes libFuzzer record the input as a crash.
  if (settled != 1) std::abort();  // every call is answered exactly once, synchronously here

  instance::HandoffReader reader;
  // The reader gets the whole input, not just the argument text.
  reader.feed(input);
  (void)store::parseStoreFile(args);
  return 0;
}
