#pragma once
// WebAuthBridge: the platform module behind "web-auth". Strings are NUL-terminated UTF-8; every
// returned string is released exactly once with web_auth_free_string. web_auth_start blocks until
// the sheet ends and must never be called on the main thread.
extern "C" {
char* web_auth_is_supported(void);
char* web_auth_start(const char* auth_url, const char* callback_scheme);
void web_auth_free_string(char* text);
}
