// AppleSignInBridge on Linux: the operating system has no Apple ID sheet, so the module says so
// and every sign-in fails with a code of its own; the page then uses the web sign-in instead.
#include <cstdlib>

#include "signin/apple_signin_bridge.h"
#include "signin/common/bridge_json.h"

extern "C" {

char* apple_signin_is_supported(void) { return vask::signin::allocCString(R"({"supported":false})"); }

char* apple_signin_sign_in(const char* /*nonce*/) {
  return vask::signin::jsonError("Apple ID sign-in is not available on this platform", "unsupported_platform");
}

void apple_signin_free_string(char* text) { std::free(text); }

}  // extern "C"
