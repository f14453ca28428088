#pragma once
// One running instance per user: a lock file and a local socket in the user's runtime folder,
// both named from the bundle identifier and the user. The first launch takes the lock and
// listens; a later launch sends its arguments and working directory over the socket and ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "instance/handoff_message.h"

namespace vask::instance {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // `directory` holds the lock and the socket; `baseName` is "<bundle id>-<user>".
  SingleInstance(QString directory, QString baseName, QObject* parent = nullptr);
  ~SingleInstance() override;

  // The default place: the user's runtime folder and "com.vask.terminal-<user>".
  static std::unique_ptr<SingleInstance> forCurrentUser(QObject* parent = nullptr);

  enum class Outcome { Primary, HandedOver };
  // Becomes the running instance, or hands `launch` to the one that is. Throws
  // std::runtime_error when an instance holds the lock but cannot be reached.
  Outcome claimOrHandOver(const Handoff& launch);

  // Called on the main thread for every later launch.
  void onSecondLaunch(std::function<void(const Handoff&)> handler) { handlers_.push_back(std::move(handler)); }

  // Stops listening and gives the lock up (before a restart starts the next process).
  void release();

  QString socketPath() const { return directory_ + QLatin1Char('/') + baseName_ + QStringLiteral(".sock"); }
  QString lockPath() const { return directory_ + QLatin1Char('/') + baseName_ + QStringLiteral(".lock"); }

 private:
  bool listen();
  bool handOver(const Handoff& launch);
  void acceptConnections();

  QString directory_;
  QString baseName_;
  QLockFile lock_;
  QLocalServer server_;
  int openConnections_ = 0;
  std::vector<std::function<void(const Handoff&)>> handlers_;
};

}  // namespace vask::instance
