#pragma once
// Fixed identity of the application, compiled into the shell.
#include <string_view>

namespace vask::config {

inline constexpr std::string_view kProductName = "Vask Terminal";
inline constexpr std::string_view kVersion = "1.1.23";
inline constexpr std::string_view kBundleIdentifier = "com.vask.terminal";
inline constexpr std::string_view kPackageName = "vask-terminal";
inline constexpr std::string_view kShortDescription =
    "AI-powered investing terminal — chat, charts, portfolio tracking, and real-time market data";

// The application protocol the page is served under ("vask" is the deep-link scheme).
inline constexpr std::string_view kAppScheme = "vaskapp";
inline constexpr std::string_view kAppHost = "localhost";
inline constexpr std::string_view kEntryUrl = "vaskapp://localhost/index.html";
// The only document origin whose calls the command bridge takes.
inline constexpr std::string_view kAppOrigin = "vaskapp://localhost";

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr int kInitialWidth = 1440;
inline constexpr int kInitialHeight = 900;
inline constexpr int kMinimumWidth = 1024;
inline constexpr int kMinimumHeight = 600;

}  // namespace vask::config
