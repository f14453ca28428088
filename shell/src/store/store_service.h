#pragma once
// The persistent key-value store the page reaches as "plugin:store|...": JSON files in the
// stores' own folder of the application's data folder (see store_folder.h), opened by name and used through resource handles. Writes are atomic
// and bounded in size. The values of secret keys (the session tokens of "session.json") go to
// the credential store; where none answers they stay in the file, which only this user can read,
// and one warning line says so.
//
// Stores live on the main thread; file reads and writes run one at a time on a worker thread.
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bridge/command_router.h"
#include "bridge/resource_table.h"
#include "store/secret_vault.h"
#include "store/store_document.h"

namespace vask::store {

struct Store;

class StoreService final : public QObject {
 public:
  // `dataDir`: the folder the stores live in, and nothing else does.
  StoreService(QString dataDir, bridge::ResourceTable& resources, std::shared_ptr<SecretVault> vault,
               QObject* parent = nullptr);
  ~StoreService() override;

  std::optional<std::string> registerCommands(bridge::CommandRouter& router);

  // Saves every store with unsaved changes and waits for the writes (at most `timeoutMs`).
  void flush(int timeoutMs);

  // Keys whose values belong in the credential store, per store name.
  static std::set<std::string> secretKeysOf(const std::string& storeName);

 private:
  friend struct StoreHandle;

  void load(const nlohmann::json& args, bridge::CommandReply reply);
  void getStore(const nlohmann::json& args, bridge::CommandReply reply);
  std::shared_ptr<Store> storeFor(const nlohmann::json& args) const;
  std::string resolvePath(const std::string& name) const;
  bridge::ResourceId addHandle(const std::shared_ptr<Store>& store);
  void handleClosed(const std::shared_ptr<Store>& store);

  // Reads the file (and the vault) into `store`, then calls `done` with an error or "".
  void readInto(const std::shared_ptr<Store>& store, bool fresh, std::function<void(std::string)> done);
  void readSecrets(const std::shared_ptr<Store>& store, std::vector<std::string> keys, std::function<void()> done);
  void changed(const std::shared_ptr<Store>& store);
  void requestSave(const std::shared_ptr<Store>& store, std::optional<bridge::CommandReply> reply);
  void startSave(const std::shared_ptr<Store>& store);
  void syncSecrets(const std::shared_ptr<Store>& store, std::map<std::string, std::optional<std::string>> wanted,
                   std::function<void(bool keychain)> done);
  void writeFile(const std::shared_ptr<Store>& store, std::string bytes, std::function<void(std::string)> done);
  void warnFallback();

  QString dataDir_;
  bridge::ResourceTable& resources_;
  std::shared_ptr<SecretVault> vault_;
  QThreadPool io_;
  std::map<std::string, std::shared_ptr<Store>> open_;
  std::map<std::string, std::vector<bridge::CommandReply>> loading_;
  bool fallbackWarned_ = false;
};

}  // namespace vask::store
