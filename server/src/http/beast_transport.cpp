/*
 * Serves HTTP/1.1 over Boost.Beast and hands each request to an httplib-style handler. The
 * acceptor admits connections against a global cap and a per-address cap. Each `Session` scans the
 * header block itself, lets the Beast parser read the body, runs the handler on a worker pool, and
 * then posts the answer back to the connection's strand to be written. Chunked-provider answers
 * run on a detached thread per stream that writes through blocking hand-offs to the strand.
 * `stop()` closes the acceptor, stops the I/O context, waits up to 5 s for streams, and then joins
 * the workers.
 */
#include "http/beast_transport.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "http/response_compression.h"
#include "log.h"
#include "util/json.h"

namespace vask::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;

struct BeastTransport::Impl {
  Impl(TransportLimits l, Handler h, BodyLimit b)
      : limits(l), handler(std::move(h)), bodyLimit(std::move(b)), acceptor(ioc) {
    // An `ioThreads` value of 0 or less means one per hardware thread, and at least one. The
    // worker pool also gets at least one thread.
    if (limits.ioThreads <= 0) limits.ioThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workers.emplace(static_cast<std::size_t>(std::max(1, limits.workerThreads)));
  }

  TransportLimits limits;
  Handler handler;
  BodyLimit bodyLimit;

  // Declared before the I/O context: sessions destroyed with it still count themselves out.
  std::atomic<bool> stopping{false};
  // Admitted connections only. Refused sockets are undone inside `admit`.
  std::atomic<int> connections{0};
  std::mutex addressMutex;
  // Keyed by the textual address. Entries are erased when they reach zero, so the map holds only
  // addresses with open connections.
  std::unordered_map<std::string, int> perAddress;
  // The number of running producer threads. `stop()` waits on `streamsDone` until this reaches 0.
  std::atomic<int> streams{0};
  std::mutex streamMutex;
  std::condition_variable streamsDone;

  asio::io_context ioc;
  tcp::acceptor acceptor;
  std::optional<asio::thread_pool> workers;  // destroyed first: its queued jobs hold sessions

  // Counts a new connection in; false when a cap is reached.
  bool admit(const std::string& address) {
    // Incrementing first and undoing on failure means concurrent admits cannot push the total past
    // the cap. Example: with `maxConnections` = 2 and a previous value of 2, the call is refused
    // and the count goes back to 2.
    if (connections.fetch_add(1) >= limits.maxConnections) {
      connections.fetch_sub(1);
      return false;
    }
    std::lock_guard lock(addressMutex);
    int& n = perAddress[address];
    if (n >= limits.maxConnectionsPerAddress) {
      connections.fetch_sub(1);
      // Removes the entry `operator[]` just created, so a refused address leaves nothing behind.
      if (n == 0) perAddress.erase(address);
      return false;
    }
    ++n;
    return true;
  }
  // The counterpart of `admit`. Only a `Session` that was admitted calls it, from its destructor.
  void release(const std::string& address) {
    connections.fetch_sub(1);
    std::lock_guard lock(addressMutex);
    auto it = perAddress.find(address);
    if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
  }

  void accept();
};

namespace {

std::string reasonOf(int status) {
  // A status that Beast does not know yields "Unknown".
  const auto text = bhttp::obsolete_reason(bhttp::int_to_status(static_cast<unsigned>(status)));
  return text.empty() ? std::string("Unknown") : std::string(text);
}

std::string errorBody(const std::string& message, const std::string& code) {
  return dumpJson(json{{"message", message}, {"code", code}});
}

// ASCII case-insensitive comparison. The casts to `unsigned char` keep `tolower` defined for bytes
// above 127.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// One request and its answer, shared between the I/O strand, a worker and a stream producer.
struct Exchange {
  httplib::Request req;
  httplib::Response res;
  bool head = false;
  bool keepAlive = true;
  // Set in `run` when the provider delivers fewer bytes than promised. `respond` then closes the
  // connection after writing.
  bool truncated = false;         // a fixed-length answer whose provider stopped early (test faults)
  std::size_t declaredLength = 0;  // its promised length
};

// Every pending completion handler holds a `shared_from_this()` copy. The session dies when the
// last one drops, and its destructor then releases the admission.
class Session : public std::enable_shared_from_this<Session> {
public:
  Session(BeastTransport::Impl& t, tcp::socket socket, std::string address, bool admitted)
      : t_(t), stream_(std::move(socket)), address_(std::move(address)), admitted_(admitted) {}
  ~Session() {
    if (admitted_) t_.release(address_);
  }

