/*
 * Runs the page's HTTP fetches on a `QNetworkAccessManager`. "fetch" decodes and checks the
 * request and registers a `PendingRequest` handle for a shared `Exchange`. "fetch_send" starts the
 * network reply. When a final status arrives, `headersArrived` swaps the request handle for a
 * `ResponseBody` handle and resolves the send. "fetch_read_body" then pulls chunks through
 * `serveRead` until the body ends. Signal handlers hold only a `weak_ptr`, so closing or taking
 * the handles ends the exchange, and its destructor aborts the reply. `makeRoom` keeps the "http"
 * handles under the table limit by releasing the oldest unread bodies.
 */
#include "http/http_service.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <map>
#include <memory>
#include <stdexcept>

#include "bridge/command_args.h"
#include "http/fetch_config.h"

namespace vask::http {

using bridge::CommandReply;
using bridge::ResourceId;
using nlohmann::json;

// One request from description to the end of its body; both handles the page holds point here.
struct Exchange {
  // Holds the decoded and scope-checked request, including its canonical URL.
  FetchConfig config;
  QPointer<QNetworkReply> reply;
  QObject* context = nullptr;  // the service, for disconnecting its handlers
  // Settled by the first of: headers arrived, failure, timeout or cancel.
  std::optional<CommandReply> sendReply;
  // The one read of the body that may be waiting at a time.
  std::optional<CommandReply> readReply;
  std::unique_ptr<QTimer> timeout;
  // Exactly one of the two ids is live in the table: the request id until the headers arrive, the
  // body id after that.
  ResourceId requestRid = 0;
  ResourceId bodyRid = 0;
  bool sent = false;
  bool headersDelivered = false;
  bool finished = false;
  bool readStarted = false;
  // The first failure message recorded; later failures do not overwrite it.
  std::string failure;

