/*
 * Keeps named JSON stores in memory on the main thread and sends their file and credential-store
 * work elsewhere. load resolves and reads a store once, however many callers ask at the same time,
 * and gives each caller its own resource handle. The command handlers edit the in-memory entries
 * and call changed, which arms a single-shot timer for that store. A save takes a snapshot, brings
 * the secret keys up to date in the vault one key at a time, then writes the rest (or everything,
 * if the vault failed) on the single I/O thread. Save requests that arrive while a write runs are
 * folded into one follow-up write, and a store whose last handle closed is dropped only after its
 * pending write ends.
 */
#include "store/store_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <stdexcept>
#include <variant>

#include "bridge/command_args.h"
#include "store/atomic_file.h"
#include "store/store_path.h"

namespace vask::store {

namespace {

// Delay between the last change and the automatic save; a burst of sets inside this window ends in
// one write.
constexpr int kDefaultAutoSaveMs = 100;
// Keys longer than this are refused by keyOf for every command that takes a key.
constexpr std::size_t kMaxKeyLength = 1024;
// Store files hold session data: readable by this user only, whatever else is kept in them.
constexpr mode_t kFileMode = 0600;

// Every message goes to stderr with the shell's prefix; nothing is shown to the page.
void warn(const std::string& text) { std::fprintf(stderr, "vask-terminal: %s\n", text.c_str()); }

// Used to name the put-aside copy without its folder: "/d/stores/session.json.bad" gives
// "session.json.bad", and a path with no slash comes back whole.
std::string fileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// One open store, shared by all of its handles and by every callback still in flight for it.
struct Store {
  std::string name;
  std::string path;
  std::set<std::string> secretKeys;
  StoreEntries entries;
  nlohmann::json defaults = nlohmann::json::object();
  // 0 saves on the next pass of the event loop; any value up to 60000 comes from load's options.
  int autoSaveMs = kDefaultAutoSaveMs;  // negative: only explicit saves
  bool dirty = false;
  // Number of live handles; when it falls to zero the store is dropped, right away or after its
  // pending write.
  int handles = 0;
  // Set when the last handle closed during or before a save; finish removes the store once that
  // save ends, unless addHandle cleared it in between.
  bool closing = false;
  // What the credential store is known to hold per secret key (absent: not known).
  std::map<std::string, std::optional<std::string>> vaultKnown;
  // Single-shot and restarted by every change, so it fires only after autoSaveMs without edits.
  std::unique_ptr<QTimer> autoSave;
  bool saving = false;
  // A save was asked for while one was running; finish starts exactly one more write for all of
  // them.
  bool saveAgain = false;
  // Replies settled by the write that is running now.
  std::vector<bridge::CommandReply> savingFor;
  // Replies waiting for the follow-up write; they move into savingFor when it starts.
  std::vector<bridge::CommandReply> nextSaveFor;
};

// The resource the page holds; closing it calls handleClosed, which lowers the store's handle
// count.
struct StoreHandle final : bridge::Resource {
  StoreHandle(StoreService* service, std::shared_ptr<Store> store) : service(service), store(std::move(store)) {}
  void closed() override { service->handleClosed(store); }
  std::string_view family() const override { return "store"; }
  StoreService* service;
  std::shared_ptr<Store> store;
};

namespace {

// Runs `work` on the I/O thread and `then` with its result on the main thread.
template <typename Result>
void onIoThread(QThreadPool& pool, QObject* context, std::function<Result()> work, std::function<void(Result)> then) {
  // If the context object is gone by the time the work ends, the result is dropped and `then`
  // never runs.
  QPointer<QObject> guard(context);
  pool.start([guard, work = std::move(work), then = std::move(then)]() mutable {
    // The work runs on the pool's thread; only the queued call below touches main-thread state.
    auto result = std::make_shared<Result>(work());
    if (!guard) return;
    QMetaObject::invokeMethod(
        guard.data(), [then = std::move(then), result] { then(std::move(*result)); }, Qt::QueuedConnection);
  });
}

// At most one of these is meaningful: a file, or a damage note (store starts empty), or an error
// (store is not opened).
struct ReadOutcome {
  std::optional<StoreFile> file;  // nullopt: no file (or it was put aside)
  std::string damage;             // why the file was put aside
  std::string error;              // why the store cannot be opened at all
};

// Turns the bytes on disk into a ReadOutcome, running on the I/O thread only.
ReadOutcome readStoreFile(const std::string& path) {
  ReadOutcome out;
  removeLeftoverTemporaries(path);
  auto read = readFileBounded(path, kMaxStoreBytes);
  // No file yet is not damage: the store opens empty and then gets its defaults.
  if (std::holds_alternative<FileMissing>(read)) return out;
  std::string problem;
  if (auto* bytes = std::get_if<std::string>(&read)) {
    auto parsed = parseStoreFile(*bytes);
    if (auto* file = std::get_if<StoreFile>(&parsed)) {
      out.file = std::move(*file);
      return out;
    }
    problem = std::get<StoreFileError>(parsed).message;
  } else {
    problem = std::get<FileReadError>(read).message;
  }
  // Damaged: keep the bytes for inspection and start empty; never write over them.
  if (auto aside = moveAside(path)) {
    out.damage = problem + "; kept aside as " + fileNameOf(*aside);
  } else {
    out.error = problem + " (and it could not be moved aside)";
  }
  return out;
}

}  // namespace

// The data folder is kept as given; resolvePath turns it into its canonical form on each call.
StoreService::StoreService(QString dataDir, bridge::ResourceTable& resources, std::shared_ptr<SecretVault> vault,
                           QObject* parent)
    : QObject(parent), dataDir_(std::move(dataDir)), resources_(resources), vault_(std::move(vault)) {
  // One thread: reads and writes of a file never overlap or reorder.
  io_.setMaxThreadCount(1);
}

// Waits for queued reads and writes to finish; their results are dropped because onIoThread's
// guard no longer points to this object.
StoreService::~StoreService() { io_.waitForDone(); }

// Only "session.json" has secret keys; every other store keeps all its values in its file.
std::set<std::string> StoreService::secretKeysOf(const std::string& storeName) {
  if (storeName == "session.json") return {"vask:accessToken", "vask:refreshToken"};
  return {};
}

// Example: with dataDir "/d/stores" and name "prefs/ui.json", the folder "/d/stores/prefs" is
// created and the result is "/d/stores/prefs/ui.json".
std::string StoreService::resolvePath(const std::string& name) const {
  const auto valid = validateStoreName(name);
  if (auto* error = std::get_if<StorePathError>(&valid)) throw bridge::ArgumentError(error->message);
  const QString root = QFileInfo(dataDir_).canonicalFilePath();
  const QString file = dataDir_ + QLatin1Char('/') + QString::fromStdString(name);
  const QString folder = QFileInfo(file).absolutePath();
  // The folder has to exist before canonicalFilePath can resolve links in it; otherwise that call
  // returns an empty string.
  if (!QDir().mkpath(folder)) throw std::runtime_error("cannot create the folder of store \"" + name + "\"");
  // A subfolder that is a link to elsewhere would lead the file out of the data folder.
  const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
  // The added '/' keeps "/d/stores2" from passing as inside "/d/stores"; an empty root means the
  // data folder could not be resolved, and the name is refused.
  if (root.isEmpty() || (canonicalFolder != root && !canonicalFolder.startsWith(root + QLatin1Char('/')))) {
    throw bridge::ArgumentError("store path \"" + name + "\" is not allowed: it leads outside the application's data folder");
  }
  return (canonicalFolder + QLatin1Char('/') + QFileInfo(file).fileName()).toStdString();
}

// A new handle also cancels a pending drop: a store reopened while its last save runs stays in
// open_.
bridge::ResourceId StoreService::addHandle(const std::shared_ptr<Store>& store) {
  const auto rid = resources_.add(std::make_shared<StoreHandle>(this, store));
  ++store->handles;
  store->closing = false;
  return rid;
}

// Called once for each handle that closes; only the last one has any effect.
void StoreService::handleClosed(const std::shared_ptr<Store>& store) {
  if (--store->handles > 0) return;
  // The last handle: unsaved changes of an auto-saving store are written before it is dropped.
  if (store->saving || (store->dirty && store->autoSaveMs >= 0)) {
    store->closing = true;
    requestSave(store, std::nullopt);
    return;
  }
  // The store object itself lives on as long as a callback still holds it.
  open_.erase(store->name);
}

// The rid in the arguments has to name a "store" handle; the lookup is left to the resource table.
std::shared_ptr<Store> StoreService::storeFor(const nlohmann::json& args) const {
  return resources_.get<StoreHandle>(bridge::CommandArgs(args).rid())->store;
}

// Resolves with a new handle. Options from a later load of a store that is already open or being
// read are checked but ignored.
void StoreService::load(const nlohmann::json& args, bridge::CommandReply reply) {
  const bridge::CommandArgs a(args);
  const std::string name = a.string("path", 4096);
  // Options are checked on every load, even when the store is open already and they go unused.
  int autoSaveMs = kDefaultAutoSaveMs;
  nlohmann::json defaults = nlohmann::json::object();
  if (const auto* options = a.optionalObject("options")) {
    const bridge::CommandArgs o(*options);
    const auto& autoSave = o.value("autoSave");
    // true gives the default delay, false gives -1 (explicit saves only), a number gives that
    // delay in ms, and null or no value keeps the default.
    if (autoSave.is_boolean()) autoSaveMs = autoSave.get<bool>() ? kDefaultAutoSaveMs : -1;
    else if (!autoSave.is_null()) autoSaveMs = static_cast<int>(o.integer("autoSave", 0, 60000));
    if (const auto* given = o.optionalObject("defaults")) {
      StoreEntries check;
      for (const auto& [key, value] : given->items()) check.set(key, value);  // bounds the defaults too
      defaults = *given;
    }
  }
  // This runs even for a store that is open already, so a bad name is refused and the folder is
  // created on every load.
  const std::string path = resolvePath(name);
  if (auto found = open_.find(name); found != open_.end()) {
    reply.resolve(addHandle(found->second));
    return;
  }
  auto store = std::make_shared<Store>();
  store->name = name;
  store->path = path;
  store->secretKeys = secretKeysOf(name);
  store->autoSaveMs = autoSaveMs;
  store->defaults = std::move(defaults);
  auto& waiting = loading_[name];
  waiting.push_back(reply);
  // Later callers share the first caller's read, and the Store built for them here is discarded.
  if (waiting.size() > 1) return;  // the first load of this name is already reading it

  readInto(store, true, [this, store](std::string error) {
    auto replies = std::move(loading_[store->name]);
    loading_.erase(store->name);
    // On failure every waiting caller is rejected and the name stays out of open_, so the next
    // load reads again.
    if (!error.empty()) {
      for (auto& r : replies) r.reject("loading store \"" + store->name + "\": " + error);
      return;
    }
    store->autoSave = std::make_unique<QTimer>();
    store->autoSave->setSingleShot(true);
    std::weak_ptr<Store> weak = store;
    // The timer holds only a weak pointer, so a pending timeout does not keep a dropped store
    // alive.
    connect(store->autoSave.get(), &QTimer::timeout, this, [this, weak] {
      if (auto s = weak.lock()) requestSave(s, std::nullopt);
    });
    open_[store->name] = store;
    for (auto& r : replies) {
      // A failure adding one handle rejects only that caller.
      try {
        r.resolve(addHandle(store));
      } catch (const std::exception& e) {
        r.reject(e.what());
      }
    }
  });
}

// Looks up an open store without loading it: resolves null when the name is not open, or a new
// handle when it is.
void StoreService::getStore(const nlohmann::json& args, bridge::CommandReply reply) {
  const std::string name = bridge::CommandArgs(args).string("path", 4096);
  const auto valid = validateStoreName(name);
  // Only validateStoreName runs here, not resolvePath, so no folder is created.
  if (auto* error = std::get_if<StorePathError>(&valid)) throw bridge::ArgumentError(error->message);
  const auto found = open_.find(name);
  reply.resolve(found == open_.end() ? nlohmann::json() : nlohmann::json(addHandle(found->second)));
}

// fresh is true for the first load, which fills in defaults; reload passes false, so keys missing
// from the file simply vanish.
void StoreService::readInto(const std::shared_ptr<Store>& store, bool fresh, std::function<void(std::string)> done) {
  onIoThread<ReadOutcome>(
      io_, this, [path = store->path] { return readStoreFile(path); },
      [this, store, fresh, done](ReadOutcome outcome) {
        if (!outcome.error.empty()) {
          done(outcome.error);
          return;
        }
        if (!outcome.damage.empty()) {
          warn("store \"" + store->name + "\" could not be read (" + outcome.damage + "); it starts empty");
        }
        StoreEntries entries;
        bool secretsInFile = false;
        if (outcome.file) {
          entries = std::move(outcome.file->entries);
          secretsInFile = outcome.file->secrets == SecretsLocation::File;
          // If any secret key sits in the file entries, the file is treated as the one holding the
          // secrets, whatever it records about where they are kept.
          for (const auto& key : store->secretKeys) secretsInFile = secretsInFile || entries.contains(key);
        }
        // Defaults fill what the file lacks, on the first open only.
        if (fresh) {
          for (const auto& [key, value] : store->defaults.items()) {
            if (!entries.contains(key) && !store->secretKeys.count(key)) entries.set(key, value);
          }
        }
        store->entries = std::move(entries);
        store->dirty = false;
        // Nothing is known about the vault after a read; when the file held the secrets, the next
        // save therefore writes every secret key to the vault.
        store->vaultKnown.clear();
        // A file that holds the secrets was written while no credential store answered: it is
        // newer than whatever the credential store may still have.
        if (store->secretKeys.empty() || secretsInFile) {
          done("");
          return;
        }
        // Each secret key is read from the vault and overrides any value already in the entries.
        readSecrets(store, {store->secretKeys.begin(), store->secretKeys.end()}, [done] { done(""); });
      });
}

// Reads the keys one after another from the back of the list, each read starting in the callback
// of the previous one, and calls done after the last.
void StoreService::readSecrets(const std::shared_ptr<Store>& store, std::vector<std::string> keys,
                               std::function<void()> done) {
  if (keys.empty()) {
    done();
    return;
  }
  const std::string key = keys.back();
  keys.pop_back();
  vault_->read(QString::fromStdString(store->name + "/" + key),
               [this, store, key, keys = std::move(keys), done](VaultOutcome outcome, std::optional<std::string> text) mutable {
                 if (outcome == VaultOutcome::Ok) {
                   // nullopt here records that the vault holds nothing for this key, so a later
                   // save that also wants nothing skips the remove.
                   store->vaultKnown[key] = text;
                   if (text) {
                     const auto value = nlohmann::json::parse(*text, nullptr, false);
                     // Text that is not valid JSON is ignored, and the key keeps whatever value
                     // the entries had.
                     if (!value.is_discarded()) store->entries.set(key, value);
                   }
                 } else {
                   // A failed read leaves vaultKnown unset for the key, so the next save writes it
                   // again.
                   warnFallback();
                 }
                 readSecrets(store, std::move(keys), std::move(done));
               });
}

void StoreService::changed(const std::shared_ptr<Store>& store) {
  store->dirty = true;
  // Restarting the single-shot timer pushes the save back after each change; if the store has no
  // timer yet, it only becomes dirty.
  if (store->autoSaveMs >= 0 && store->autoSave) store->autoSave->start(store->autoSaveMs);
}

void StoreService::requestSave(const std::shared_ptr<Store>& store, std::optional<bridge::CommandReply> reply) {
  // The save about to start or queued covers every change made so far, so the timer is not needed.
  if (store->autoSave) store->autoSave->stop();
  if (store->saving) {
    // Changes made while a write runs go into the next one.
    store->saveAgain = true;
    if (reply) store->nextSaveFor.push_back(*reply);
    return;
  }
  if (reply) store->savingFor.push_back(*reply);
  startSave(store);
}

// Sets dirty to false before writing, since the snapshot holds every change so far; an edit made
// during the save sets it again.
void StoreService::startSave(const std::shared_ptr<Store>& store) {
  store->saving = true;
  store->dirty = false;
  const StoreEntries snapshot = store->entries;
  StoreEntries plain = snapshot;
  std::map<std::string, std::optional<std::string>> wanted;
  for (const auto& key : store->secretKeys) {
    const auto* value = snapshot.find(key);
    // Secret values are compared and stored as their JSON text; a key that is not in the entries
    // maps to nullopt, which means remove it from the vault.
    wanted[key] = value ? std::optional<std::string>(dumpJson(*value)) : std::nullopt;
    plain.erase(key);
  }

  // Runs on the main thread once the file write has ended; a failed write sets dirty again so a
  // later save retries.
  auto finish = [this, store](std::string error) {
    auto replies = std::move(store->savingFor);
    store->savingFor.clear();
    store->saving = false;
    if (!error.empty()) store->dirty = true;
    for (auto& r : replies) {
      if (error.empty()) r.resolve(nullptr);
      else r.reject("saving store \"" + store->name + "\": " + error);
    }
    if (store->saveAgain) {
      store->saveAgain = false;
      // The replies queued during this write are settled by the next one.
      store->savingFor = std::move(store->nextSaveFor);
      store->nextSaveFor.clear();
      startSave(store);
      return;
    }
    if (store->closing && store->handles == 0) {
      store->closing = false;
      // Only this same object is erased, so a newer Store opened under the same name is left
      // alone.
      if (auto it = open_.find(store->name); it != open_.end() && it->second == store) open_.erase(it);
    }
  };

  if (store->secretKeys.empty()) {
    writeFile(store, serializeStoreFile(plain, SecretsLocation::None), finish);
    return;
  }
  // The plain entries go to the file when the vault took every secret; otherwise the whole
  // snapshot, secrets included, is written to the file.
  syncSecrets(store, std::move(wanted), [this, store, snapshot, plain, finish](bool keychain) {
    if (keychain) {
      writeFile(store, serializeStoreFile(plain, SecretsLocation::Keychain), finish);
    } else {
      warnFallback();
      writeFile(store, serializeStoreFile(snapshot, SecretsLocation::File), finish);
    }
  });
}

// wanted is sorted by key; only a run of keys at the front that already match vaultKnown is
// skipped before the first vault call.
void StoreService::syncSecrets(const std::shared_ptr<Store>& store, std::map<std::string, std::optional<std::string>> wanted,
                               std::function<void(bool keychain)> done) {
  // Skip what the credential store already holds; write or remove the rest, one at a time.
  while (!wanted.empty()) {
    auto known = store->vaultKnown.find(wanted.begin()->first);
    // Example: if vaultKnown has "vask:accessToken" set to the same text, it is skipped, and
    // "vask:refreshToken" with no known value stops the loop.
    if (known == store->vaultKnown.end() || known->second != wanted.begin()->second) break;
    wanted.erase(wanted.begin());
  }
  if (wanted.empty()) {
    done(true);
    return;
  }
  const auto [key, value] = *wanted.begin();
  wanted.erase(wanted.begin());
  auto next = [this, store, key, value, wanted = std::move(wanted), done](VaultOutcome outcome) mutable {
    if (outcome != VaultOutcome::Ok) {
      // The first failure ends the sync; keys not yet handled keep their old vaultKnown values.
      done(false);
      return;
    }
    // What the vault holds now is recorded, so an unchanged value is not written again next time.
    store->vaultKnown[key] = value;
    syncSecrets(store, std::move(wanted), std::move(done));
  };
  const QString vaultKey = QString::fromStdString(store->name + "/" + key);
  if (value) vault_->write(vaultKey, *value, std::move(next));
  else vault_->remove(vaultKey, std::move(next));
}

void StoreService::writeFile(const std::shared_ptr<Store>& store, std::string bytes, std::function<void(std::string)> done) {
  onIoThread<std::string>(
      io_, this,
      [path = store->path, bytes = std::move(bytes)] { return writeFileAtomically(path, bytes, kFileMode).value_or(""); },
      std::move(done));
}

// Warns once for each service, however many stores or saves fall back.
void StoreService::warnFallback() {
  if (fallbackWarned_) return;
  fallbackWarned_ = true;
  warn("no credential store answered; the session keeps its tokens in its store file, readable by this user only");
}

// Saves only auto-saving stores with changes; stores limited to explicit saves keep their unsaved
// changes.
void StoreService::flush(int timeoutMs) {
  for (auto& [name, store] : open_) {
    if (store->dirty && store->autoSaveMs >= 0) requestSave(store, std::nullopt);
  }
  const QDeadlineTimer deadline(timeoutMs);
  auto busy = [this] {
    for (const auto& [name, store] : open_) {
      if (store->saving) return true;
    }
    return false;
  };
  while (busy() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

std::optional<std::string> StoreService::registerCommands(bridge::CommandRouter& router) {
  using bridge::CommandArgs;
  using bridge::CommandContext;
  using bridge::CommandReply;
  using nlohmann::json;
  // Every command that takes a key bounds it to kMaxKeyLength.
  auto keyOf = [](const json& args) { return CommandArgs(args).string("key", kMaxKeyLength); };
  return router.registerFamily(
      "store",
      {
          {"load", [this](const json& args, const CommandContext&, CommandReply reply) { load(args, reply); }},
          {"get_store", [this](const json& args, const CommandContext&, CommandReply reply) { getStore(args, reply); }},
          {"set",
           [this, keyOf](const json& args, const CommandContext&, CommandReply reply) {
             auto store = storeFor(args);
             try {
               store->entries.set(keyOf(args), CommandArgs(args).value("value"));
             } catch (const std::length_error& e) {
               // A value that is too large is reported as an error and changed is not called.
               throw std::runtime_error(std::string("the value was not stored: ") + e.what());
             }
             changed(store);
             reply.resolve(nullptr);
           }},
          {"get",
           [this, keyOf](const json& args, const CommandContext&, CommandReply reply) {
             const auto* value = storeFor(args)->entries.find(keyOf(args));
             // Replies [value, found], so a stored null can be told apart from a missing key.
             reply.resolve(json::array({value ? *value : json(), value != nullptr}));
           }},
          {"has",
           [this, keyOf](const json& args, const CommandContext&, CommandReply reply) {
             reply.resolve(storeFor(args)->entries.contains(keyOf(args)));
           }},
          {"delete",
           [this, keyOf](const json& args, const CommandContext&, CommandReply reply) {
             auto store = storeFor(args);
             const bool removed = store->entries.erase(keyOf(args));
             // Deleting a key that is not there marks nothing and starts no save.
             if (removed) changed(store);
             reply.resolve(removed);
           }},
          {"clear",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             auto store = storeFor(args);
             store->entries.clear();
             // Even an empty store is marked changed, so a save follows.
             changed(store);
             reply.resolve(nullptr);
           }},
          {"reset",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             auto store = storeFor(args);
             StoreEntries fresh;
             // Every key of defaults is copied here, including secret keys, which readInto leaves
             // out.
             for (const auto& [key, value] : store->defaults.items()) fresh.set(key, value);
             store->entries = std::move(fresh);
             changed(store);
             reply.resolve(nullptr);
           }},
          {"keys",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             json out = json::array();
             for (const auto& [key, value] : storeFor(args)->entries.all()) out.push_back(key);
             reply.resolve(out);
           }},
          {"values",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             json out = json::array();
             for (const auto& [key, value] : storeFor(args)->entries.all()) out.push_back(value);
             reply.resolve(out);
           }},
          {"entries",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             json out = json::array();
             for (const auto& [key, value] : storeFor(args)->entries.all()) out.push_back(json::array({key, value}));
             reply.resolve(out);
           }},
          {"length",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             reply.resolve(storeFor(args)->entries.size());
           }},
          {"reload",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             auto store = storeFor(args);
             // Pending edits are thrown away, not saved; the entries now come from the file and
             // the vault.
             if (store->autoSave) store->autoSave->stop();
             readInto(store, false, [store, reply](std::string error) {
               if (error.empty()) reply.resolve(nullptr);
               else reply.reject("reloading store \"" + store->name + "\": " + error);
             });
           }},
          {"save",
           [this](const json& args, const CommandContext&, CommandReply reply) { requestSave(storeFor(args), reply); }},
      });
}

}  // namespace vask::store