  void start() {
    if (!admitted_) {
      // A refused connection still gets a 503 with Retry-After 5 and then a lingering close,
      // instead of being cut off silently.
      refuse(503, "The server has too many connections. Please try again.", "too_many_connections", "5");
      return;
    }
    readRequest();
  }

private:
  // --- reading ---------------------------------------------------------------------------------

  void readRequest() {
    // Resets the flag so the header deadline restarts for each request on a kept-alive connection.
    requestStarted_ = false;
    scanHeader();
  }

  void scanHeader() {
    const auto data = buffer_.data();
    std::string_view view(static_cast<const char*>(data.data()), data.size());
    // A client may send empty lines between requests.
    std::size_t skip = 0;
    while (skip + 1 < view.size() && view[skip] == '\r' && view[skip + 1] == '\n') skip += 2;
    // Example: a buffer starting with "\r\n\r\nGET" skips 4 bytes, then scans again from "GET".
    if (skip) {
      buffer_.consume(skip);
      return scanHeader();
    }
    const auto end = view.find("\r\n\r\n");
    if (end == std::string_view::npos) {
      // Size limits are checked on each partial read, so an endless header is refused without
      // waiting for its end. A 414 is sent only while not even the first line has ended.
      if (view.size() > t_.limits.header.maxHeaderBytes)
        return refuse(431, "Request header fields are too large", "headers_too_large");
      if (view.find("\r\n") == std::string_view::npos && view.size() > t_.limits.header.maxRequestLine)
        return refuse(414, "Request URI is too long", "uri_too_long");
      if (!view.empty() && !requestStarted_) {
        // The header must be complete within its time from the first byte, however slowly it trickles.
        requestStarted_ = true;
        headerDeadline_ = std::chrono::steady_clock::now() + t_.limits.headerTimeout;
      }
      // Before any byte of a request arrives, the first request waits `headerTimeout` and later
      // ones wait `idleTimeout`. Once a byte arrives, a fixed deadline applies however slowly the
      // rest comes.
      if (requestStarted_)
        stream_.expires_at(headerDeadline_);
      else
        stream_.expires_after(served_ == 0 ? t_.limits.headerTimeout : t_.limits.idleTimeout);
      // Reads at most 8192 bytes per call into `buffer_`, then scans the whole buffer again.
      stream_.async_read_some(buffer_.prepare(8192), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
        if (ec) return self->close();
        self->buffer_.commit(n);
        self->scanHeader();
      });
      return;
    }
    const std::string_view block = view.substr(0, end + 4);
    // The full header block goes through `checkHeaderBlock` before the parser sees it.
    if (auto problem = checkHeaderBlock(block, t_.limits.header))
      return refuse(problem->status, problem->message, problem->code);

    // A new parser is made for each request. The body limit stays open while the header is fed in
    // and is set to the route's limit afterwards.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(t_.limits.header.maxHeaderBytes + 4));
    parser_->body_limit(boost::none);
    beast::error_code ec;
    // Only the header block is fed in. Body bytes or a pipelined request already in `buffer_` stay
    // there for `async_read`.
    const std::size_t used = parser_->put(asio::buffer(block.data(), block.size()), ec);
    if (ec || !parser_->is_header_done()) return refuse(400, "Malformed request", "bad_request");
    buffer_.consume(used);

    auto& req = parser_->get();
    const std::size_t limit = t_.bodyLimit(req.method_string(), req.target());
    // A declared `Content-Length` over the limit is refused before any body is read. Bodies
    // without a declared length are caught by `body_limit` in `readBody`.
    if (const auto length = parser_->content_length(); length && *length > limit)
      return refuse(413, "Request body is too large", "payload_too_large");
    parser_->body_limit(limit);
    // A request with no body is already complete here and goes straight to the handler.
    if (parser_->is_done()) return dispatch();
    const auto expect = req[bhttp::field::expect];
    if (!expect.empty()) {
      if (!iequals(expect, "100-continue")) return refuse(417, "Expectation failed", "expectation_failed");
      // The interim reply is kept alive by the `shared_ptr` captured in the handler until the
      // write finishes.
      auto interim = std::make_shared<std::string>("HTTP/1.1 100 Continue\r\n\r\n");
      stream_.expires_after(t_.limits.writeTimeout);
      asio::async_write(stream_, asio::buffer(*interim),
                        [self = shared_from_this(), interim](beast::error_code ec, std::size_t) {
                          if (ec) return self->close();
                          self->readBody();
                        });
      return;
    }
    readBody();
  }