  // The service's handlers are disconnected before the abort, so nothing from this reply reaches
  // the service once the exchange is gone. `deleteLater` leaves the deletion to the event loop.
  ~Exchange() {
    if (!reply) return;
    QObject::disconnect(reply, nullptr, context, nullptr);
    reply->abort();
    reply->deleteLater();
  }
};

struct PendingRequest final : bridge::Resource {
  explicit PendingRequest(std::shared_ptr<Exchange> exchange) : exchange(std::move(exchange)) {}
  // Closing the handle from the table aborts the network reply. The exchange itself is freed only
  // when nothing else holds it.
  void closed() override {
    if (exchange->reply) exchange->reply->abort();
  }
  std::string_view family() const override { return "http"; }
  std::shared_ptr<Exchange> exchange;
};

struct ResponseBody final : bridge::Resource {
  explicit ResponseBody(std::shared_ptr<Exchange> exchange) : exchange(std::move(exchange)) {}
  void closed() override {
    if (exchange->reply) exchange->reply->abort();
  }
  std::string_view family() const override { return "http"; }
  std::shared_ptr<Exchange> exchange;
};

namespace {

constexpr const char* kCancelled = "request cancelled";
constexpr const char* kReleased = "the response body was released unread to make room for newer requests";

// A redirect that Qt is about to follow: a redirect status, redirections allowed and a `Location`
// header. Such responses are not reported as the answer.
bool isFollowedRedirect(const QNetworkReply& reply, const Exchange& exchange) {
  const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
  return redirect && exchange.config.maxRedirections > 0 && reply.hasRawHeader("Location");
}

// Network-level failures; the others (404, 500...) are answers the page reads like any other.
bool isTransportError(QNetworkReply::NetworkError error) {
  // In Qt's error enum, values below `ContentAccessDenied` are connection and proxy failures, so a
  // 404 (`ContentNotFoundError`) is not a transport error. The two redirect errors are added to
  // the set.
  return error != QNetworkReply::NoError && (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::TooManyRedirectsError ||
                                             error == QNetworkReply::InsecureRedirectError);
}

std::string hostPart(const QUrl& url) {
  // Passes only a refusal description of the URL to the message, not the URL in full.
  return security::describeForRefusal(url.toString(QUrl::FullyEncoded).toStdString());
}

}  // namespace

HttpService::HttpService(security::UrlScope scope, bridge::ResourceTable& resources, QObject* parent)
    : QObject(parent), scope_(std::move(scope)), resources_(resources) {}

HttpService::~HttpService() = default;

void HttpService::send(ResourceId rid, CommandReply reply) {
  auto exchange = resources_.get<PendingRequest>(rid)->exchange;
  // Each request handle can be sent once.
  if (exchange->sent) throw std::runtime_error("the request was already sent");
  const FetchConfig& config = exchange->config;

  // Qt is handed the canonical text of the checked URL; it must read it the same way.
  const QUrl url(QString::fromStdString(config.url), QUrl::StrictMode);
  QString expectedHost = QString::fromStdString(config.parsedUrl.host);
  // `QUrl::host()` returns IPv6 literals without brackets, so "[::1]" is compared as "::1".
  if (expectedHost.startsWith(QLatin1Char('['))) expectedHost = expectedHost.mid(1, expectedHost.size() - 2);
  if (!url.isValid() || url.scheme() != QString::fromStdString(config.parsedUrl.scheme) || url.host() != expectedHost ||
      url.port(-1) != config.parsedUrl.port) {
    throw std::runtime_error("url not allowed on the configured scope: it does not read back the same");
  }

  QNetworkRequest request(url);
  std::map<std::string, QByteArray> headers;
  // Repeated names are joined in the order given. For example, two "X-A" entries "1" and "2"
  // become "1, 2". Keys are case-sensitive, so "X-A" and "x-a" are set separately.
  for (const auto& [name, value] : config.headers) {
    auto& slot = headers[name];
    slot = slot.isEmpty() ? QByteArray::fromStdString(value) : slot + ", " + QByteArray::fromStdString(value);
  }
  for (const auto& [name, value] : headers) request.setRawHeader(QByteArray::fromStdString(name), value);
  // Qt then waits for `redirectAllowed` before following. The `redirected` handler below emits it
  // only for targets inside the scope.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(config.maxRedirections);
  // Cookies and the cache are turned off in both directions, so each fetch is independent of the
  // others.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

  const QByteArray body(reinterpret_cast<const char*>(config.body.data()), static_cast<qsizetype>(config.body.size()));
  QNetworkReply* network = manager_.sendCustomRequest(request, QByteArray::fromStdString(config.method), body);
  // The bounded read buffer stops Qt from reading ahead while the page is not reading the body.
  network->setReadBufferSize(kReadBufferBytes);
  exchange->reply = network;
  exchange->context = this;
  exchange->sent = true;
  exchange->sendReply = reply;
  // The handlers capture this weak reference, so they never keep the exchange alive after its
  // handles are gone.
  std::weak_ptr<Exchange> weak = exchange;

  if (config.connectTimeoutMs) {
    exchange->timeout = std::make_unique<QTimer>();
    exchange->timeout->setSingleShot(true);
    // The timer runs only until the headers arrive. The request is failed before the abort, so the
    // timeout message is recorded first and the `finished` handler does nothing more for it.
    connect(exchange->timeout.get(), &QTimer::timeout, this, [this, weak] {
      auto ex = weak.lock();
      if (!ex || ex->headersDelivered) return;
      requestFailed(ex->requestRid, "request timed out after " + std::to_string(*ex->config.connectTimeoutMs) + " ms");
      if (ex->reply) ex->reply->abort();
    });
    exchange->timeout->start(*config.connectTimeoutMs);
  }

  connect(network, &QNetworkReply::redirected, this, [this, weak](const QUrl& target) {
    auto ex = weak.lock();
    if (!ex || !ex->reply) return;
    // The scope is checked again on every hop, not only for the first URL.
    if (scope_.allows(target.toString(QUrl::FullyEncoded).toStdString())) {
      emit ex->reply->redirectAllowed();
      return;
    }
    // Failing before the abort keeps this refusal as the recorded message, instead of the abort's
    // error text.
    requestFailed(ex->requestRid, "redirect to a url not allowed on the configured scope: " + hostPart(target));
    ex->reply->abort();
  });
  connect(network, &QNetworkReply::metaDataChanged, this, [this, weak] {
    auto ex = weak.lock();
    if (!ex || ex->headersDelivered || !ex->reply) return;
    // Waits for a real status code and skips redirect responses that will be followed.
    if (!ex->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() || isFollowedRedirect(*ex->reply, *ex)) return;
    headersArrived(ex->requestRid);
  });
  connect(network, &QNetworkReply::readyRead, this, [this, weak] {
    auto ex = weak.lock();
    if (!ex) return;
    // `readyRead` can arrive before the headers were reported; the headers are always delivered
    // first, then any waiting read is served.
    if (!ex->headersDelivered) headersArrived(ex->requestRid);
    if (ex->headersDelivered) serveRead(ex->bodyRid);
  });
  connect(network, &QNetworkReply::finished, this, [this, weak] {
    auto ex = weak.lock();
    if (!ex || !ex->reply) return;
    ex->finished = true;
    const bool answered = ex->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!ex->headersDelivered) {
      // With no status or with a transport error, the send is rejected. Any message recorded
      // earlier (timeout, cancel, refused redirect) takes precedence over Qt's error text.
      if (answered && !isTransportError(ex->reply->error())) headersArrived(ex->requestRid);
      else requestFailed(ex->requestRid, ex->failure.empty() ? ex->reply->errorString().toStdString() : ex->failure);
      // `headersArrived` can fail for lack of room; then there is no body handle to serve.
      if (!ex->headersDelivered) return;
    }
    // After the headers, a transport error means the body was cut short; the next read reports it
    // once the buffered data is drained.
    if (isTransportError(ex->reply->error()) && ex->failure.empty()) {
      ex->failure = "the response was cut off: " + ex->reply->errorString().toStdString();
    }
    serveRead(ex->bodyRid);
  });
}

