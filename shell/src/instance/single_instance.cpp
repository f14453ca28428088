/*
 * Keeps one running instance per user with a QLockFile and a QLocalServer. claimOrHandOver tries
 * the lock without waiting. The winner listens; a loser connects, checks that the peer runs as the
 * same user, writes one encoded Handoff and waits for a single acknowledgement byte. The listener
 * accepts up to kMaxOpenConnections at a time and feeds each connection's bytes to its own
 * HandoffReader, aborting any connection still unfinished after kTransferWaitMs. A complete frame
 * is acknowledged and disconnected, then passed to every registered handler.
 */
#include "instance/single_instance.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

#include "config/app_identity.h"
#include "instance/peer_credentials.h"

namespace vask::instance {

namespace {

// Each failed attempt waits up to 100 ms to connect and then sleeps 100 ms, so a starting first
// instance has roughly 5 to 10 seconds to begin listening.
constexpr int kConnectAttempts = 50;         // while a first instance is still starting to listen
constexpr int kConnectWaitMs = 100;
constexpr int kTransferWaitMs = 5000;        // a hand-over that takes longer is dropped
constexpr int kMaxOpenConnections = 16;
constexpr char kAcknowledgement = '\x06';

void warn(const QString& text) {
  std::fprintf(stderr, "vask-terminal: %s\n", text.toLocal8Bit().constData());
}

// Only letters, digits, '_' and '-' are kept from $USER, at most 32 of them; for example USER
// "a.b" with effective uid 1000 gives "ab-1000".
QString userPart() {
  QString user = qEnvironmentVariable("USER");
  QString clean;
  for (QChar c : user) {
    if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')) clean += c;
  }
  // The user id keeps two accounts with look-alike names apart.
  return (clean.isEmpty() ? QStringLiteral("user") : clean.left(32)) + QLatin1Char('-') + QString::number(::geteuid());
}

}  // namespace

SingleInstance::SingleInstance(QString directory, QString baseName, QObject* parent)
    : QObject(parent), directory_(std::move(directory)), baseName_(std::move(baseName)), lock_(lockPath()) {
  // Only a dead owner makes the lock stale (its process is gone), never its age.
  lock_.setStaleLockTime(0);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance() { release(); }

std::unique_ptr<SingleInstance> SingleInstance::forCurrentUser(QObject* parent) {
  // Where Qt knows no runtime folder, the temp folder holds the lock and the socket.
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  return std::make_unique<SingleInstance>(dir, QString::fromUtf8(config::kBundleIdentifier.data()) + QLatin1Char('-') + userPart(),
                                          parent);
}

SingleInstance::Outcome SingleInstance::claimOrHandOver(const Handoff& launch) {
  for (int round = 0; round < 2; ++round) {
    // tryLock(0) returns at once. LockFailedError means another live process holds the lock; any
    // other error throws.
    if (lock_.tryLock(0)) {
      if (!listen()) warn(QStringLiteral("later launches cannot reach this one: ") + server_.errorString());
      return Outcome::Primary;
    }
    if (lock_.error() != QLockFile::LockFailedError) {
      throw std::runtime_error("cannot take the single-instance lock " + lockPath().toStdString());
    }
    // If no instance answers, the loop tries the lock again, because a holder that has exited no
    // longer keeps it.
    if (handOver(launch)) return Outcome::HandedOver;
    // The holder may have ended meanwhile; one more try before giving up.
  }
  throw std::runtime_error("another instance holds " + lockPath().toStdString() + " but does not answer at " +
                           socketPath().toStdString());
}

bool SingleInstance::listen() {
  // A socket file left by a crashed instance would make listen() fail: the lock is ours, so
  // whatever is there is stale.
  QLocalServer::removeServer(socketPath());
  // UserAccessOption restricts the socket to this user; acceptConnections still checks each peer's
  // credentials.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.setMaxPendingConnections(kMaxOpenConnections);
  return server_.listen(socketPath());
}

bool SingleInstance::handOver(const Handoff& launch) {
  std::size_t dropped = 0;
  const std::string frame = encodeHandoff(launch, &dropped);
  if (dropped) warn(QStringLiteral("%1 launch arguments were too long to hand over and were left out").arg(dropped));
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kConnectWaitMs)) {
      QThread::msleep(kConnectWaitMs);
      continue;
    }
    // Checked before writing, so the launch arguments never reach a socket run by another user;
    // this throws instead of retrying.
    if (!peerIsSameUser(static_cast<int>(socket.socketDescriptor()))) {
      throw std::runtime_error("the single-instance socket " + socketPath().toStdString() + " belongs to another user");
    }
    socket.write(frame.data(), static_cast<qint64>(frame.size()));
    // Each wait may take up to kTransferWaitMs; if a write stalls, the loop stops and the code
    // still waits for the acknowledgement.
    while (socket.bytesToWrite() > 0) {
      if (!socket.waitForBytesWritten(kTransferWaitMs)) break;
    }
    if (socket.waitForReadyRead(kTransferWaitMs) && socket.read(1) == QByteArray(1, kAcknowledgement)) return true;
    warn(QStringLiteral("the running instance did not confirm the hand-over"));
    return true;  // it has the arguments or refused them; a second window is never the answer
  }
  return false;
}

void SingleInstance::acceptConnections() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    // Connections over the limit or from another user are aborted before any of their bytes are
    // read.
    if (openConnections_ >= kMaxOpenConnections || !peerIsSameUser(static_cast<int>(socket->socketDescriptor()))) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    ++openConnections_;
    auto reader = std::make_shared<HandoffReader>();
    // As a child of the socket, the timer is deleted with it; its timeout aborts a sender that
    // stalls mid-frame.
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
    timer->start(kTransferWaitMs);
    // The open-connection count drops, and the socket is freed, only when the socket reports
    // disconnected.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      --openConnections_;
      socket->deleteLater();
    });
    // The lambda shares ownership of the reader, so partial frames survive between readyRead
    // signals.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader, timer] {
      const QByteArray bytes = socket->readAll();
      switch (reader->feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        case HandoffReader::State::NeedMore:
          return;
        case HandoffReader::State::Invalid:
          warn(QStringLiteral("ignored a malformed hand-over from a later launch: ") + QString::fromStdString(reader->error()));
          socket->abort();
          return;
        case HandoffReader::State::Complete:
          // Handlers run only after the acknowledgement is flushed, so the later launch can exit
          // without waiting for them.
          timer->stop();
          socket->write(QByteArray(1, kAcknowledgement));
          socket->flush();
          socket->disconnectFromServer();
          for (const auto& handler : handlers_) handler(reader->handoff());
          return;
      }
    });
  }
}

void SingleInstance::release() {
  // Closing the server first stops new hand-overs before the lock is given up. The unlock is
  // guarded because release also runs in the destructor.
  server_.close();
  if (lock_.isLocked()) lock_.unlock();
}

}  // namespace vask::instance
