/*
 * Implements the updater commands as a chain: check fetches the release description and stores an
 * offer under a numbered handle, download streams that offer's package into a .part file and
 * checks its signature on a worker thread, and install replaces the installation on a worker
 * thread. Worker results come back as queued calls on the application object, and they reach the
 * service only if it still exists. At most one job_ holds download state at a time. busy_ stays
 * set from the request until verification or installation ends, so no step starts while another
 * runs.
 */
#include "updater/updater_service.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <algorithm>
#include <random>
#include <system_error>

#include "bridge/command_args.h"
#include "updater/package_check.h"

namespace vask::updater {

namespace fs = std::filesystem;
using bridge::CommandArgs;
using bridge::CommandContext;
using bridge::CommandReply;
using nlohmann::json;

// An offer kept between check and install; a running job shares it, so dropping it from pending_
// does not free it mid-download.
struct PendingUpdate {
  UpdateOffer offer;
  fs::path downloaded;  // set once the package is here and its signature verified
};

// State of the single download under way, owned by job_ from the request until failDownload or
// verified takes it.
struct DownloadJob {
  int handle = 0;
  std::shared_ptr<PendingUpdate> update;
  std::string channel;
  bool thenInstall = false;
  // Answered only when the whole job ends, which for download_and_install includes the
  // installation.
  CommandReply reply;
  QPointer<QNetworkReply> network;
  std::unique_ptr<QFile> file;
  // received counts every byte taken from the network; unreported counts those not yet sent in a
  // Progress event.
  qint64 received = 0;
  qint64 total = -1;  // -1: the server did not say
  qint64 unreported = 0;
  // Set on the first 200 response, so bytes of redirect responses are never written.
  bool started = false;
  // First reason the download was given up; once set, later data is ignored and downloadFinished
  // rejects with it rather than with the error its abort causes.
  std::string failure;
};

namespace {

// The check is given up after this long without data, in the same way as kStallTimeoutMs.
constexpr int kCheckTimeoutMs = 30000;
// Without a byte for this long the download is given up (a stalled connection, not a slow one).
constexpr int kStallTimeoutMs = 60000;
// Redirects beyond this count end the download with an error; each one is also checked against the
// scope.
constexpr int kMaxRedirects = 5;

// Messages the page recognises as network failures (they are not reported as errors).
std::string networkFailure(const QNetworkReply& reply, const char* what) {
  // Cancellation reads as a timeout because the transfer timeout on both requests ends a reply
  // with OperationCanceledError, and every abort the service makes itself records its own message
  // first.
  switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
      return std::string(what) + ": connection refused";
    case QNetworkReply::RemoteHostClosedError:
      return std::string(what) + ": connection closed";
    case QNetworkReply::HostNotFoundError:
      return std::string(what) + ": DNS lookup failed for " + reply.url().host().toStdString();
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
      return std::string(what) + ": timed out";
    default:
      return std::string(what) + ": network error: " + reply.errorString().toStdString();
  }
}

// Accepts 1 to 128 ASCII letters, digits and - _ : / . characters; for example
// "updater:progress/1" passes and "a b" fails on the space.
bool validChannel(const std::string& name) {
  return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':' || c == '/' || c == '.';
  });
}

// Makes each .part name distinct, so two downloads of the same version never share a file.
std::string randomSuffix() {
  std::random_device random;
  return std::to_string(random());
}

// 0 when the reply carries no HTTP status, as after a connection failure; callers read 0 as a
// network error.
int httpStatus(const QNetworkReply& reply) { return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

}  // namespace

UpdaterService::UpdaterService(UpdaterSettings settings, PageEmitter emitEvent, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), emit_(std::move(emitEvent)) {}

UpdaterService::~UpdaterService() {
  if (job_ && job_->network) job_->network->abort();
}

std::optional<std::string> UpdaterService::registerCommands(bridge::CommandRouter& router) {
  // The handle must be an integer from 1 to INT32_MAX, the range check hands out from nextHandle_.
  auto handleOf = [](const json& args) { return static_cast<int>(CommandArgs(args).integer("rid", 1, INT32_MAX)); };
  auto channelOf = [](const json& args) {
    // An absent or empty channel means no progress events; a non-empty one must pass validChannel.
    std::string channel = CommandArgs(args).optionalString("channel", 128).value_or("");
    if (!channel.empty() && !validChannel(channel)) throw bridge::ArgumentError("`channel` must be an event name");
    return channel;
  };
  // Any error returned comes from the router; the platform service turns it into an exception.
  return router.registerFamily(
      "updater",
      {
          {"check", [this](const json&, const CommandContext&, CommandReply reply) { check(std::move(reply)); }},
          {"download",
           [this, handleOf, channelOf](const json& args, const CommandContext&, CommandReply reply) {
             download(handleOf(args), channelOf(args), false, std::move(reply));
           }},
          {"install",
           [this, handleOf](const json& args, const CommandContext&, CommandReply reply) {
             install(handleOf(args), std::move(reply));
           }},
          {"download_and_install",
           [this, handleOf, channelOf](const json& args, const CommandContext&, CommandReply reply) {
             // Same path as download, but verified goes on to install, and this one reply is
             // answered only at the end.
             download(handleOf(args), channelOf(args), true, std::move(reply));
           }},
      });
}