  void readBody() {
    stream_.expires_after(t_.limits.bodyTimeout);
    bhttp::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      // Connection-level errors close silently, without an answer. Any other parse error gets a
      // 400.
      if (ec == bhttp::error::body_limit) return self->refuse(413, "Request body is too large", "payload_too_large");
      if (ec == beast::error::timeout || ec == asio::error::eof || ec == bhttp::error::end_of_stream ||
          ec == bhttp::error::partial_message || ec == asio::error::connection_reset ||
          ec == asio::error::operation_aborted)
        return self->close();
      if (ec) return self->refuse(400, "Malformed request body", "bad_request");
      self->dispatch();
    });
  }

  // --- handling --------------------------------------------------------------------------------

  void dispatch() {
    // Copies the Beast message into an `httplib::Request`. The path is URL-decoded and the query
    // is parsed into `params`. The parser is reset once its body has been moved out.
    auto ex = std::make_shared<Exchange>();
    auto& msg = parser_->get();
    auto& req = ex->req;
    req.method = std::string(msg.method_string());
    req.target = std::string(msg.target());
    req.version = msg.version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
    const auto q = req.target.find('?');
    req.path = httplib::detail::decode_url(req.target.substr(0, q), false);
    if (q != std::string::npos) httplib::detail::parse_query_text(req.target.substr(q + 1), req.params);
    for (const auto& field : msg) req.headers.emplace(std::string(field.name_string()), std::string(field.value()));
    req.body = std::move(msg.body());
    req.remote_addr = address_;
    req.remote_port = port_;
    ex->head = msg.method() == bhttp::verb::head;
    ++served_;
    // Example: with `maxKeepAliveRequests` = 100, the 100th request on a connection gets
    // Connection: close.
    ex->keepAlive = msg.keep_alive() && served_ < t_.limits.maxKeepAliveRequests;
    parser_.reset();

    // The handler runs on a worker, and the answer is posted back to the socket's strand, so
    // socket operations stay on it. The next request is not read until `respond` finishes, so one
    // connection never has two requests in flight.
    asio::post(*t_.workers, [self = shared_from_this(), ex] {
      self->run(*ex);
      asio::post(self->stream_.get_executor(), [self, ex] { self->respond(ex); });
    });
  }

  // On a worker thread: the handler, then whatever work the answer needs before it is written.
  void run(Exchange& ex) {
    try {
      t_.handler(ex.req, ex.res);
    } catch (const std::exception& e) {
      log::error("handler_failed", {{"error", e.what()}});
      ex.res = httplib::Response();
      ex.res.status = 500;
      ex.res.set_content(errorBody("Internal server error", "internal"), "application/json; charset=utf-8");
    } catch (...) {
      ex.res = httplib::Response();
      ex.res.status = 500;
      ex.res.set_content(errorBody("Internal server error", "internal"), "application/json; charset=utf-8");
    }
    auto& res = ex.res;
    // httplib leaves `status` at -1 when the handler sets none. It becomes 200 here.
    if (res.status == -1) res.status = 200;
    if (t_.stopping) ex.keepAlive = false;
    // Chunked providers are not run here. `startStream` runs them later on their own thread.
    if (res.is_chunked_content_provider_) return;
    if (res.content_provider_) {
      // A fixed-length provider (files shared with a cache, test truncation): gather its bytes.
      ex.declaredLength = res.content_length_;
      std::string body;
      body.reserve(res.content_length_);
      httplib::DataSink sink;
      sink.write = [&body](const char* d, std::size_t n) {
        body.append(d, n);
        return true;
      };
      sink.is_writable = [] { return true; };
      // Stops when the provider returns false or adds nothing. Example: with `content_length_` =
      // 100 and a provider that writes 60 bytes then nothing, `truncated` is set, the header still
      // says 100, and the connection is closed after the write.
      while (body.size() < res.content_length_) {
        const std::size_t before = body.size();
        if (!res.content_provider_(body.size(), res.content_length_ - body.size(), sink) || body.size() == before) {
          ex.truncated = body.size() < res.content_length_;
          break;
        }
      }
      res.content_provider_ = nullptr;
      res.body = std::move(body);
      return;  // provider bodies are sent as they are (already compressed, or cut on purpose)
    }
    // No compression for HEAD, 204, 304, or answers that already carry a Content-Encoding.
    if (ex.head || res.status == 204 || res.status == 304 || res.has_header("Content-Encoding")) return;
    const std::string type = res.get_header_value("Content-Type");
    if (!compressibleType(type)) return;
    try {
      if (auto packed = compressForClient(res.body, type, ex.req.get_header_value("Accept-Encoding"),
                                          t_.limits.compressAbove)) {
        res.body = std::move(packed->body);
        res.set_header("Content-Encoding", packed->coding);
      }
    } catch (const std::exception& e) {
      log::warn("compression_failed", {{"error", e.what()}});
    }
    // Caches must key on the coding whether or not this answer was compressed.
    const std::string vary = res.get_header_value("Vary");
    // Appends the coding once. Example: "Origin" becomes "Origin, Accept-Encoding", and no Vary
    // becomes "Accept-Encoding". This also happens when compression failed or was not chosen.
    if (vary.find("Accept-Encoding") == std::string::npos) {
      res.headers.erase("Vary");
      res.set_header("Vary", vary.empty() ? "Accept-Encoding" : vary + ", Accept-Encoding");
    }
  }

  std::string headerBlock(const Exchange& ex, bool chunked) const {
    const auto& res = ex.res;
    std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + reasonOf(res.status) + "\r\n";
    for (const auto& [name, value] : res.headers) {
      // The handler's framing headers are dropped and written here, so they always match what is
      // actually sent.
      if (iequals(name, "Content-Length") || iequals(name, "Transfer-Encoding") || iequals(name, "Connection"))
        continue;
      out += name + ": " + value + "\r\n";
    }
    if (chunked) {
      out += "Transfer-Encoding: chunked\r\n";
    } else if (res.status >= 200 && res.status != 204 && res.status != 304) {
      const std::size_t length = ex.truncated ? ex.declaredLength : res.body.size();
      out += "Content-Length: " + std::to_string(length) + "\r\n";
    }
    if (!ex.keepAlive) out += "Connection: close\r\n";
    else if (ex.req.version == "HTTP/1.0") out += "Connection: keep-alive\r\n";
    out += "\r\n";
    return out;
  }

  void respond(std::shared_ptr<Exchange> ex) {
    // A HEAD request for a streamed answer gets only a plain header block, and no producer thread
    // is started.
    if (ex->res.is_chunked_content_provider_ && !ex->head) return startStream(std::move(ex));
    auto bytes = std::make_shared<std::string>(headerBlock(*ex, false));
    if (!ex->head) *bytes += ex->res.body;
    stream_.expires_after(t_.limits.writeTimeout);
    asio::async_write(stream_, asio::buffer(*bytes), [self = shared_from_this(), bytes, ex](beast::error_code ec, std::size_t) {
      // A truncated body is followed by a close, so the client sees the answer as cut short.
      if (ec || ex->truncated) return self->close();
      self->afterAnswer(*ex);
    });
  }

  void afterAnswer(const Exchange& ex) {
    if (!ex.keepAlive || t_.stopping) return lingeringClose();
    readRequest();
  }

  // --- event streams ---------------------------------------------------------------------------

  void startStream(std::shared_ptr<Exchange> ex) {
    // After the header write, the expiry is turned off because a stream may stay idle between
    // events; each `writeBlocking` sets its own expiry. The detached thread holds `self`, and
    // `streams` lets `stop()` wait for it.
    auto bytes = std::make_shared<std::string>(headerBlock(*ex, true));
    stream_.expires_after(t_.limits.writeTimeout);
    asio::async_write(stream_, asio::buffer(*bytes), [self = shared_from_this(), bytes, ex](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      self->stream_.expires_never();
      self->t_.streams.fetch_add(1);
      std::thread([self, ex] {
        self->produce(*ex);
        {
          // The count is decremented under the mutex before notifying, so `stop()`'s wait
          // predicate cannot miss the change.
          std::lock_guard lock(self->t_.streamMutex);
          self->t_.streams.fetch_sub(1);
        }
        self->t_.streamsDone.notify_all();
      }).detach();
    });
  }

  // On the stream's own thread: runs the producer; each write waits for the socket, so a slow
  // reader slows its own producer and nothing else.
  void produce(Exchange& ex) {
    bool done = false;
    httplib::DataSink sink;
    // A write of zero bytes sends nothing and only reports whether the socket is still usable.
    // Example: 26 bytes go out as "1a\r\n", the data, then "\r\n".
    sink.write = [this](const char* d, std::size_t n) {
      if (n == 0) return !broken_.load();
      char size[20];
      std::snprintf(size, sizeof size, "%zx\r\n", n);
      return writeBlocking(std::string(size) + std::string(d, n) + "\r\n");
    };
    sink.done = [&done] { done = true; };
    sink.is_writable = [this] { return !broken_.load() && !t_.stopping.load(); };
    bool cut = false;
    try {
      std::size_t offset = 0;
      // `offset` counts provider calls, not bytes, and each call asks for length 0.
      while (!done && !broken_ && !t_.stopping) {
        if (!ex.res.content_provider_(offset, 0, sink)) {
          cut = true;
          break;
        }
        ++offset;
      }
    } catch (const std::exception& e) {
      log::error("stream_failed", {{"error", e.what()}});
      cut = true;
    }
    ex.res.content_provider_success_ = !cut;
    // The final zero-length chunk is sent only on a clean end. Otherwise closing the connection
    // tells the client the stream was cut.
    if (cut || broken_ || t_.stopping || !writeBlocking("0\r\n\r\n")) {
      asio::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
      return;
    }
    // Written on this thread and read on the strand. The `post` that follows orders the two.
    keepAliveAfterStream_ = ex.keepAlive;
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->afterStream(); });
  }

  void afterStream() {
    if (!keepAliveAfterStream_ || t_.stopping) return lingeringClose();
    readRequest();
  }

  // Posts the write to the strand and blocks this producer thread until it finishes. It waits in
  // 200 ms steps so `stop()` can abandon the wait. The buffer and the promise are kept alive by
  // the handler's captures even when the waiter has given up.
  bool writeBlocking(std::string bytes) {
    if (broken_ || t_.stopping) return false;
    auto data = std::make_shared<std::string>(std::move(bytes));
    auto result = std::make_shared<std::promise<bool>>();
    auto future = result->get_future();
    asio::post(stream_.get_executor(), [self = shared_from_this(), data, result] {
      self->stream_.expires_after(self->t_.limits.writeTimeout);
      asio::async_write(self->stream_, asio::buffer(*data), [self, data, result](beast::error_code ec, std::size_t) {
        // The expiry is cleared after each write because the stream may idle until the next event.
        self->stream_.expires_never();
        if (ec) self->broken_ = true;
        result->set_value(!ec);
      });
    });
    while (future.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready)
      if (t_.stopping) return false;
    return future.get();
  }

  // --- ending ----------------------------------------------------------------------------------

  void refuse(int status, const std::string& message, const std::string& code, const std::string& retryAfter = {}) {
    const std::string body = errorBody(message, code);
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) + "\r\n";
    head += "Content-Type: application/json; charset=utf-8\r\n";
    if (!retryAfter.empty()) head += "Retry-After: " + retryAfter + "\r\n";
    head += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    auto bytes = std::make_shared<std::string>(head + body);
    stream_.expires_after(t_.limits.writeTimeout);
    asio::async_write(stream_, asio::buffer(*bytes), [self = shared_from_this(), bytes](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      self->lingeringClose();
    });
  }

  // Stops sending, then reads (and drops) what the client still sends for a moment, so that
  // closing does not reset the connection before the client has read the answer.
  void lingeringClose() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    drain_ = std::make_shared<std::array<char, 4096>>();
    // Draining stops after 2 s, or after 1 MiB as `drainSome` checks.
    stream_.expires_after(std::chrono::seconds(2));
    drainSome(0);
  }
  void drainSome(std::size_t total) {
    stream_.async_read_some(asio::buffer(*drain_), [self = shared_from_this(), total](beast::error_code ec, std::size_t n) {
      // Example: reads of 4096 bytes continue until the running total would pass 1048576 bytes, or
      // the client closes or the 2 s expiry ends.
      if (ec || total + n > (1u << 20)) return self->close();
      self->drainSome(total + n);
    });
  }

  // Errors are ignored. Pending handlers then fail, drop their `self` copies, and the session is
  // destroyed.
  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  BeastTransport::Impl& t_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  std::string address_;
  bool admitted_;
  int port_ = 0;
  // The number of requests dispatched on this connection. It picks the header timeout and caps
  // keep-alive.
  int served_ = 0;
  bool requestStarted_ = false;
  std::chrono::steady_clock::time_point headerDeadline_{};
  // Atomic because the strand sets it while the producer thread reads it.
  std::atomic<bool> broken_{false};
  bool keepAliveAfterStream_ = false;
  std::shared_ptr<std::array<char, 4096>> drain_;

