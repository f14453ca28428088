#pragma once
// A platform module as the command families see it: its three plain exported functions. The
// families take these tables, so production wires the real module and tests a fake one.
namespace vask::signin {

struct AppleSignInModule {
  char* (*isSupported)();
  char* (*signIn)(const char* nonce);  // nonce may be null; blocks until the sheet ends
  void (*freeString)(char* text);
};

struct WebAuthModule {
  char* (*isSupported)();
  char* (*start)(const char* authUrl, const char* callbackScheme);  // scheme may be null; blocks
  void (*freeString)(char* text);
};

}  // namespace vask::signin
