#include "opener/opener_service.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <stdexcept>

#include "bridge/command_args.h"
#include "security/url_scope.h"

#if defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace vask::opener {

namespace {

#if defined(Q_OS_LINUX)
// The file-manager interface most Linux desktops offer; it selects the item in its folder.
bool showInFileManager(const QString& path) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                     QStringLiteral("/org/freedesktop/FileManager1"),
                                                     QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
  return bus.call(call, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}
#endif

}  // namespace

SystemOpener platformOpener() {
  return {
      [](const QUrl& url) { return QDesktopServices::openUrl(url); },
      [](const QString& path) {
#if defined(Q_OS_LINUX)
        if (showInFileManager(path)) return true;
#endif
        // Otherwise the folder itself (a folder, never the item: opening a file is not offered).
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
      },
  };
}

std::optional<std::string> registerOpenerCommands(bridge::CommandRouter& router, SystemOpener opener) {
  using nlohmann::json;
  return router.registerFamily(
      "opener",
      {
          {"open_url",
           [opener](const json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
             const bridge::CommandArgs a(args);
             if (a.has("with")) throw bridge::ArgumentError("`with` is not accepted: links open with the system's handler");
             const std::string text = a.string("url", 64 * 1024);
             if (auto refusal = security::openerRefusal(text)) throw std::runtime_error(*refusal);
             const QUrl url(QString::fromStdString(text), QUrl::TolerantMode);
             // Whatever Qt makes of the text must still be the kind of link that was checked.
             const std::string scheme = url.scheme().toLower().toStdString();
             const bool sameKind = url.isValid() && !url.isLocalFile() &&
                                   (scheme == "mailto" || scheme == "tel" || scheme == "http" || scheme == "https") &&
                                   QString::fromStdString(text).startsWith(url.scheme() + QLatin1Char(':'), Qt::CaseInsensitive);
             if (!sameKind) throw std::runtime_error("url not allowed by the opener scope: it is not a valid link");
             if (!opener.openUrl(url)) throw std::runtime_error("the system could not open the link");
             reply.resolve(nullptr);
           }},
          {"reveal_item_in_dir",
           [opener](const json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
             const QString path = QString::fromStdString(bridge::CommandArgs(args).string("path", 4096));
             const QFileInfo info(path);
             if (!info.isAbsolute()) throw bridge::ArgumentError("`path` must be an absolute path");
             if (!info.exists()) throw std::runtime_error("there is nothing at that path");
             if (!opener.revealItem(info.absoluteFilePath())) throw std::runtime_error("the system could not show the item");
             reply.resolve(nullptr);
           }},
      });
}

}  // namespace vask::opener
