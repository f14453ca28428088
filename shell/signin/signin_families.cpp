#include "signin/signin_families.h"

namespace vask::signin {

namespace {

// Neither sheet is available on this platform yet: the families answer "not supported" and
// refuse to start, so the page falls back to the system browser.
bridge::CommandHandler unsupportedCheck() {
  return [](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) {
    reply.resolve({{"supported", false}});
  };
}

bridge::CommandHandler unsupportedStart(const char* what) {
  return [what](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) {
    reply.reject(std::string("unsupported_platform: ") + what + " is not available on this platform");
  };
}

}  // namespace

std::optional<std::string> registerAppleSignIn(bridge::CommandRouter& router) {
  return router.registerFamily("apple-signin", {{"is_supported", unsupportedCheck()},
                                                {"sign_in", unsupportedStart("Apple ID sign-in")}});
}

std::optional<std::string> registerWebAuth(bridge::CommandRouter& router) {
  return router.registerFamily("web-auth", {{"is_supported", unsupportedCheck()},
                                            {"start", unsupportedStart("the web authentication sheet")}});
}

}  // namespace vask::signin
