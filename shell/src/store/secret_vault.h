#pragma once
// Where the values of secret store keys live: the operating system's credential store. Calls are
// asynchronous and complete on the main thread exactly once, within the vault's time-out.
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace vask::store {

enum class VaultOutcome {
  Ok,           // done; a read found the value or found nothing
  Unavailable,  // no credential store answered (none installed, no session bus, time-out, refusal)
};

class SecretVault {
 public:
  virtual ~SecretVault() = default;
  virtual void read(const QString& key, std::function<void(VaultOutcome, std::optional<std::string>)> done) = 0;
  virtual void write(const QString& key, const std::string& value, std::function<void(VaultOutcome)> done) = 0;
  virtual void remove(const QString& key, std::function<void(VaultOutcome)> done) = 0;
};

}  // namespace vask::store
