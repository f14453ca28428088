/*
 * Appends outgoing messages as JSON lines to the outbox file and reads them back. Both calls take
 * the same mutex, so within this process a read never overlaps a write.
 */
#include "outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "util/text.h"

namespace vask {

void Outbox::send(const std::string& to, const std::string& subject, const std::string& body,
                  std::int64_t nowMillis) {
  const json message = {{"at", text::isoTime(nowMillis)}, {"to", to}, {"subject", subject}, {"body", body}};
  std::string line = dumpJson(message) + "\n";
  std::lock_guard lock(mutex_);
  // The file is opened and closed on every send, and O_APPEND puts each line at the end; mode 0600
  // applies only when the file is created.
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot open the outbox " + file_.string() + ": " + std::strerror(errno));
  const ssize_t n = ::write(fd, line.data(), line.size());
  ::close(fd);
  if (n != static_cast<ssize_t>(line.size())) throw std::runtime_error("cannot write the outbox " + file_.string());
}

std::vector<json> Outbox::messages() const {
  std::lock_guard lock(mutex_);
  std::vector<json> out;
  std::ifstream in(file_);
  std::string line;
  while (std::getline(in, line)) {
    // A line that fails to parse is dropped, and the read goes on with the next line.
    json j = json::parse(line, nullptr, false);
    if (!j.is_discarded()) out.push_back(std::move(j));
  }
  return out;
}

}  // namespace vask
