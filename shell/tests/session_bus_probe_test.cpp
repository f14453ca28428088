// The session-bus probe against small stand-in buses: one that answers the handshake, one that
// refuses it, one that accepts the connection and never speaks, and nothing at all.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "dbus/session_bus_probe.h"

using vask::dbus::BusProbe;
using vask::dbus::probeBusAddress;

namespace {

// A listening socket that answers the first line of each connection with `reply` (or, with an
// empty reply, never reads nor writes anything).
class StandInBus {
 public:
  // Runs probeBusAddress against StandInBus sockets. Each one listens on a Unix file path or an
  // abstract name. Given a reply, the constructor starts a thread that accepts one connection and
  // reads up to the first CRLF. It sends the reply only if the client opened with a NUL byte
  // followed by "AUTH EXTERNAL ". The destructor joins that thread before closing the socket. With
  // an empty reply, nothing ever accepts, so a client connects and then hears nothing. Each
  // address is probed with 400 as the timeout argument. Answers is expected only from the buses
  // that reply "OK …". Absent, with a reason, is expected for the refusing bus, the silent bus, a
  // missing socket and an empty address, and Unsupported for a TCP address.
  StandInBus(const std::string& name, bool abstract, std::string reply) : reply_(std::move(reply)) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    // An abstract name is copied one byte in, so sun_path[0] keeps the zero from the
    // value-initialised sa.
    std::memcpy(sa.sun_path + (abstract ? 1 : 0), name.data(), name.size());
    // A path ends in a zero byte; an abstract name starts with one.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&sa), length), 0) << std::strerror(errno);
    EXPECT_EQ(::listen(fd_, 4), 0);
    // Without a thread, the silent bus's connection waits in the listen backlog until the socket
    // closes.
    if (!reply_.empty()) server_ = std::thread([this] { serveOnce(); });
  }
  // Joined first so the serving thread is no longer polling or accepting on fd_ when it is closed.
  ~StandInBus() {
    if (server_.joinable()) server_.join();
    ::close(fd_);
  }

 private:
  void serveOnce() {
    pollfd p{fd_, POLLIN, 0};
    // If nothing connects within 5000 ms the thread gives up, so the destructor's join cannot
    // hang.
    if (::poll(&p, 1, 5000) <= 0) return;
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) return;
    std::string got;
    char buffer[256];
    // Reading stops at CRLF, at close or error, or after 5000 ms of silence.
    while (got.find("\r\n") == std::string::npos) {
      pollfd c{client, POLLIN, 0};
      if (::poll(&c, 1, 5000) <= 0) break;
      const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    // A client that skips the leading NUL byte gets no reply, only a closed connection.
    if (got.size() > 1 && got[0] == '\0' && got.find("AUTH EXTERNAL ") == 1) {
      ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    }
    ::close(client);
  }

  int fd_ = -1;
  std::string reply_;
  std::thread server_;
};

// The process id keeps parallel runs apart. A socket file left from an earlier run is removed
// first, because bind fails on an existing path.
std::string tempSocketPath(const char* name) {
  const auto path = std::filesystem::temp_directory_path() / (std::string("vask-bus-") + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove(path);
  return path.string();
}

}  // namespace

TEST(SessionBusProbe, OnlyABusThatAnswersTheHandshakeInTimeIsUsed) {
  const std::string answering = tempSocketPath("answering");
  const std::string refusing = tempSocketPath("refusing");
  const std::string silent = tempSocketPath("silent");
  const std::string abstractName = "vask-bus-abstract-" + std::to_string(::getpid());
  StandInBus a(answering, false, "OK 0123456789abcdef0123456789abcdef\r\n");
  StandInBus r(refusing, false, "REJECTED EXTERNAL\r\n");
  StandInBus s(silent, false, "");
  StandInBus ab(abstractName, true, "OK 0123456789abcdef0123456789abcdef\r\n");

  struct Case {
    std::string address;
    BusProbe expected;
  } cases[] = {
      {"unix:path=" + answering + ",guid=0123", BusProbe::Answers},
      {"unix:abstract=" + abstractName, BusProbe::Answers},
      {"unix:path=" + refusing, BusProbe::Absent},
      {"unix:path=" + silent, BusProbe::Absent},
      {"unix:path=" + tempSocketPath("nothing-here"), BusProbe::Absent},
      {"", BusProbe::Absent},
      {"tcp:host=127.0.0.1,port=1", BusProbe::Unsupported},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(probeBusAddress(c.address, 400, &why), c.expected) << c.address << ": " << why;
    // Each Absent result must also explain itself through why.
    if (c.expected == BusProbe::Absent) EXPECT_FALSE(why.empty()) << c.address;
  }
  // The abstract name left no file, so only the three path sockets are removed.
  for (const auto& path : {answering, refusing, silent}) std::filesystem::remove(path);
}
