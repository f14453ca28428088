/*
 * Delivers "vask" deep links to the page. `install` registers the "get_current" command and
 * subscribes to hand-overs from later launches. It also installs an application-wide filter for
 * `FileOpen` events and then passes this launch's own arguments through `deliver`. Every source
 * goes through `deliver`. It filters the candidates with `selectDeepLinks`, keeps the latest
 * non-empty list in `current_` and emits that list to the page as JSON. `install` must run before
 * any delivery, because `deliver` uses `runtime_`.
 */
#include "deeplink/deep_link_service.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QUrl>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "bridge/bridge_object.h"
#include "deeplink/deep_link_urls.h"
#include "instance/single_instance_service.h"

namespace vask::deeplink {

void DeepLinkService::install(app::ShellRuntime& runtime) {
  runtime_ = &runtime;
  auto error = runtime.router.registerFamily(
      "deep-link", {{"get_current", [this](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) {
                       // Answers `null` until a delivery has stored a list; after that it answers
                       // the latest list as a JSON array.
                       reply.resolve(current_.empty() ? nlohmann::json() : nlohmann::json(current_));
                     }}});
  // A failed registration throws, so `install` stops before any hand-over or event filter is set
  // up.
  if (error) throw std::runtime_error(*error);

  // Arguments of a later launch go through the same filtering as the first launch's own arguments.
  singleInstance_.instance().onSecondLaunch([this](const instance::Handoff& launch) { deliver(launch.args); });
  QCoreApplication::instance()->installEventFilter(this);

  // The launch's own URLs: remembered; the page is not listening yet.
  std::vector<std::string> args;
  for (const QString& arg : runtime.arguments) args.push_back(arg.toStdString());
  deliver(args);
}

bool DeepLinkService::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FileOpen) {
    const QUrl url = static_cast<QFileOpenEvent*>(event)->url();
    // The scheme is compared case-insensitively. A matching event is consumed, because returning
    // `true` stops further handling; every other event goes to the default filter.
    if (url.scheme().compare(QString::fromUtf8(kScheme.data(), static_cast<int>(kScheme.size())), Qt::CaseInsensitive) == 0) {
      deliver({url.toString(QUrl::FullyEncoded).toStdString()});
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void DeepLinkService::deliver(const std::vector<std::string>& candidates) {
  const auto selection = selectDeepLinks(candidates);
  if (selection.refused) {
    // Never the URLs themselves: they may carry tokens.
    std::fprintf(stderr, "vask-terminal: ignored %zu deep link(s): control characters, too long or too many\n",
                 selection.refused);
  }
  // A delivery with no accepted URL keeps the previous `current_` and emits nothing.
  if (selection.urls.empty()) return;
  current_ = selection.urls;
  // The `replace` error handler substitutes invalid UTF-8 in a URL instead of throwing out of
  // `dump`.
  runtime_->bridge.emitToPage(QString::fromUtf8(kDeepLinkEvent), QString::fromStdString(nlohmann::json(current_).dump(
                                                                      -1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

}  // namespace vask::deeplink
