#include "window/window_commands.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWindow>
#include <map>
#include <stdexcept>

#include "bridge/command_args.h"
#include "config/app_identity.h"
#include "window/window_actions.h"

namespace vask::window {

namespace {

using bridge::CommandArgs;
using bridge::CommandContext;
using bridge::CommandReply;
using nlohmann::json;

json position(QPoint p, double scale) { return {{"x", qRound(p.x() * scale)}, {"y", qRound(p.y() * scale)}}; }
json size(QSize s, double scale) { return {{"width", qRound(s.width() * scale)}, {"height", qRound(s.height() * scale)}}; }

json monitor(const QScreen* screen) {
  if (!screen) return nullptr;
  const double scale = screen->devicePixelRatio();
  return {{"name", screen->name().toStdString()},
          {"size", size(screen->geometry().size(), scale)},
          {"position", position(screen->geometry().topLeft(), scale)},
          {"workArea", {{"position", position(screen->availableGeometry().topLeft(), scale)},
                        {"size", size(screen->availableGeometry().size(), scale)}}},
          {"scaleFactor", scale}};
}

const std::map<std::string, Qt::Edges>& resizeEdges() {
  static const std::map<std::string, Qt::Edges> kEdges = {
      {"East", Qt::RightEdge},
      {"West", Qt::LeftEdge},
      {"North", Qt::TopEdge},
      {"South", Qt::BottomEdge},
      {"NorthEast", Qt::TopEdge | Qt::RightEdge},
      {"NorthWest", Qt::TopEdge | Qt::LeftEdge},
      {"SouthEast", Qt::BottomEdge | Qt::RightEdge},
      {"SouthWest", Qt::BottomEdge | Qt::LeftEdge},
  };
  return kEdges;
}

}  // namespace

std::optional<std::string> registerWindowCommands(bridge::CommandRouter& router, std::function<QWidget*()> window) {
  // Every command names the window it is for (or none, meaning "main").
  auto target = [window](const json& args) -> QWidget& {
    if (auto label = CommandArgs(args).optionalString("label", 128); label && *label != config::kMainWindowLabel) {
      throw std::runtime_error("there is no window labelled \"" + *label + "\"");
    }
    QWidget* w = window();
    if (!w) throw std::runtime_error("the window is not open yet");
    return *w;
  };
  using Query = std::function<json(QWidget&)>;
  auto query = [target](Query read) {
    return [target, read](const json& args, const CommandContext&, CommandReply reply) { reply.resolve(read(target(args))); };
  };
  using Action = std::function<void(QWidget&)>;
  auto action = [target](Action act) {
    return [target, act](const json& args, const CommandContext&, CommandReply reply) {
      act(target(args));
      reply.resolve(nullptr);
    };
  };
  auto flag = [](QWidget& w, Qt::WindowType hint) { return (w.windowFlags() & hint) != 0; };
  auto scale = [](QWidget& w) { return w.devicePixelRatioF(); };

  return router.registerFamily(
      "window",
      {
          {"get_all_windows",
           [](const json&, const CommandContext&, CommandReply reply) {
             reply.resolve(json::array({std::string(config::kMainWindowLabel)}));
           }},
          {"scale_factor", query([scale](QWidget& w) { return json(scale(w)); })},
          {"inner_position", query([scale](QWidget& w) { return position(w.geometry().topLeft(), scale(w)); })},
          {"outer_position", query([scale](QWidget& w) { return position(w.frameGeometry().topLeft(), scale(w)); })},
          {"inner_size", query([scale](QWidget& w) { return size(w.size(), scale(w)); })},
          {"outer_size", query([scale](QWidget& w) { return size(w.frameGeometry().size(), scale(w)); })},
          {"is_fullscreen", query([](QWidget& w) { return json(w.isFullScreen()); })},
          {"is_minimized", query([](QWidget& w) { return json(w.isMinimized()); })},
          {"is_maximized", query([](QWidget& w) { return json(w.isMaximized()); })},
          {"is_focused", query([](QWidget& w) { return json(w.isActiveWindow()); })},
          {"is_decorated", query([flag](QWidget& w) { return json(!flag(w, Qt::FramelessWindowHint)); })},
          {"is_resizable", query([](QWidget& w) { return json(w.minimumSize() != w.maximumSize()); })},
          {"is_maximizable", query([flag](QWidget& w) { return json(flag(w, Qt::WindowMaximizeButtonHint)); })},
          {"is_minimizable", query([flag](QWidget& w) { return json(flag(w, Qt::WindowMinimizeButtonHint)); })},
          {"is_closable", query([flag](QWidget& w) { return json(flag(w, Qt::WindowCloseButtonHint)); })},
          {"is_visible", query([](QWidget& w) { return json(w.isVisible()); })},
          {"is_enabled", query([](QWidget& w) { return json(w.isEnabled()); })},
          {"is_always_on_top", query([flag](QWidget& w) { return json(flag(w, Qt::WindowStaysOnTopHint)); })},
          {"title", query([](QWidget& w) { return json(w.windowTitle().toStdString()); })},
          // The system's colours, not the window's own (the page paints a dark canvas regardless).
          {"theme",
           query([](QWidget&) { return json(QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? "dark" : "light"); })},
          {"current_monitor", query([](QWidget& w) { return monitor(w.screen()); })},
          {"primary_monitor",
           [](const json&, const CommandContext&, CommandReply reply) { reply.resolve(monitor(QGuiApplication::primaryScreen())); }},
          {"available_monitors",
           [](const json&, const CommandContext&, CommandReply reply) {
             json out = json::array();
             for (const QScreen* screen : QGuiApplication::screens()) out.push_back(monitor(screen));
             reply.resolve(out);
           }},
          {"monitor_from_point",
           [](const json& args, const CommandContext&, CommandReply reply) {
             const CommandArgs a(args);
             const double x = a.number("x"), y = a.number("y");
             for (const QScreen* screen : QGuiApplication::screens()) {
               const double s = screen->devicePixelRatio();
               const QRectF physical(screen->geometry().x() * s, screen->geometry().y() * s, screen->geometry().width() * s,
                                     screen->geometry().height() * s);
               if (physical.contains(x, y)) {
                 reply.resolve(monitor(screen));
                 return;
               }
             }
             reply.resolve(nullptr);
           }},
          {"cursor_position", query([scale](QWidget& w) { return position(QCursor::pos(), scale(w)); })},
          {"toggle_maximize", action([](QWidget& w) { w.isMaximized() ? w.showNormal() : w.showMaximized(); })},
          {"maximize", action([](QWidget& w) { w.showMaximized(); })},
          {"unmaximize", action([](QWidget& w) {
             if (w.isMaximized()) w.showNormal();
           })},
          // The system starts the move only while a mouse button is held; otherwise nothing happens.
          {"start_dragging", action([](QWidget& w) {
             if (QWindow* handle = w.windowHandle()) handle->startSystemMove();
           })},
          {"start_resize_dragging",
           [target](const json& args, const CommandContext&, CommandReply reply) {
             const std::string edge = CommandArgs(args).string("value", 32);
             const auto found = resizeEdges().find(edge);
             if (found == resizeEdges().end()) throw bridge::ArgumentError("`value` must be a direction such as \"East\" or \"SouthWest\"");
             if (QWindow* handle = target(args).windowHandle()) handle->startSystemResize(found->second);
             reply.resolve(nullptr);
           }},
          {"unminimize", action([](QWidget& w) { unminimize(w); })},
          {"show", action([](QWidget& w) { showWindow(w); })},
          {"set_focus", action([](QWidget& w) { focusWindow(w); })},
      });
}

}  // namespace vask::window
