#pragma once
// The JSON texts a platform module answers with, and the C strings it hands across its exported
// functions. Every string made here is released with the module's free function (std::free).
#include <string>
#include <string_view>

namespace vask::signin {

// A fresh NUL-terminated copy of `text`, allocated with std::malloc; null only when out of memory.
char* allocCString(std::string_view text);

// `{"error":"<message>","code":"<code>"}` on one line. Backslashes and double quotes are escaped in
// both; line breaks in the message become spaces; line breaks in the code stay line breaks (as the
// escapes \n and \r), and any other control character is written as \u00XX, so the text always
// parses.
std::string errorJsonString(std::string_view message, std::string_view code);

// The same text as a string owned by the caller of the module's exported function.
char* jsonError(std::string_view message, std::string_view code);

}  // namespace vask::signin
