#pragma once
// The application menu: "Vask Terminal", "Edit" and "Window".
#include <functional>
#include <string>

class QMainWindow;
class QWebEngineView;

namespace vask::app {

inline constexpr const char* kCheckForUpdatesId = "check_for_updates";

// Every activation of an item the platform does not handle itself reaches `onMenuEvent` with the
// item's id. Throws std::runtime_error when the menu cannot be built.
void buildApplicationMenu(QMainWindow& window, QWebEngineView& view, std::function<void(const std::string& id)> onMenuEvent);

}  // namespace vask::app
