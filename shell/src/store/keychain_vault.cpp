/*
 * Runs QtKeychain read, write and delete jobs through run. run races each job against a
 * single-shot timer and uses a shared flag so the caller's callback fires once, with the job or
 * with nullptr. A time-out, a failed job or an unusable session bus sets unavailable_. From then
 * on every method answers Unavailable at once and starts no job.
 */
#include "store/keychain_vault.h"

#include <QTimer>
#include <memory>

#if !defined(Q_OS_MACOS)
#include "dbus/session_bus.h"
#endif

#if __has_include(<qt6keychain/keychain.h>)
#include <qt6keychain/keychain.h>
#else
#include <qtkeychain/keychain.h>
#endif

namespace vask::store {

void KeychainVault::run(QKeychain::Job* job, std::function<void(QKeychain::Job*)> finished) {
  // Shared by the timer, job and bus callbacks: whichever settles first acts, and the others
  // return.
  auto settled = std::make_shared<bool>(false);
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, this, [this, settled, finished, timer] {
    timer->deleteLater();
    if (*settled) return;
    *settled = true;
    // A job that has not answered would hold up every later job, so later calls stop here instead
    // of queueing behind it.
    unavailable_ = true;
    finished(nullptr);
  });
  // The job deletes itself when it ends, however late that is.
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  connect(job, &QKeychain::Job::finished, this, [settled, finished, timer](QKeychain::Job* done) {
    if (*settled) return;
    *settled = true;
    timer->stop();
    timer->deleteLater();
    finished(done);
  });
  timer->start(timeoutMs_);
#if defined(Q_OS_MACOS)
  job->start();
#else
  // The Secret Service is reached over the session bus: the job starts only once the bus is
  // known to answer, so a silent bus costs this call its time-out and never the event loop.
  dbus::SessionBus::whenKnown(this, [this, job, settled, finished, timer](bool usable) {
    // The call timed out before the bus answered. The job was never started and will not delete
    // itself, so it is deleted here.
    if (*settled) {
      delete job;
      return;
    }
    if (!usable) {
      *settled = true;
      timer->stop();
      timer->deleteLater();
      unavailable_ = true;
      delete job;
      finished(nullptr);
      return;
    }
    job->start();
  });
#endif
}

namespace {

// Entry-not-found is an answer, not a failure.
bool answered(const QKeychain::Job* job) {
  return job && (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound);
}

}  // namespace

void KeychainVault::read(const QString& key, std::function<void(VaultOutcome, std::optional<std::string>)> done) {
  if (unavailable_) {
    done(VaultOutcome::Unavailable, std::nullopt);
    return;
  }
  auto* job = new QKeychain::ReadPasswordJob(service_, this);
  job->setKey(key);
  // A null job, or any error other than EntryNotFound, marks the vault unavailable. EntryNotFound
  // counts as Ok with no value.
  run(job, [this, done](QKeychain::Job* finished) {
    if (!answered(finished)) {
      unavailable_ = true;
      done(VaultOutcome::Unavailable, std::nullopt);
      return;
    }
    if (finished->error() == QKeychain::EntryNotFound) {
      done(VaultOutcome::Ok, std::nullopt);
      return;
    }
    // The job handed to run here is the ReadPasswordJob created above, so the cast holds.
    done(VaultOutcome::Ok, static_cast<QKeychain::ReadPasswordJob*>(finished)->textData().toStdString());
  });
}

void KeychainVault::write(const QString& key, const std::string& value, std::function<void(VaultOutcome)> done) {
  if (unavailable_) {
    done(VaultOutcome::Unavailable);
    return;
  }
  auto* job = new QKeychain::WritePasswordJob(service_, this);
  job->setKey(key);
  job->setTextData(QString::fromStdString(value));
  run(job, [this, done](QKeychain::Job* finished) {
    if (!answered(finished)) unavailable_ = true;
    done(answered(finished) ? VaultOutcome::Ok : VaultOutcome::Unavailable);
  });
}

void KeychainVault::remove(const QString& key, std::function<void(VaultOutcome)> done) {
  if (unavailable_) {
    done(VaultOutcome::Unavailable);
    return;
  }
  auto* job = new QKeychain::DeletePasswordJob(service_, this);
  job->setKey(key);
  // Deleting a key that does not exist ends in EntryNotFound, which answered treats as Ok.
  run(job, [this, done](QKeychain::Job* finished) {
    if (!answered(finished)) unavailable_ = true;
    done(answered(finished) ? VaultOutcome::Ok : VaultOutcome::Unavailable);
  });
}

}  // namespace vask::store
