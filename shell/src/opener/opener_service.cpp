#include "opener/opener_service.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "bridge/command_args.h"
#include "security/url_scope.h"

#if defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusMessage>

#include "dbus/session_bus.h"
#endif

namespace vask::opener {

namespace {

#if defined(Q_OS_LINUX)
// The file-manager interface most Linux desktops offer; it selects the item in its folder.
bool showInFileManager(const QString& path) {
  // Only a bus already known to answer: this runs on the main thread.
  if (dbus::SessionBus::known() != true) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                     QStringLiteral("/org/freedesktop/FileManager1"),
                                                     QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
  return bus.call(call, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}
#endif

constexpr const char* kOutsideRoots = "only items in the application's data or download folder can be shown";

bool within(const QString& path, const QString& root) {
  return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

bool withinAny(const QString& path, const std::vector<QString>& roots) {
  for (const QString& root : roots) {
    if (!root.isEmpty() && within(path, root)) return true;
  }
  return false;
}

// The item to show, canonical, when it lies inside one of the folders. Paths outside get the same
// answer whether or not anything is there, so the page learns nothing about the rest of the disk.
QString revealablePath(const QString& path, const std::vector<QString>& roots) {
  const QFileInfo info(path);
  if (!info.isAbsolute()) throw bridge::ArgumentError("`path` must be an absolute path");
  if (path.split(QLatin1Char('/')).contains(QStringLiteral(".."))) throw std::runtime_error(kOutsideRoots);
  std::vector<QString> canonicalRoots;
  for (const QString& root : roots) canonicalRoots.push_back(QFileInfo(root).canonicalFilePath());
  if (!withinAny(QDir::cleanPath(path), roots) && !withinAny(QDir::cleanPath(path), canonicalRoots)) {
    throw std::runtime_error(kOutsideRoots);
  }
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty()) throw std::runtime_error("there is nothing at that path");
  // A link inside the folder that leads elsewhere is outside too.
  if (!withinAny(canonical, canonicalRoots)) throw std::runtime_error(kOutsideRoots);
  return canonical;
}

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

std::optional<std::string> registerOpenerCommands(bridge::CommandRouter& router, SystemOpener opener,
                                                  std::vector<QString> revealRoots) {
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
           [opener, roots = std::move(revealRoots)](const json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
             const QString path = QString::fromStdString(bridge::CommandArgs(args).string("path", 4096));
             if (!opener.revealItem(revealablePath(path, roots))) throw std::runtime_error("the system could not show the item");
             reply.resolve(nullptr);
           }},
      });
}

}  // namespace vask::opener
