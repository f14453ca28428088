// The HTTP client beside the stores, over a real local server: responses the page never reads
// cannot use up the handles the stores need, and a read body leaves no handle behind.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <optional>
#include <thread>

#include "bridge/command_args.h"
#include "bridge/command_grant.h"
#include "bridge/command_router.h"
#include "bridge/resource_table.h"
#include "config/app_identity.h"
#include "http/http_service.h"
#include "security/api_origin.h"
#include "security/url_scope.h"
#include "store/store_service.h"

using namespace vask;
using nlohmann::json;

namespace {

struct Answer {
  bool ok = false;
  json value;
  std::string error;
};

class LocalServer {
 public:
  LocalServer() {
    server_.set_keep_alive_max_count(1000000);  // the client's few connections carry every request
    server_.set_tcp_nodelay(true);
    server_.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The socket listens from the bind on; connections wait in its queue until the loop runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LocalServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class NoVault final : public store::SecretVault {
 public:
  void read(const QString&, std::function<void(store::VaultOutcome, std::optional<std::string>)> done) override {
    done(store::VaultOutcome::Unavailable, std::nullopt);
  }
  void write(const QString&, const std::string&, std::function<void(store::VaultOutcome)> done) override {
    done(store::VaultOutcome::Unavailable);
  }
  void remove(const QString&, std::function<void(store::VaultOutcome)> done) override { done(store::VaultOutcome::Unavailable); }
};

class Page {
 public:
  Page(int port, const QString& storeDir)
      : router_(bridge::CommandGrant::forMainWindow(false)),
        http_(security::httpScopeFor(*security::parseApiOrigin("http://127.0.0.1:" + std::to_string(port))), resources_),
        store_(storeDir, resources_, std::make_shared<NoVault>()) {
    EXPECT_FALSE(http_.registerCommands(router_).has_value());
    EXPECT_FALSE(store_.registerCommands(router_).has_value());
  }

  std::shared_ptr<std::optional<Answer>> start(const std::string& command, const json& args) {
    auto out = std::make_shared<std::optional<Answer>>();
    router_.dispatch("main", config::kAppOrigin, "plugin:" + command, args.dump(),
                     bridge::CommandReply([out](bool ok, std::string payload) {
                       *out = ok ? Answer{true, json::parse(payload), ""} : Answer{false, json(), payload};
                     }));
    return out;
  }
  Answer call(const std::string& command, const json& args) {
    auto out = start(command, args);
    wait([&] { return out->has_value(); });
    return out->value_or(Answer{false, json(), "no answer"});
  }
  // Sleeps between events rather than spinning: thousands of waits would otherwise eat the CPU
  // the local server needs. The ticking timer bounds every sleep.
  static void wait(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20000);
    QTimer tick;
    tick.start(20);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  const bridge::ResourceTable& resources() const { return resources_; }

 private:
  bridge::ResourceTable resources_;
  bridge::CommandRouter router_;
  http::HttpService http_;
  store::StoreService store_;
};

json pingConfig(int port) {
  return {{"clientConfig", {{"method", "GET"}, {"url", "http://127.0.0.1:" + std::to_string(port) + "/ping"}, {"headers", json::array()}}}};
}

}  // namespace

TEST(HttpService, ResponsesNobodyReadsLeaveTheStoresAndNewRequestsWorking) {
  LocalServer server;
  QTemporaryDir dir;
  Page page(server.port(), dir.path());

  // Fire and forget, a few at a time: each response is delivered and its body never read.
  constexpr int kRequests = 5000;
  constexpr int kInFlight = 32;
  std::vector<std::uint32_t> bodies;
  int failures = 0;
  std::string lastFailure;
  for (int sent = 0; sent < kRequests;) {
    std::vector<std::shared_ptr<std::optional<Answer>>> batch;
    for (int i = 0; i < kInFlight && sent < kRequests; ++i, ++sent) {
      const Answer rid = page.call("http|fetch", pingConfig(server.port()));
      if (!rid.ok) {
        ++failures;
        lastFailure = rid.error;
        continue;
      }
      batch.push_back(page.start("http|fetch_send", {{"rid", rid.value}}));
    }
    Page::wait([&] {
      for (const auto& b : batch) {
        if (!b->has_value()) return false;
      }
      return true;
    });
    for (const auto& b : batch) {
      if (b->has_value() && (*b)->ok) {
        bodies.push_back((*b)->value["rid"].get<std::uint32_t>());
      } else {
        ++failures;
        lastFailure = b->has_value() ? (*b)->error : "no answer";
      }
    }
  }
  EXPECT_EQ(failures, 0) << lastFailure;
  ASSERT_EQ(bodies.size(), static_cast<std::size_t>(kRequests));
  EXPECT_LE(page.resources().count("http"), bridge::ResourceTable::kMaxOpen);

  // The stores open as ever.
  const Answer store = page.call("store|load", {{"path", "session.json"}});
  EXPECT_TRUE(store.ok) << store.error;

  // The oldest unread body made room and is gone; the newest is still there and reads to its end,
  // and its last chunk ends it: no handle is left behind.
  const Answer released = page.call("http|fetch_read_body", {{"rid", bodies.front()}});
  EXPECT_FALSE(released.ok);
  EXPECT_NE(released.error.find("resource id " + std::to_string(bodies.front()) + " is invalid"), std::string::npos)
      << released.error;
  QDeadlineTimer settle(200);  // lets the last response's end arrive
  Page::wait([&] { return settle.hasExpired(); });
  const std::size_t before = page.resources().count("http");
  const Answer last = page.call("http|fetch_read_body", {{"rid", bodies.back()}});
  ASSERT_TRUE(last.ok) << last.error;
  EXPECT_EQ(last.value["done"], true);
  EXPECT_EQ(bridge::decodeByteArray(last.value["chunk"], "chunk", 1024), std::vector<std::uint8_t>({'p', 'o', 'n', 'g'}));
  EXPECT_EQ(page.resources().count("http"), before - 1);
}