void HttpService::headersArrived(ResourceId requestRid) {
  // The request handle may already have been cancelled, timed out or closed.
  if (!resources_.contains(requestRid)) return;
  auto exchange = resources_.get<PendingRequest>(requestRid)->exchange;
  if (exchange->headersDelivered || !exchange->reply) return;
  QNetworkReply& reply = *exchange->reply;
  exchange->headersDelivered = true;
  if (exchange->timeout) exchange->timeout->stop();
  // From here the page's request id no longer resolves; only the body id does.
  resources_.take<PendingRequest>(requestRid);
  try {
    makeRoom();
    exchange->bodyRid = resources_.add(std::make_shared<ResponseBody>(exchange));
    unreadBodies_.push_back(exchange->bodyRid);
    // Closed ids are pruned only once the list exceeds twice the table limit, which keeps each
    // call cheap while bounding the list's size.
    if (unreadBodies_.size() > 2 * bridge::ResourceTable::kMaxOpen) {
      std::erase_if(unreadBodies_, [this](ResourceId rid) { return !resources_.contains(rid); });
    }
  } catch (const std::exception& e) {
    if (exchange->sendReply) exchange->sendReply->reject(e.what());
    reply.abort();
    return;
  }
  json headers = json::array();
  for (const auto& [name, value] : reply.rawHeaderPairs()) {
    // Raw header values are decoded as UTF-8 for the JSON reply.
    headers.push_back(json::array({name.toStdString(), QString::fromUtf8(value).toStdString()}));
  }
  if (exchange->sendReply) {
    exchange->sendReply->resolve({
        {"status", reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()},
        {"statusText", reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString()},
        {"headers", headers},
        {"url", reply.url().toString(QUrl::FullyEncoded).toStdString()},
        {"rid", exchange->bodyRid},
    });
  }
}

void HttpService::requestFailed(ResourceId requestRid, const std::string& message) {
  if (!resources_.contains(requestRid)) return;
  auto exchange = resources_.take<PendingRequest>(requestRid)->exchange;
  // Keeps the first recorded failure; the send is rejected with that message.
  if (exchange->failure.empty()) exchange->failure = message;
  if (exchange->sendReply) exchange->sendReply->reject(exchange->failure);
}

void HttpService::makeRoom() {
  // Oldest first; handles already closed, or whose body is being read, are passed over.
  while (resources_.count("http") >= bridge::ResourceTable::kMaxOpen && !unreadBodies_.empty()) {
    const ResourceId oldest = unreadBodies_.front();
    unreadBodies_.pop_front();
    if (!resources_.contains(oldest)) continue;
    auto exchange = resources_.get<ResponseBody>(oldest)->exchange;
    if (exchange->readStarted) continue;
    exchange->failure = kReleased;
    resources_.close(oldest);
  }
}