public:
  void setPort(int port) { port_ = port; }
};

}  // namespace

void BeastTransport::Impl::accept() {
  // Each accepted socket gets its own strand, so all of a session's handlers run one at a time.
  acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (stopping) return;
    if (ec) {
      // `operation_aborted` comes from closing the acceptor, so the loop ends without re-arming.
      if (ec == asio::error::operation_aborted) return;
      // Out of descriptors and the like: wait a moment instead of spinning.
      log::warn("accept_failed", {{"error", ec.message()}});
      auto timer = std::make_shared<asio::steady_timer>(ioc, std::chrono::milliseconds(50));
      timer->async_wait([this, timer](beast::error_code) { accept(); });
      return;
    }
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    const auto remote = socket.remote_endpoint(ignored);
    auto address = remote.address();
    // IPv4 clients arriving on a dual-stack socket are counted under their plain IPv4 text.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
      address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    const std::string text = address.to_string();
    const bool admitted = admit(text);
    // A session is created even when refused, so that it can write the 503.
    auto session = std::make_shared<Session>(*this, std::move(socket), text, admitted);
    session->setPort(remote.port());
    session->start();
    // Re-armed after each connection, so exactly one accept is pending at a time.
    accept();
  });
}

BeastTransport::BeastTransport(TransportLimits limits, Handler handler, BodyLimit bodyLimit)
    : impl_(std::make_shared<Impl>(limits, std::move(handler), std::move(bodyLimit))) {}

