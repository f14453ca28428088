// A stand-in desktop notification service for the end-to-end suite: it owns
// org.freedesktop.Notifications on the session bus it is started with and writes every call it
// receives as one JSON line to the file named by its argument. Prints "ready" once registered.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>
#include <cstdio>

// Only the Q_SCRIPTABLE slots are visible on the bus, because main exports the object with
// ExportScriptableSlots. The class info gives the interface name callers address.
class FakeNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  explicit FakeNotifications(QString log) : log_(std::move(log)) {}

 public slots:
  Q_SCRIPTABLE QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("body-markup")}; }

  // The replaces, actions and hints arguments are ignored. Every call gets a new id, even one that
  // asks to replace an earlier notification.
  Q_SCRIPTABLE uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                           const QStringList& actions, const QVariantMap& hints, int timeout) {
    Q_UNUSED(replaces);
    Q_UNUSED(actions);
    Q_UNUSED(hints);
    record({{"call", "Notify"}, {"app", app}, {"icon", icon}, {"summary", summary}, {"body", body}, {"timeout", timeout}});
    // The counter starts at 0, so the first notification gets id 1.
    return ++lastId_;
  }

  Q_SCRIPTABLE void CloseNotification(uint id) { record({{"call", "CloseNotification"}, {"id", static_cast<int>(id)}}); }

  // QtDBus sends non-const reference parameters as extra output arguments. The reply therefore
  // carries "fake" followed by the vendor, version and protocol version strings.
  Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version, QString& protocolVersion) {
    vendor = QStringLiteral("vask-tests");
    version = QStringLiteral("1");
    protocolVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
  }

 private:
  // The log file is opened in append mode for each call, and the file is closed when the call
  // ends. Each call's line is therefore on disk before the next call. If the file cannot be
  // opened, the entry is dropped silently.
  void record(const QJsonObject& entry) {
    QFile file(log_);
    if (file.open(QIODevice::Append | QIODevice::WriteOnly)) file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + "\n");
  }

  QString log_;
  uint lastId_ = 0;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A missing log path exits with 2, which keeps it apart from the exit code 1 for a bus failure.
  if (argc < 2) return 2;
  FakeNotifications service(QString::fromLocal8Bit(argv[1]));
  QDBusConnection bus = QDBusConnection::sessionBus();
  // The object is registered before the service name is claimed, so the name never points at a
  // path that has no object yet.
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service, QDBusConnection::ExportScriptableSlots) ||
      !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
    std::fprintf(stderr, "cannot register on the session bus\n");
    return 1;
  }
  // "ready" is printed only after both registrations succeed. The flush is needed because stdout
  // to a pipe is block-buffered, and a reader waiting for this line would otherwise stall.
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}

#include "fake_notification_server.moc"