void UpdaterService::check(CommandReply reply) {
  // Without a key no package could be verified, so not even the check is made.
  if (!settings_.key) {
    reply.reject("updates are off in this build: it has no update public key");
    return;
  }
  QNetworkRequest request{QUrl(QString::fromStdString(settings_.endpoint))};
  request.setRawHeader("Accept", "application/json");
  request.setRawHeader("Cache-Control", "no-cache");
  // Redirects are not followed, so a 3xx answer fails below as an unexpected status.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(kCheckTimeoutMs);
  QNetworkReply* network = network_.get(request);
  auto body = std::make_shared<QByteArray>();
  connect(network, &QNetworkReply::readyRead, this, [network, body] {
    body->append(network->readAll());
    // Aborting stops reading past the limit; the finished handler then sees the oversized body and
    // reports that before any network error.
    if (body->size() > kMaxDescriptionBytes) network->abort();
  });
  connect(network, &QNetworkReply::finished, this, [this, network, body, reply] {
    // Deletion is deferred, so the reply can still be read in this handler.
    network->deleteLater();
    body->append(network->readAll());
    if (body->size() > kMaxDescriptionBytes) {
      reply.reject("the release description is too large");
      return;
    }
    const int status = httpStatus(*network);
    // No HTTP status means the request never got an answer.
    if (status == 0) {
      reply.reject(networkFailure(*network, "the update check failed"));
      return;
    }
    const json unchanged = {{"available", false}, {"currentVersion", settings_.running.text}};
    // A 204 is answered as no update.
    if (status == 204) {
      reply.resolve(unchanged);
      return;
    }
    if (status != 200) {
      reply.reject("the update check failed: the release endpoint answered HTTP " + std::to_string(status));
      return;
    }
    try {
      auto offer = readReleaseDescription(std::string_view(body->constData(), static_cast<std::size_t>(body->size())),
                                          settings_.running, settings_.platform, settings_.scope);
      // No offer gets the same answer as a 204.
      if (!offer) {
        reply.resolve(unchanged);
        return;
      }
      const int handle = nextHandle_++;
      auto update = std::make_shared<PendingUpdate>();
      update->offer = std::move(*offer);
      // Keeps at most kMaxPending offers; the lowest handle, which is the oldest since handles
      // only grow, goes first, so with 8 the ninth check drops handle 1.
      pending_[handle] = update;
      while (static_cast<int>(pending_.size()) > kMaxPending) pending_.erase(pending_.begin());
      // body and date become null when empty.
      reply.resolve({{"available", true},
                     {"rid", handle},
                     {"version", update->offer.version.text},
                     {"currentVersion", settings_.running.text},
                     {"body", update->offer.notes.empty() ? json(nullptr) : json(update->offer.notes)},
                     {"date", update->offer.date.empty() ? json(nullptr) : json(update->offer.date)}});
    } catch (const UpdateError& e) {
      reply.reject(e.what());
    }
  });
}

void UpdaterService::emitProgress(const std::string& channel, const json& payload) {
  // With no channel or no emitter the event is dropped silently.
  if (!channel.empty() && emit_) emit_(channel, payload);
}

