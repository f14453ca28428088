// Server-Sent Events: single-line `data: <json>` frames ended by a blank line, LF only, comment
// lines as keep-alives. A stream runs on the connection's worker thread; it ends cleanly when the
// producer returns or the client goes away (every write reports it).
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace vask::http {

// "data: {...}\n\n". JSON text never holds a raw line feed, so the frame is one line.
std::string sseDataFrame(const json& payload);
// ": text\n\n" with any CR/LF in `text` replaced by blanks.
std::string sseComment(std::string_view text);

class SseChannel {
public:
  using Writer = std::function<bool(const std::string&)>;
  explicit SseChannel(Writer writer, std::optional<int> dropAfterFrames = std::nullopt)
      : writer_(std::move(writer)), dropAfterFrames_(dropAfterFrames) {}

  // False once the client has gone (or a test fault cut the stream): stop producing.
  bool send(const json& payload);
  bool comment(std::string_view text = "keep-alive");
  // An error frame: {"type":"error","message":...,"code":...}.
  bool sendError(const std::string& message, const std::string& code);
  // Sleeps up to `total`, sending a keep-alive comment every `keepAlive`; false when the client left.
  bool wait(std::chrono::milliseconds total, std::chrono::milliseconds keepAlive = std::chrono::seconds(15));

  bool open() const { return open_; }
  int framesSent() const { return frames_; }
  // True when the stream was cut on purpose by fault injection (the connection is dropped
  // without the closing chunk).
  bool cut() const { return cut_; }

private:
  bool write(const std::string& bytes);
  Writer writer_;
  std::optional<int> dropAfterFrames_;
  bool open_ = true;
  bool cut_ = false;
  int frames_ = 0;
};

// Makes `res` an event stream run by `producer`.
void startSse(httplib::Response& res, std::function<void(SseChannel&)> producer,
              std::optional<int> dropAfterFrames = std::nullopt);

}  // namespace vask::http
