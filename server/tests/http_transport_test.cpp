// The event-driven transport seen from a raw socket: framing it refuses, limits, Host and
// Content-Type checks, pipelining, caps on connections and streams, compression, quiet logs, a
// port in use, and that slow clients and open streams starve nobody.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http/host_allowlist.h"
#include "http/request_framing.h"
#include "log.h"
#include "test_support.h"
#include "util/net_address.h"

namespace vask::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A plain TCP client; every read has a deadline, so a server that hangs fails the test.
class Raw {
public:
  // Connects to the loopback address. A failed connect is recorded for connected() rather than
  // thrown, and fd_ is closed by the destructor either way.
  explicit Raw(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Raw() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool connected() const { return connected_; }

  // Loops because send may write only part of the bytes. MSG_NOSIGNAL turns a write to a closed
  // peer into a failed return instead of SIGPIPE, which the trickle test relies on to see the
  // close.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      const auto n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Reads more bytes into the buffer; false on close, error or deadline.
  bool fill(Clock::time_point deadline) {
    // Milliseconds left until the deadline; with none left it fails without polling.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    // A timeout or poll error returns false but leaves closed_ unset. Only recv returning 0 or
    // less marks the connection closed.
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[16384];
    const auto n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  struct Answer {
    // status is set last in answer(), so 0 also covers a head that arrived without its whole body.
    int status = 0;  // 0: nothing complete arrived
    std::string head;
    std::string body;
    // The key starts with CRLF, so it cannot match the status line or the tail of another header
    // name. The match is case-sensitive and expects exactly one space after the colon.
    std::string header(const std::string& name) const {
      const std::string key = "\r\n" + name + ": ";
      auto at = head.find(key);
      if (at == std::string::npos) return {};
      at += key.size();
      return head.substr(at, head.find("\r\n", at) - at);
    }
  };

  // One whole answer with a Content-Length body (or only its head when `headOnly`).
  Answer answer(std::chrono::milliseconds within = 10s, bool headOnly = false) {
    const auto deadline = Clock::now() + within;
    Answer a;
    std::size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
      if (!fill(deadline)) return a;
    // head keeps the CRLF of the last header line, so header() finds that line too; the erase also
    // drops the blank line.
    a.head = buffer_.substr(0, end + 2);
    buffer_.erase(0, end + 4);
    const std::string length = a.header("Content-Length");
    // No Content-Length, or headOnly, means no body is read. For a chunked, still-open stream only
    // the head is taken and the chunks stay in the socket.
    const std::size_t size = length.empty() || headOnly ? 0 : std::stoul(length);
    while (buffer_.size() < size)
      if (!fill(deadline)) return a;
    a.body = buffer_.substr(0, size);
    buffer_.erase(0, size);
    // Bytes 9 to 11 of "HTTP/1.1 200 OK" are the status code.
    a.status = std::stoi(a.head.substr(9, 3));
    return a;
  }

  // True when the server closes the connection within the time.
  bool closedWithin(std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    // Reads and buffers whatever arrives until the peer closes or the deadline passes.
    while (!closed_ && fill(deadline)) {
    }
    return closed_;
  }

  const std::string& pending() const { return buffer_; }

private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::string buffer_;
};

std::string hostLine(int port) { return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n"; }

// extra holds complete header lines and goes before the blank line that ends the head.
std::string getRequest(int port, const std::string& path, const std::string& extra = "") {
  return "GET " + path + " HTTP/1.1\r\n" + hostLine(port) + extra + "\r\n";
}

std::string gunzip(const std::string& packed) {
  z_stream zs{};
  // A window size of 15 plus 16 makes zlib expect a gzip wrapper rather than a zlib one.
  inflateInit2(&zs, 15 + 16);
  std::string out(1 << 20, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  zs.avail_in = static_cast<uInt>(packed.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  // One inflate into a 1 MiB buffer. Anything other than a complete stream, truncated or larger
  // output alike, returns an empty string.
  const int rc = inflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  inflateEnd(&zs);
  return rc == Z_STREAM_END ? out : std::string();
}

json chatQuestion(const std::string& text) {
  return {{"messages", {{{"role", "user"}, {"content", text}}}},
          {"useTools", true},
          {"useRAG", true},
          {"mode", "fast"},
          {"platform", "vask"},
          {"locale", "en"}};
}

// The Content-Length is taken from the serialized body, so the request is framed exactly.
std::string chatRequest(int port, const std::string& token, const std::string& text) {
  const std::string body = chatQuestion(text).dump();
  return "POST /chat/stream HTTP/1.1\r\n" + hostLine(port) + "Authorization: Bearer " + token +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(HttpTransportTest, MalformedAndOversizedRequestsAreRefusedAndTheConnectionClosed) {
  TestServer server;
  const int port = server.port();
  const std::string host = hostLine(port);
  // A single field of 17 KiB pushes the header block over its 16 KiB limit.
  const std::string bigHeader = "X-Big: " + std::string(17 * 1024, 'a') + "\r\n";
  std::string manyHeaders;
  for (int i = 0; i < 120; ++i) manyHeaders += "X-H" + std::to_string(i) + ": v\r\n";
  std::string bigChunked;
  // 20 chunks of 0x10000 bytes are 1,310,720 bytes, over 1 MiB (1,048,576), even though every
  // chunk is well-formed.
  for (int i = 0; i < 20; ++i) bigChunked += "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
  const std::string post = "POST /auth/login HTTP/1.1\r\n" + host;
  struct Case {
    const char* name;
    std::string request;
    int status;
  };
  // Each case is a single framing ambiguity or excess that the transport must refuse before any
  // handler runs.
  const std::vector<Case> cases = {
      {"both lengths", post + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 400},
      {"conflicting list", post + "Content-Length: 2, 3\r\n\r\n{}", 400},
      {"conflicting fields", post + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400},
      {"plus sign", post + "Content-Length: +2\r\n\r\n{}", 400},
      {"hex length", post + "Content-Length: 0x2\r\n\r\n{}", 400},
      {"negative length", post + "Content-Length: -1\r\n\r\n", 400},
      {"chunked then identity", post + "Transfer-Encoding: chunked, identity\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 400},
      {"unknown coding", post + "Transfer-Encoding: gzip\r\n\r\n", 400},
      {"folded header", "GET /__test/health HTTP/1.1\r\n" + host + "X-A: one\r\n two\r\n\r\n", 400},
      {"bare line feed", "GET /__test/health HTTP/1.1\n" + host + "\r\n", 400},
      {"space before colon", "GET /__test/health HTTP/1.1\r\n" + host + "X-A : one\r\n\r\n", 400},
      {"no Host", "GET /__test/health HTTP/1.1\r\n\r\n", 400},
      {"two Hosts", "GET /__test/health HTTP/1.1\r\n" + host + host + "\r\n", 400},
      {"bad chunk size", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n", 400},
      {"header block over 16 KiB", "GET /__test/health HTTP/1.1\r\n" + host + bigHeader + "\r\n", 431},
      {"too many fields", "GET /__test/health HTTP/1.1\r\n" + host + manyHeaders + "\r\n", 431},
      {"request line over 8 KiB", "GET /__test/health?q=" + std::string(9000, 'a') + " HTTP/1.1\r\n" + host + "\r\n", 414},
      {"huge declared length", post + "Content-Type: application/json\r\nContent-Length: 1000000000000\r\n\r\n", 413},
      {"chunked body over 1 MiB",
       post + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" + bigChunked + "0\r\n\r\n", 413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh connection per case, since each error must also close the connection it came on.
    Raw raw(port);
    ASSERT_TRUE(raw.connected());
    raw.send(c.request);
    const auto a = raw.answer();
    EXPECT_EQ(a.status, c.status) << a.head << a.body;
    // Maps each expected status to its error code, with 431 as the fallback.
    EXPECT_EQ(json::parse(a.body, nullptr, false).value("code", ""), a.status == 400   ? "bad_request"
                                                                     : a.status == 413 ? "payload_too_large"
                                                                     : a.status == 414 ? "uri_too_long"
                                                                                       : "headers_too_large");
    EXPECT_TRUE(raw.closedWithin(5s)) << "the connection must close after a framing error";
  }
  // A new connection after all the refusals shows the errors closed only their own connections.
  Raw after(port);
  after.send(getRequest(port, "/__test/health"));
  EXPECT_EQ(after.answer().status, 200) << "the server carries on";
}

TEST(HttpTransportTest, OnlyKnownHostsAndJsonBodiesOfTheJsonTypeAreAnswered) {
  TestServer server([](Config& c) {
    // Both the allowlisted host and the host of the public URL are accepted, without a port.
    c.allowedHosts = {"vask.example.com"};
    c.publicUrl = "https://public.example.org";
  });
  const int port = server.port();
  const std::string p = std::to_string(port);
  struct HostCase {
    std::string host;
    int status;
  };
  for (const auto& c : std::vector<HostCase>{{"127.0.0.1:" + p, 200},
                                             {"localhost:" + p, 200},
                                             {"LOCALHOST:" + p, 200},
                                             {"vask.example.com", 200},
                                             {"public.example.org", 200},
                                             {"attacker.example:" + p, 421},
                                             {"127.0.0.1.attacker.example:" + p, 421},
                                             {"localhost:1", 421},
                                             {"127.0.0.1", 421},  // port 80: not ours
                                             {"", 421}}) {
    SCOPED_TRACE(c.host);
    Raw raw(port);
    raw.send("GET /__test/health HTTP/1.1\r\nHost: " + c.host + "\r\n\r\n");
    const auto a = raw.answer();
    EXPECT_EQ(a.status, c.status) << a.body;
    if (c.status == 421) EXPECT_EQ(json::parse(a.body, nullptr, false).value("code", ""), "misdirected_request");
  }

  // A page elsewhere can post text/plain or a form without a preflight; neither is taken as JSON.
  struct TypeCase {
    std::string type;
    int status;
  };
  for (const auto& c : std::vector<TypeCase>{{"text/plain", 415},
                                             {"application/x-www-form-urlencoded", 415},
                                             {"", 415},
                                             {"application/jsonp", 415},
                                             {"application/json", 201},
                                             {"Application/JSON; charset=utf-8", 201}}) {
    SCOPED_TRACE(c.type);
    // A static counter gives each iteration a fresh e-mail, so registration returns 201 instead of
    // clashing with an earlier one.
    static int n = 0;
    const std::string b = R"({"email":"t)" + std::to_string(++n) + R"(@example.com","password":"correct-horse"})";
    httplib::Headers headers;
    // An empty type is still sent as an empty Content-Type header rather than omitted.
    if (!c.type.empty()) headers.emplace("Content-Type", c.type);
    else headers.emplace("Content-Type", "");
    const Reply r = server.request("POST", "/auth/register", b, headers);
    EXPECT_EQ(r.status, c.status) << r.body;
  }
}

TEST(HttpTransportTest, PipelinedRequestsAreAnsweredInOrderOnOneConnection) {
  TestServer server;
  const int port = server.port();
  Raw raw(port);
  // All three requests go out in one write; each answer must echo its own request id and come back
  // in the same order.
  raw.send(getRequest(port, "/__test/health", "X-Request-Id: first\r\n") +
           getRequest(port, "/no/such/route", "X-Request-Id: second\r\n") +
           getRequest(port, "/market/config", "X-Request-Id: third\r\n"));
  const auto a = raw.answer(), b = raw.answer(), c = raw.answer();
  EXPECT_EQ(a.header("X-Request-Id"), "first");
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(b.header("X-Request-Id"), "second");
  EXPECT_EQ(b.status, 404);
  EXPECT_EQ(c.header("X-Request-Id"), "third");
  EXPECT_EQ(c.status, 200);
}

TEST(HttpTransportTest, LargeJsonIsCompressedForClientsThatAcceptItAndSmallOrStreamedAnswersAreNot) {
  TestServer server;
  const int port = server.port();
  Raw raw(port);
  raw.send(getRequest(port, "/market/config"));
  const auto plain = raw.answer();
  ASSERT_EQ(plain.status, 200);
  // The body is over 1 KiB, enough to qualify for compression.
  ASSERT_GT(plain.body.size(), 1024u);
  EXPECT_EQ(plain.header("Content-Encoding"), "");
  // Vary is present even on the uncompressed answer, so caches keep encoded and plain copies
  // apart.
  EXPECT_NE(plain.header("Vary").find("Accept-Encoding"), std::string::npos);

  raw.send(getRequest(port, "/market/config", "Accept-Encoding: gzip\r\n"));
  const auto gz = raw.answer();
  EXPECT_EQ(gz.header("Content-Encoding"), "gzip");
  EXPECT_LT(gz.body.size(), plain.body.size());
  EXPECT_EQ(gunzip(gz.body), plain.body);

  // gzip is weighted 0.5 and br defaults to 1, so br is chosen.
  raw.send(getRequest(port, "/market/config", "Accept-Encoding: gzip;q=0.5, br\r\n"));
  const auto br = raw.answer();
  EXPECT_EQ(br.header("Content-Encoding"), "br");
  EXPECT_LT(br.body.size(), plain.body.size());

  raw.send(getRequest(port, "/__test/health", "Accept-Encoding: gzip, br\r\n"));
  const auto small = raw.answer();
  EXPECT_EQ(small.status, 200);
  EXPECT_EQ(small.header("Content-Encoding"), "") << "under 1 KiB goes out as it is";

  const std::string token = server.signUp("stream@example.com")["accessToken"];
  Raw stream(port);
  std::string req = chatRequest(port, token, "What's NVDA doing right now?");
  // find("\r\n\r\n") + 2 points just after the last header's CRLF, so the new line is inserted
  // before the blank line.
  req.insert(req.find("\r\n\r\n") + 2, "Accept-Encoding: gzip, br\r\n");
  stream.send(req);
  // Only the head is read, because the stream stays open and sends chunks.
  const auto s = stream.answer(10s, true);
  EXPECT_EQ(s.status, 200);
  EXPECT_EQ(s.header("Content-Encoding"), "") << "frames must not wait in a compressor";
  EXPECT_EQ(s.header("Transfer-Encoding"), "chunked");
}

TEST(HttpTransportTest, SlowClientsAndOpenStreamsDoNotStarveOtherRequests) {
  // Two workers only: a core that parked a stream or a trickling header on a worker would stall.
  TestServer server([](Config& c) {
    // Two worker threads make any request or stream parked on a worker visible as a stall.
    c.threads = 2;
    c.maxStreamsPerUser = 20;
  });
  const int port = server.port();
  // A 400 ms delay between pieces keeps the streams below open while the other requests run.
  ASSERT_EQ(server.post("/__test/chat/settings", {{"pieceDelayMs", 400}}).status, 200);
  const std::string token = server.signUp("busy@example.com")["accessToken"];

  std::vector<std::unique_ptr<Raw>> slow;
  // 100 connections each send half a request line and then nothing more.
  for (int i = 0; i < 100; ++i) {
    slow.push_back(std::make_unique<Raw>(port));
    slow.back()->send("GET /__test/health HTTP/1.1\r\nHost: 127.0.0.1:");  // and never more
  }
  std::vector<std::unique_ptr<Raw>> streams;
  for (int i = 0; i < 6; ++i) {
    streams.push_back(std::make_unique<Raw>(port));
    streams.back()->send(chatRequest(port, token, "Give me a deep analysis of NVDA"));
    ASSERT_EQ(streams.back()->answer(10s, true).status, 200) << "stream " << i;
  }

  // With 100 stalled heads and 6 open streams, an unrelated request must still be answered within
  // 5 s.
  Raw other(port);
  other.send(getRequest(port, "/market/config"));
  EXPECT_EQ(other.answer(5s).status, 200) << "an unrelated request must still be answered";
  EXPECT_EQ(server.get("/auth/me", token).status, 200);
}

TEST(HttpTransportTest, AHeaderThatTricklesPastItsTimeIsDroppedAndIdleConnectionsClose) {
  TestServer server([](Config& c) {
    // 300 ms for a complete head and 300 ms of idleness once an answer has been sent.
    c.headerTimeoutMs = 300;
    c.idleTimeoutMs = 300;
  });
  const int port = server.port();
  Raw trickle(port);
  const auto start = Clock::now();
  trickle.send("GET /__test/health HTTP/1.1\r\n");
  bool open = true;
  // The head never completes. The deadline counts from the start, not from the last byte, so
  // sending one byte every 100 ms does not extend it. The loop stops once a send fails.
  for (int i = 0; i < 20 && open; ++i) {  // a byte every 100 ms keeps resetting nothing
    std::this_thread::sleep_for(100ms);
    open = trickle.send("X");
  }
  EXPECT_TRUE(trickle.closedWithin(3s));
  // The close must come from the 300 ms head timeout, well before 3 s, not from anything else.
  EXPECT_LT(Clock::now() - start, 3s);

  Raw idle(port);
  idle.send(getRequest(port, "/__test/health"));
  EXPECT_EQ(idle.answer().status, 200);
  EXPECT_TRUE(idle.closedWithin(3s)) << "a kept-alive connection without requests goes after its idle time";
}

TEST(HttpTransportTest, ConnectionsAndStreamsBeyondTheirCapsAreRefusedClearly) {
  TestServer server([](Config& c) {
    c.maxConnectionsPerAddress = 3;
    c.maxStreamsPerUser = 2;
  });
  const int port = server.port();
  {
    std::vector<std::unique_ptr<Raw>> held;
    // Three connections from the same loopback address reach the per-address cap of three.
    for (int i = 0; i < 3; ++i) {
      held.push_back(std::make_unique<Raw>(port));
      held.back()->send(getRequest(port, "/__test/health"));
      ASSERT_EQ(held.back()->answer().status, 200);
    }
    Raw extra(port);
    // The fourth connection is answered 503 with Retry-After without sending any request, and is
    // then closed.
    const auto refused = extra.answer();
    EXPECT_EQ(refused.status, 503);
    EXPECT_FALSE(refused.header("Retry-After").empty());
    EXPECT_TRUE(extra.closedWithin(5s));
  }

  // The held connections are gone on this side; the server frees their slots once it notices.
  int settingsStatus = 0;
  // server.post opens another connection from the same address, so it can be refused until the
  // server notices the held ones have closed. It retries every 100 ms, 50 times.
  for (int i = 0; i < 50 && settingsStatus != 200; ++i) {
    if (i > 0) std::this_thread::sleep_for(100ms);
    settingsStatus = server.post("/__test/chat/settings", {{"pieceDelayMs", 400}}).status;
  }
  ASSERT_EQ(settingsStatus, 200);
  const std::string token = server.signUp("streams@example.com")["accessToken"];
  std::vector<std::unique_ptr<Raw>> streams;
  // Two open streams fill the per-user cap of two.
  for (int i = 0; i < 2; ++i) {
    streams.push_back(std::make_unique<Raw>(port));
    streams.back()->send(chatRequest(port, token, "Give me a deep analysis of NVDA"));
    ASSERT_EQ(streams.back()->answer(10s, true).status, 200);
  }
  Raw third(port);
  third.send(chatRequest(port, token, "Give me a deep analysis of AAPL"));
  const auto refused = third.answer();
  // The third stream is refused with 429, a Retry-After of 5 and too_many_streams.
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.header("Retry-After"), "5");
  EXPECT_EQ(json::parse(refused.body, nullptr, false).value("code", ""), "too_many_streams");

  streams.clear();  // the clients leave; their slots come back once the server notices
  bool served = false;
  // Each try waits 100 ms and opens a new stream; the loop ends at the first 200, after at most 50
  // tries.
  for (int i = 0; i < 50 && !served; ++i) {
    std::this_thread::sleep_for(100ms);
    Raw again(port);
    again.send(chatRequest(port, token, "Give me a deep analysis of MSFT"));
    served = again.answer(10s, true).status == 200;
  }
  EXPECT_TRUE(served);
}

TEST(HttpTransportTest, APortInUseIsAStartUpErrorAndRequestsAreNotLoggedUnlessAsked) {
  std::vector<std::string> lines;
  std::mutex m;
  // Info level would include access lines if they were written, so their absence below is
  // meaningful.
  log::setMinLevel(log::Level::Info);
  log::setSink([&](const std::string& line) {
    std::lock_guard lock(m);
    lines.push_back(line);
  });
  {
    TestServer first;
    EXPECT_EQ(first.get("/__test/health").status, 200);
    TempDir dir;
    Config c = testConfig(dir.path());
    // The second app is given the port the first one holds.
    c.port = first.port();
    App second(std::move(c));
    try {
      // bind must throw a runtime_error saying the port is already in use; returning normally
      // fails the test.
      second.bind();
      ADD_FAILURE() << "a second server bound a port in use";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("already in use"), std::string::npos) << e.what();
    }
  }
  log::setSink({});
  log::setMinLevel(log::Level::Warn);
  int listening = 0;
  for (const auto& line : lines) {
    const json j = json::parse(line, nullptr, false);
    // Without the request-logging option, no line may carry the http event.
    EXPECT_NE(j.value("event", ""), "http") << "access lines only with --log-requests: " << line;
    if (j.value("event", "") == "listening") ++listening;
  }
  // Exactly one listening line, from the first server; the second never got to listen.
  EXPECT_EQ(listening, 1);
}

TEST(HttpTransportTest, HeaderBlockChecksAcceptOrdinaryRequests) {
  // An empty (false) result means no problem was found with the block.
  EXPECT_FALSE(http::checkHeaderBlock("GET / HTTP/1.1\r\nHost: a\r\n\r\n"));
  EXPECT_FALSE(http::checkHeaderBlock("GET / HTTP/1.0\r\n\r\n")) << "HTTP/1.0 may leave Host out";
  // A list of equal lengths is accepted, unlike the conflicting "2, 3".
  EXPECT_FALSE(http::checkHeaderBlock("POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 5, 5\r\n\r\n"));
  // The transfer-coding name is matched without regard to case.
  EXPECT_FALSE(http::checkHeaderBlock("POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: Chunked\r\n\r\n"));
}

TEST(HttpTransportTest, LoopbackIsDecidedByAddressNeverBySpelling) {
  struct Case {
    const char* text;
    bool loopback;
  };
  for (const auto& c : std::vector<Case>{{"127.0.0.1", true},
                                         {"127.255.3.4", true},
                                         {"::1", true},
                                         {"[::1]", true},
                                         {"::ffff:127.0.0.1", true},
                                         {"128.0.0.1", false},
                                         {"10.0.0.1", false},
                                         {"::ffff:10.0.0.1", false},
                                         {"127.lan", false},
                                         {"127.0.0.1.example.com", false},
                                         {"", false}}) {
    // The decision parses the text as an address: all of 127/8, ::1 with or without brackets, and
    // IPv4-mapped loopback. Names that merely begin with 127 are not loopback.
    EXPECT_EQ(net::isLoopbackAddress(c.text), c.loopback) << c.text;
  }
  EXPECT_TRUE(net::resolvesOnlyToLoopback("localhost"));
  EXPECT_TRUE(net::resolvesOnlyToLoopback("127.0.0.2"));
  EXPECT_FALSE(net::resolvesOnlyToLoopback("0.0.0.0"));
  EXPECT_FALSE(net::resolvesOnlyToLoopback("192.168.1.10"));
}

}  // namespace
}  // namespace vask::testing
