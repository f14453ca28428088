/*
 * Accepts envelope POSTs on a loopback HTTP server and keeps each one as a ReceivedReport of three
 * JSON parts. The constructor registers the handler, binds to any free port, starts listening on a
 * background thread and spins until the server runs, so port() and projectKey() work right after
 * construction. The handler appends under mutex_ and notifies changed_, and waitFor and reports
 * copy the list under that same lock. The destructor must stop the server before joining, because
 * listen_after_bind blocks until stop is called.
 */
#pragma once
// A local stand-in for the error-reporting service's ingest: takes envelopes on loopback and keeps
// the events they carry.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace vask::testing {

struct ReceivedReport {
  std::string path;
  std::string auth;
  nlohmann::json header;
  nlohmann::json itemHeader;
  nlohmann::json event;
};

class IngestServer {
 public:
  static constexpr const char* kPublicKey = "0123456789abcdef0123456789abcdef";

  IngestServer() {
    server_.Post(R"(/api/(\d+)/envelope/)", [this](const httplib::Request& request, httplib::Response& response) {
      ReceivedReport report;
      report.path = request.path;
      report.auth = request.get_header_value("X-Sentry-Auth");
      const std::string& body = request.body;
      const auto first = body.find('\n');
      // The body is read as a header line, an item header line, then everything after as the
      // event. Each part is parsed with exceptions off, so a malformed part becomes a discarded
      // value instead of throwing on the server thread.
      const auto second = body.find('\n', first + 1);
      report.header = nlohmann::json::parse(body.substr(0, first), nullptr, false);
      report.itemHeader = nlohmann::json::parse(body.substr(first + 1, second - first - 1), nullptr, false);
      report.event = nlohmann::json::parse(body.substr(second + 1), nullptr, false);
      {
        std::lock_guard lock(mutex_);
        reports_.push_back(std::move(report));
      }
      changed_.notify_all();
      response.set_content(R"({"id":"ok"})", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~IngestServer() {
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string projectKey() const { return "http://" + std::string(kPublicKey) + "@127.0.0.1:" + std::to_string(port_) + "/42"; }

  // Waits until `count` reports have arrived (or a generous limit passes) and returns them all.
  std::vector<ReceivedReport> waitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return reports_.size() >= count; });
    return reports_;
  }
  std::vector<ReceivedReport> reports() {
    std::lock_guard lock(mutex_);
    return reports_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ReceivedReport> reports_;
};

}  // namespace vask::testing
