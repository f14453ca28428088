// The event-driven transport under the router: Boost.Asio I/O threads (one per core) parse and
// write, a bounded worker pool runs the handlers (they may block on argon2id or SQLite), and event
// streams get a producer thread of their own so neither pool waits on a stream. Requests and
// answers travel as cpp-httplib's Request/Response values, which the route pipeline already
// speaks.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "http/request_framing.h"

namespace vask::http {

struct TransportLimits {
  HeaderLimits header;
  int ioThreads = 0;  // 0: one per core
  int workerThreads = 16;
  int maxConnections = 20000;
  int maxConnectionsPerAddress = 256;
  int maxKeepAliveRequests = 1000;
  std::size_t compressAbove = 1024;  // bytes; smaller answers go out as they are
  std::chrono::milliseconds headerTimeout{10'000};  // from a request's first byte to its blank line
  std::chrono::milliseconds idleTimeout{60'000};    // a kept-alive connection waiting for a request
  std::chrono::milliseconds bodyTimeout{30'000};
  std::chrono::milliseconds writeTimeout{30'000};
};

class BeastTransport {
public:
  // Runs on a worker thread; fills the answer.
  using Handler = std::function<void(httplib::Request&, httplib::Response&)>;
  // The largest body accepted for a request (decided from its method and target).
  using BodyLimit = std::function<std::size_t(std::string_view method, std::string_view target)>;

  BeastTransport(TransportLimits limits, Handler handler, BodyLimit bodyLimit);
  ~BeastTransport();

  // Binds and listens (SO_REUSEADDR only: a port in use is an error); port 0 picks a free one.
  // Returns the port; throws std::runtime_error with a readable message.
  int bind(const std::string& host, int port);
  // Serves until stop(); blocking.
  void run();
  void stop();

  int openConnections() const;
  int openStreams() const;

  struct Impl;

private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace vask::http
