/*
 * Checks whether a D-Bus session bus answers, using raw sockets and one overall deadline.
 * `probeSessionBus` picks the address from the environment. `probeBusAddress` takes the first
 * usable unix entry and connects a non-blocking socket. It sends the opening `AUTH EXTERNAL` line
 * and reads one reply line. Every wait goes through `waitFor`, which polls against the same
 * deadline, so connecting, sending and receiving together never run past `timeoutMs`. Each failure
 * becomes `Absent` with a short reason. `Unsupported` is returned only when the address lists
 * nothing this code can dial.
 */
#include "dbus/session_bus_probe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace vask::dbus {

namespace {

using Clock = std::chrono::steady_clock;

// When `abstract` is set, `path` is a name in the abstract socket namespace and not a file.
struct UnixAddress {
  std::string path;
  bool abstract = false;
};

// Owns one descriptor and closes it on scope exit; a negative descriptor from a failed `socket()`
// is left alone.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// "unix:path=/run/user/1000/bus,guid=..." or "unix:abstract=/tmp/dbus-x"; other kinds give nullopt.
std::optional<UnixAddress> firstUnixAddress(std::string_view address, bool& sawOther) {
  // Entries are split on ';' and the first unix entry with a `path=` or `abstract=` key wins. For
  // example, "tcp:host=x;unix:path=/b" sets `sawOther` and returns "/b". The caller ignores
  // `sawOther` when an address is found.
  while (!address.empty()) {
    const auto semicolon = address.find(';');
    std::string_view one = address.substr(0, semicolon);
    address = semicolon == std::string_view::npos ? std::string_view() : address.substr(semicolon + 1);
    // Empty entries, such as the one after a trailing ';', are skipped without setting `sawOther`.
    if (one.empty()) continue;
    if (!one.starts_with("unix:")) {
      sawOther = true;
      continue;
    }
    one.remove_prefix(5);
    while (!one.empty()) {
      const auto comma = one.find(',');
      const std::string_view pair = one.substr(0, comma);
      one = comma == std::string_view::npos ? std::string_view() : one.substr(comma + 1);
      if (pair.starts_with("path=")) return UnixAddress{std::string(pair.substr(5)), false};
      if (pair.starts_with("abstract=")) return UnixAddress{std::string(pair.substr(9)), true};
    }
    sawOther = true;  // "unix:tmpdir=" and the like are for servers, or unknown to us
  }
  return std::nullopt;
}

// Clamped at zero so that, once the deadline has passed, `poll` returns at once instead of
// receiving a negative timeout, which would mean wait forever.
int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, remainingMs(deadline));
    // `POLLHUP` and `POLLERR` count as ready so that the caller's next `send`, `recv` or
    // `getsockopt` reports the actual error.
    if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
    if (n == 0) return false;
    // On `EINTR` the loop polls again with the time still left, so signals cannot stretch the
    // deadline.
    if (errno != EINTR) return false;
  }
}

bool sendAll(int fd, const char* data, std::size_t size, Clock::time_point deadline) {
  while (size > 0) {
    if (!waitFor(fd, POLLOUT, deadline)) return false;
    // `MSG_NOSIGNAL` turns a peer that has gone away into an error return instead of `SIGPIPE`.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

BusProbe absent(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return BusProbe::Absent;
}

}  // namespace

BusProbe probeBusAddress(std::string_view address, int timeoutMs, std::string* why) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool sawOther = false;
  const auto unix = firstUnixAddress(address, sawOther);
  // An empty or unreadable address yields `Unsupported` only if some non-unix entry was seen;
  // otherwise it yields `Absent`.
  if (!unix) return sawOther ? BusProbe::Unsupported : absent(why, "no session bus address");

  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  // For an abstract name, `sun_path` starts with a zero byte (already zero from `sa{}`) and the
  // name follows it.
  const std::size_t offset = unix->abstract ? 1 : 0;
  // The size check leaves room for the trailing NUL of a path, or for the leading zero of an
  // abstract name.
  if (unix->path.empty() || unix->path.size() + offset >= sizeof(sa.sun_path)) return absent(why, "the bus address is not usable");
  std::memcpy(sa.sun_path + offset, unix->path.data(), unix->path.size());
  // A path counts its terminating NUL, while an abstract name counts exactly its bytes. For
  // example, "/run/user/1000/bus" (18 bytes) gives the `sun_path` offset plus 19.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + unix->path.size() + (unix->abstract ? 0 : 1));

  // Non-blocking so that `connect` cannot wait past the deadline; `SOCK_CLOEXEC` keeps the
  // descriptor out of child processes.
  Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.fd() < 0) return absent(why, "no socket");
  if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&sa), length) != 0) {
    // `EINPROGRESS` and `EAGAIN` mean the connect is pending. Writability then signals completion,
    // and `SO_ERROR` gives its result.
    if (errno != EINPROGRESS && errno != EAGAIN) return absent(why, std::string("cannot connect: ") + std::strerror(errno));
    if (!waitFor(socket.fd(), POLLOUT, deadline)) return absent(why, "the bus did not accept the connection in time");
    int error = 0;
    socklen_t size = sizeof(error);
    if (::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      return absent(why, std::string("cannot connect: ") + std::strerror(error));
    }
  }

  // The handshake's opening: a zero byte, then our user id as the EXTERNAL credential, in hex.
  std::string hello(1, '\0');
  hello += "AUTH EXTERNAL ";
  static constexpr char kHex[] = "0123456789abcdef";
  // Each decimal digit of the uid is sent as two hex digits of its character code. For example,
  // uid 1000 becomes "31303030".
  for (char c : std::to_string(::getuid())) {
    hello += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
    hello += kHex[static_cast<unsigned char>(c) & 0xf];
  }
  hello += "\r\n";
  if (!sendAll(socket.fd(), hello.data(), hello.size(), deadline)) return absent(why, "the bus took no request in time");

  std::string answer;
  // Reads until a line end arrives or 512 bytes have been read, so a peer that talks without
  // ending its line cannot grow `answer` without bound.
  while (answer.find("\r\n") == std::string::npos && answer.size() < 512) {
    if (!waitFor(socket.fd(), POLLIN, deadline)) return absent(why, "the bus did not answer in time");
    char buffer[256];
    const ssize_t n = ::recv(socket.fd(), buffer, sizeof(buffer), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return absent(why, "the bus closed the connection");
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  // Only a reply beginning "OK " counts as an answer; any other reply means the credentials were
  // refused.
  if (answer.starts_with("OK ")) return BusProbe::Answers;
  return absent(why, "the bus refused our credentials");
}

BusProbe probeSessionBus(int timeoutMs, std::string* why) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // An empty variable is treated like an unset one.
  if (address && *address) return probeBusAddress(address, timeoutMs, why);
  // Without the variable the bus library looks for the per-user bus socket of the runtime folder.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // The fallback is the per-user socket `$XDG_RUNTIME_DIR/bus`; with neither variable set, the bus
  // is `Absent`.
  if (runtime && *runtime) return probeBusAddress(std::string("unix:path=") + runtime + "/bus", timeoutMs, why);
  return absent(why, "no session bus address");
}

}  // namespace vask::dbus
