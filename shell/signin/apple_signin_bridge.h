#pragma once
// AppleSignInBridge: the platform module behind "apple-signin". Strings are NUL-terminated UTF-8;
// every returned string is released exactly once with apple_signin_free_string.
// apple_signin_sign_in blocks until the sheet ends and must never be called on the main thread.
extern "C" {
char* apple_signin_is_supported(void);
char* apple_signin_sign_in(const char* nonce);
void apple_signin_free_string(char* text);
}
