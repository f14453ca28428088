/*
 * Declares the Linux Notifier as a QObject, so that the D-Bus NotificationClosed signal can reach
 * a private slot. The subscription and the markup capability are kept as state between probe and
 * show.
 */
#pragma once
// Notifications on Linux desktops: the org.freedesktop.Notifications service on the session bus.
#include <QObject>

#include "notify/notifier.h"

namespace vask::notify {

class FreedesktopNotifier final : public QObject, public Notifier {
  Q_OBJECT
 public:
  explicit FreedesktopNotifier(QString appName, QObject* parent = nullptr);

  void probe(std::function<void(bool, std::string)> done) override;
  void show(const Notification& notification, std::function<void(std::optional<std::uint32_t>, std::string)> done) override;
  void close(std::uint32_t id) override;

 private slots:
  // The signature must match the SLOT(notificationClosed(uint, uint)) string used when
  // subscribing.
  void notificationClosed(uint id, uint reason);

 private:
  void probeService(std::function<void(bool, std::string)> done);

  QString appName_;
  bool subscribed_ = false;
  bool bodyMarkup_ = false;
};

}  // namespace vask::notify
