#pragma once
// The secret vault over QtKeychain: macOS Keychain, Secret Service on Linux. A call that gets no
// answer within the time-out counts as "unavailable", and so does every later call: QtKeychain
// runs its jobs one after another, so one hung job (no session bus, a locked keyring that never
// prompts) would hold up all that follow. On Linux a job starts only once the session bus is known
// to answer (see dbus::SessionBus).
#include <QObject>

#include "store/secret_vault.h"

namespace QKeychain {
class Job;
}

namespace vask::store {

class KeychainVault final : public QObject, public SecretVault {
 public:
  KeychainVault(QString service, int timeoutMs, QObject* parent = nullptr)
      : QObject(parent), service_(std::move(service)), timeoutMs_(timeoutMs) {}

  void read(const QString& key, std::function<void(VaultOutcome, std::optional<std::string>)> done) override;
  void write(const QString& key, const std::string& value, std::function<void(VaultOutcome)> done) override;
  void remove(const QString& key, std::function<void(VaultOutcome)> done) override;

 private:
  // Starts the job and calls `finished` with it (or with nullptr on time-out), once.
  void run(QKeychain::Job* job, std::function<void(QKeychain::Job*)> finished);

  QString service_;
  int timeoutMs_;
  bool unavailable_ = false;
};

}  // namespace vask::store