void UpdaterService::download(int handle, std::string channel, bool thenInstall, CommandReply reply) {
  // All refusals come before anything touches the disk or the network.
  if (busy_) {
    reply.reject("an update is already being downloaded or installed");
    return;
  }
  const auto found = pending_.find(handle);
  // A handle never issued, trimmed from pending_, or spent by install needs a fresh check.
  if (found == pending_.end()) {
    reply.reject("unknown update handle " + std::to_string(handle) + "; check for updates again");
    return;
  }
  if (!settings_.key) {
    reply.reject("updates are off in this build: it has no update public key");
    return;
  }
  // Refused before a byte is fetched: this copy could not put the package anywhere.
  if (thenInstall && !settings_.installation) {
    reply.reject("this copy of the application cannot update itself: " + settings_.notInstalledReason);
    return;
  }
  std::error_code ec;
  // Errors are ignored here; a directory that could not be made shows up as the open failure
  // below.
  fs::create_directories(settings_.downloadDir, ec);
  // The reply is copied into the job; if the file cannot be opened the local job is dropped and no
  // state has changed.
  auto job = std::make_unique<DownloadJob>(DownloadJob{handle, found->second, std::move(channel), thenInstall, reply});
  // For example "vask-terminal-1.2.0-123456.part"; the platform service removes files with this
  // extension at the next start.
  const fs::path path = settings_.downloadDir / (settings_.productName + "-" + job->update->offer.version.text + "-" + randomSuffix() + ".part");
  job->file = std::make_unique<QFile>(QString::fromStdString(path.string()));
  if (!job->file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    reply.reject("the update cannot be downloaded: " + job->file->errorString().toStdString());
    return;
  }

  QNetworkRequest request{QUrl(QString::fromStdString(job->update->offer.url))};
  // The signature covers the bytes as served: no transparent decompression.
  request.setRawHeader("Accept-Encoding", "identity");
  // Each redirect waits for redirectAllowed, which the redirected handler emits only for targets
  // inside the scope.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  request.setTransferTimeout(kStallTimeoutMs);
  // busy_ and job_ are set before the request goes out, so its handlers find the job.
  busy_ = true;
  job_ = std::move(job);
  QNetworkReply* network = network_.get(request);
  job_->network = network;

  // A refused target records why before aborting, so downloadFinished reports the refusal rather
  // than a cancellation.
  connect(network, &QNetworkReply::redirected, this, [this, network](const QUrl& target) {
    std::string refusal;
    if (settings_.scope.check(target.toString(QUrl::FullyEncoded).toStdString(), &refusal)) {
      emit network->redirectAllowed();
      return;
    }
    if (job_) job_->failure = "the package download was redirected outside the allowed addresses: " + refusal;
    network->abort();
  });
  connect(network, &QNetworkReply::metaDataChanged, this, [this, network] {
    // This fires for each response in a redirect chain; only the first 200 starts the download.
    if (!job_ || job_->started) return;
    const int status = httpStatus(*network);
    if (status >= 300 && status < 400) return;  // a redirect being followed
    if (status != 200) {
      job_->failure = "the package download failed: the server answered HTTP " + std::to_string(status);
      if (network->error() == QNetworkReply::NoError) network->abort();  // an error status ends the reply itself
      return;
    }
    job_->started = true;
    const QVariant length = network->header(QNetworkRequest::ContentLengthHeader);
    // Without Content-Length total stays -1: there is no early size check and no short-download
    // check, and Started reports null.
    job_->total = length.isValid() ? length.toLongLong() : -1;
    // A size over the limit is refused before any byte is written.
    if (job_->total > kMaxPackageBytes) {
      job_->failure = "the update package is larger than allowed";
      network->abort();
      return;
    }
    emitProgress(job_->channel, {{"event", "Started"}, {"data", {{"contentLength", job_->total >= 0 ? json(job_->total) : json(nullptr)}}}});
  });
  connect(network, &QNetworkReply::readyRead, this, [this, network] {
    // Data of redirect responses, or data after a failure, is not written.
    if (!job_ || !job_->started || !job_->failure.empty()) return;
    const QByteArray chunk = network->readAll();
    job_->received += chunk.size();
    // Example: with 1000 bytes announced, a chunk that takes received to 1001 aborts; without an
    // announcement only kMaxPackageBytes bounds it.
    if (job_->received > kMaxPackageBytes || (job_->total >= 0 && job_->received > job_->total)) {
      job_->failure = "the update package is larger than announced";
      network->abort();
      return;
    }
    if (job_->file->write(chunk) != chunk.size()) {
      job_->failure = "the update cannot be saved: " + job_->file->errorString().toStdString();
      network->abort();
      return;
    }
    job_->unreported += chunk.size();
    // Example: chunks of 100 KiB emit one Progress of 300 KiB after the third, then the count
    // starts again from zero.
    if (job_->unreported >= kProgressStepBytes) {
      emitProgress(job_->channel, {{"event", "Progress"}, {"data", {{"chunkLength", job_->unreported}}}});
      job_->unreported = 0;
    }
  });
  // Success, abort and error all end here.
  connect(network, &QNetworkReply::finished, this, [this] { downloadFinished(); });
}

void UpdaterService::failDownload(const std::string& message) {
  // job_ is cleared and busy_ dropped before the reply, and the partial file is deleted, so
  // nothing of a failed job remains.
  auto job = std::move(job_);
  busy_ = false;
  if (!job) return;
  if (job->file) {
    job->file->close();
    job->file->remove();
  }
  job->reply.reject(message);
}

