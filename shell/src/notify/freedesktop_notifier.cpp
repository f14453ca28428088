/*
 * Shows and closes desktop notifications through the org.freedesktop.Notifications D-Bus service,
 * each call asynchronous with a 2-second timeout. probe waits for SessionBus to report whether the
 * bus answers, then subscribes to NotificationClosed and asks for GetCapabilities, recording
 * whether the server renders body markup. show and close act only once SessionBus::known() is
 * true. show escapes the body when markup is rendered and reports the server's id or an error
 * through its callback. Closed signals reach onClosed by id.
 */
#include "notify/freedesktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "dbus/session_bus.h"

namespace vask::notify {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kCallTimeoutMs = 2000;

QDBusMessage method(const QString& name) { return QDBusMessage::createMethodCall(kService, kPath, kInterface, name); }

// Servers that render markup would otherwise turn "<a href=...>" in a page's text into a link.
QString escapeMarkup(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(QString appName, QObject* parent) : QObject(parent), appName_(std::move(appName)) {}

void FreedesktopNotifier::probe(std::function<void(bool, std::string)> done) {
  dbus::SessionBus::whenKnown(this, [this, done](bool usable) {
    if (!usable) {
      done(false, "no desktop notification service is running (the session bus does not answer)");
      return;
    }
    probeService(done);
  });
}

void FreedesktopNotifier::probeService(std::function<void(bool, std::string)> done) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    done(false, "no desktop notification service is running (no session bus)");
    return;
  }
  if (!subscribed_) {
    // Subscribes only until a connect succeeds; if it fails, a later probe tries again.
    subscribed_ = bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                              SLOT(notificationClosed(uint, uint)));
  }
  // GetCapabilities also starts a service that is activated on demand.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(method(QStringLiteral("GetCapabilities")), kCallTimeoutMs), this);
  // The watcher deletes itself later from its own finished handler; done is captured by copy, so
  // it outlives this call.
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, done](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    QDBusPendingReply<QStringList> reply = *call;
    if (reply.isError()) {
      done(false, "no desktop notification service is running (" + reply.error().message().toStdString() + ")");
      return;
    }
    // Set by the latest successful probe; until then show sends the body unescaped.
    bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
    done(true, "");
  });
}

void FreedesktopNotifier::show(const Notification& notification, std::function<void(std::optional<std::uint32_t>, std::string)> done) {
  // Anything other than a known true fails at once, so a show before probe has finished is not
  // queued.
  if (dbus::SessionBus::known() != true) {
    done(std::nullopt, "the notification was not shown: the session bus does not answer");
    return;
  }
  QDBusMessage call = method(QStringLiteral("Notify"));
  const QString body = QString::fromStdString(notification.body);
  // Notify arguments in order: app name, replaces id 0 (a new notification), icon, summary, body,
  // no actions, no hints, and a timeout of -1, which leaves expiry to the server.
  call << appName_ << uint(0) << QStringLiteral("vask-terminal") << QString::fromStdString(notification.title)
       << (bodyMarkup_ ? escapeMarkup(body) : body) << QStringList() << QVariantMap() << int(-1);
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher* pending) {
    pending->deleteLater();
    QDBusPendingReply<uint> reply = *pending;
    if (reply.isError()) done(std::nullopt, "the notification was not shown: " + reply.error().message().toStdString());
    else done(reply.value(), "");
  });
}

void FreedesktopNotifier::close(std::uint32_t id) {
  if (dbus::SessionBus::known() != true) return;
  QDBusMessage call = method(QStringLiteral("CloseNotification"));
  call << uint(id);
  // The reply is not watched, so a failed close goes unreported.
  QDBusConnection::sessionBus().asyncCall(call, kCallTimeoutMs);
}

// The close reason in the second argument is ignored.
void FreedesktopNotifier::notificationClosed(uint id, uint) {
  if (onClosed) onClosed(id);
}

}  // namespace vask::notify