void HttpService::readBody(ResourceId rid, CommandReply reply) {
  auto exchange = resources_.get<ResponseBody>(rid)->exchange;
  // Once a read has started, `makeRoom` never releases this body.
  exchange->readStarted = true;
  // A second read is allowed only after the first has settled.
  if (exchange->readReply && !exchange->readReply->settled()) throw std::runtime_error("a read of this body is already waiting");
  exchange->readReply = reply;
  serveRead(rid);
}

void HttpService::serveRead(ResourceId rid) {
  if (!resources_.contains(rid)) return;
  auto exchange = resources_.get<ResponseBody>(rid)->exchange;
  if (!exchange->readReply || exchange->readReply->settled()) return;
  CommandReply reply = *exchange->readReply;
  // Buffered data is served in chunks of at most `kChunkBytes`.
  if (exchange->reply && exchange->reply->bytesAvailable() > 0) {
    const QByteArray chunk = exchange->reply->read(kChunkBytes);
    // The last chunk of a complete response ends the body at once: a page that reads no further
    // (a response nobody looks at past its first chunk) leaves no handle behind.
    const bool last = exchange->finished && exchange->failure.empty() && exchange->reply->bytesAvailable() == 0;
    // The handle is removed before the reply is resolved, so the id is already gone when the page
    // sees `done`.
    if (last) resources_.take<ResponseBody>(rid);
    reply.resolve({{"chunk", bridge::encodeByteArray(chunk.constData(), static_cast<std::size_t>(chunk.size()))}, {"done", last}});
    return;
  }
  // The read stays pending until more data arrives or the reply finishes.
  if (!exchange->finished) return;  // readyRead or finished will call again
  // Without buffered data after the end, the body ends with an error if a failure was recorded,
  // otherwise with an empty final chunk.
  resources_.take<ResponseBody>(rid);
  if (!exchange->failure.empty()) reply.reject(exchange->failure);
  else reply.resolve({{"chunk", json::array()}, {"done", true}});
}

void HttpService::cancel(ResourceId rid) {
  // Cancelling works only before the headers arrive, while the request handle is still in the
  // table.
  auto exchange = resources_.take<PendingRequest>(rid)->exchange;
  exchange->failure = kCancelled;
  if (exchange->sendReply) exchange->sendReply->reject(kCancelled);
  if (exchange->reply) exchange->reply->abort();
}

void HttpService::cancelBody(ResourceId rid) {
  // Cancelling rejects a waiting read with the cancel message and aborts the reply.
  auto exchange = resources_.take<ResponseBody>(rid)->exchange;
  exchange->failure = kCancelled;
  if (exchange->readReply) exchange->readReply->reject(kCancelled);
  if (exchange->reply) exchange->reply->abort();
}

std::optional<std::string> HttpService::registerCommands(bridge::CommandRouter& router) {
  using bridge::CommandArgs;
  using bridge::CommandContext;
  return router.registerFamily(
      "http",
      {
          {"fetch",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             // Nothing is sent yet: the request is decoded (and may throw), room is made, and the
             // page receives the request id for "fetch_send".
             auto exchange = std::make_shared<Exchange>();
             exchange->config = decodeFetchConfig(args, scope_);
             makeRoom();
             exchange->requestRid = resources_.add(std::make_shared<PendingRequest>(exchange));
             reply.resolve(exchange->requestRid);
           }},
          {"fetch_send",
           [this](const json& args, const CommandContext&, CommandReply reply) { send(CommandArgs(args).rid(), reply); }},
          {"fetch_read_body",
           [this](const json& args, const CommandContext&, CommandReply reply) { readBody(CommandArgs(args).rid(), reply); }},
          {"fetch_cancel",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             cancel(CommandArgs(args).rid());
             reply.resolve(nullptr);
           }},
          {"fetch_cancel_body",
           [this](const json& args, const CommandContext&, CommandReply reply) {
             cancelBody(CommandArgs(args).rid());
             reply.resolve(nullptr);
           }},
      });
}

}  // namespace vask::http