void UpdaterService::downloadFinished() {
  // Nothing to do when the job has already ended.
  if (!job_) return;
  QNetworkReply* network = job_->network;
  if (network) {
    network->deleteLater();
    // Bytes still buffered at the end are written only for a started download with no failure.
    if (job_->failure.empty() && job_->started) {
      const QByteArray rest = network->readAll();
      if (!rest.isEmpty()) {
        job_->received += rest.size();
        job_->unreported += rest.size();
        job_->file->write(rest);
      }
    }
  }
  // The order picks one message: a recorded failure first, then a short body, then the network
  // error, then the lack of any 200.
  if (!job_->failure.empty()) return failDownload(job_->failure);
  // A connection cut before the announced length is the commonest way a package arrives broken.
  if (job_->total >= 0 && job_->received < job_->total) {
    // For example 600 of 1000 bytes fails with "received 600 of 1000 bytes", even when the cut
    // also set a network error.
    return failDownload("the update download ended early: received " + std::to_string(job_->received) + " of " +
                        std::to_string(job_->total) + " bytes");
  }
  if (!network || network->error() != QNetworkReply::NoError) {
    return failDownload(network ? networkFailure(*network, "the update download failed") : "the update download failed");
  }
  if (!job_->started) return failDownload("the update download failed: no answer from the server");
  // Sends the remaining count, so the Progress events add up to every byte received.
  if (job_->unreported > 0) {
    emitProgress(job_->channel, {{"event", "Progress"}, {"data", {{"chunkLength", job_->unreported}}}});
    job_->unreported = 0;
  }
  if (!job_->file->flush()) return failDownload("the update cannot be saved: " + job_->file->errorString().toStdString());
  job_->file->close();

  // The signature check reads the whole file: off the main thread.
  const fs::path file = job_->file->fileName().toStdString();
  // Key, signature and handle are copied so the worker thread reads no member of the service;
  // busy_ and job_ stay set until verified runs.
  const MinisignPublicKey key = *settings_.key;
  const MinisignSignature signature = job_->update->offer.signature;
  const int handle = job_->handle;
  QPointer<UpdaterService> self(this);
  QThreadPool::globalInstance()->start([self, file, key, signature, handle] {
    std::optional<std::string> failure = checkPackageFile(file, key, signature);
    // Queued on the application object, the result runs on the main thread, and the QPointer drops
    // it if the service was destroyed meanwhile.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, file, handle, failure] {
          if (self) self->verified(handle, file, failure);
        },
        Qt::QueuedConnection);
  });
}

void UpdaterService::verified(int handle, fs::path file, std::optional<std::string> failure) {
  // A result that no longer matches the job under way is ignored.
  if (!job_ || job_->handle != handle) return;
  // A failed signature check deletes the file and rejects through failDownload.
  if (failure) return failDownload(*failure);
  auto job = std::move(job_);
  job->update->downloaded = file;
  emitProgress(job->channel, {{"event", "Finished"}});
  // busy_ is cleared first because install refuses while it is set; the job's reply is passed on
  // and answered there.
  busy_ = false;
  if (job->thenInstall) {
    install(handle, job->reply);
  } else {
    job->reply.resolve(nullptr);
  }
}

void UpdaterService::install(int handle, CommandReply reply) {
  if (busy_) {
    reply.reject("an update is already being downloaded or installed");
    return;
  }
  const auto found = pending_.find(handle);
  if (found == pending_.end()) {
    reply.reject("unknown update handle " + std::to_string(handle) + "; check for updates again");
    return;
  }
  const auto update = found->second;
  // Only verified sets downloaded, so an unverified package is never installed.
  if (update->downloaded.empty()) {
    reply.reject("the update has not been downloaded yet");
    return;
  }
  if (!settings_.installation) {
    reply.reject("this copy of the application cannot update itself: " + settings_.notInstalledReason);
    return;
  }
  // busy_ stays set until installed runs on the main thread.
  busy_ = true;
  // Everything the worker needs is copied, so it never touches the service.
  const Installation installation = *settings_.installation;
  const fs::path package = update->downloaded;
  const SemanticVersion version = update->offer.version;
  const std::string product = settings_.productName;
  const std::string platform = settings_.platform;
  QPointer<UpdaterService> self(this);
  QThreadPool::globalInstance()->start([self, installation, package, version, product, platform, handle, reply] {
    std::optional<std::string> failure;
    try {
      // Failure arrives as an exception; any std::exception becomes the message.
      replaceInstallation(installation, package, product, version, platform);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    std::error_code ec;
    // The package is deleted whether or not the replacement worked, so a retry needs a fresh check
    // and download.
    fs::remove(package, ec);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, handle, failure, reply] {
          // If the service is gone the reply is still answered directly, so the page is never left
          // waiting.
          if (self) self->installed(handle, failure, reply);
          else if (failure) reply.reject(*failure);
          else reply.resolve(nullptr);
        },
        Qt::QueuedConnection);
  });
}

void UpdaterService::installed(int handle, std::optional<std::string> failure, CommandReply reply) {
  busy_ = false;
  pending_.erase(handle);  // spent either way: its file is gone
  if (failure) {
    reply.reject(*failure);
    return;
  }
  reply.resolve(nullptr);
}

}  // namespace vask::updater