BeastTransport::~BeastTransport() { stop(); }

// Returns the bound port, which is the chosen one when `port` is 0. Only the first resolved
// endpoint is used.
int BeastTransport::bind(const std::string& host, int port) {
  beast::error_code ec;
  tcp::resolver resolver(impl_->ioc);
  const auto results = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec || results.empty()) throw std::runtime_error("cannot resolve the address " + host + ": " + ec.message());
  const tcp::endpoint endpoint = results.begin()->endpoint();
  auto& acceptor = impl_->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  if (ec) throw std::runtime_error("cannot open a socket for " + host + ": " + ec.message());
  // SO_REUSEADDR lets a restart bind while old connections linger; no SO_REUSEPORT, so a second
  // server on a port in use fails here instead of sharing it.
  acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  acceptor.bind(endpoint, ec);
  if (ec == asio::error::address_in_use)
    throw std::runtime_error("port " + std::to_string(port) + " on " + host + " is already in use");
  if (ec) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
  acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
  return acceptor.local_endpoint().port();
}

void BeastTransport::run() {
  // The local copy keeps `Impl` alive while the threads run. The calling thread is one of the
  // `ioThreads` and blocks until the context stops.
  auto impl = impl_;
  if (impl->stopping) return;
  impl->accept();
  std::vector<std::thread> threads;
  for (int i = 1; i < impl->limits.ioThreads; ++i) threads.emplace_back([impl] { impl->ioc.run(); });
  impl->ioc.run();
  for (auto& t : threads) t.join();
}

void BeastTransport::stop() {
  auto impl = impl_;
  // `exchange` makes repeated calls, including the one from the destructor, return at once.
  if (impl->stopping.exchange(true)) return;
  asio::post(impl->ioc, [impl] {
    beast::error_code ignored;
    impl->acceptor.close(ignored);
  });
  impl->ioc.stop();
  // Stream producers see `stopping` at their next write; give them a bounded moment to end.
  std::unique_lock lock(impl->streamMutex);
  impl->streamsDone.wait_for(lock, std::chrono::seconds(5), [&] { return impl->streams.load() == 0; });
  lock.unlock();
  // Workers are stopped only after the stream wait, and queued jobs may hold sessions.
  impl->workers->stop();
  impl->workers->join();
}

// Both counters are read without a lock, so they are only a snapshot.
int BeastTransport::openConnections() const { return impl_->connections.load(); }
int BeastTransport::openStreams() const { return impl_->streams.load(); }

}  // namespace vask::http
