/*
 * Builds SSE frame text and SseChannel, which wraps a write callback, remembers whether the client
 * is still there and counts data frames. startSse installs a chunked provider that runs the
 * producer once against a channel bound to httplib's sink. Once a write fails or the fault cap is
 * hit, the channel stays closed and every later call returns false.
 */
#include "http/sse.h"

#include <memory>
#include <thread>

#include "log.h"

namespace vask::http {

std::string sseDataFrame(const json& payload) { return "data: " + dumpJson(payload) + "\n\n"; }

std::string sseComment(std::string_view text) {
  std::string out = ": ";
  // CR and LF become blanks so the comment stays on one line and cannot end the frame early.
  for (char c : text) out.push_back(c == '\n' || c == '\r' ? ' ' : c);
  out += "\n\n";
  return out;
}

// After the first failed write the writer is never called again.
bool SseChannel::write(const std::string& bytes) {
  if (!open_) return false;
  if (!writer_(bytes)) open_ = false;
  return open_;
}

bool SseChannel::send(const json& payload) {
  // Example: dropAfterFrames 3 lets three frames through; the fourth send marks the stream cut
  // without writing.
  if (dropAfterFrames_ && frames_ >= *dropAfterFrames_) {
    open_ = false;
    cut_ = true;
    return false;
  }
  if (!write(sseDataFrame(payload))) return false;
  ++frames_;
  return true;
}

bool SseChannel::comment(std::string_view text) { return write(sseComment(text)); }

bool SseChannel::sendError(const std::string& message, const std::string& code) {
  return send({{"type", "error"}, {"message", message}, {"code", code}});
}

bool SseChannel::wait(std::chrono::milliseconds total, std::chrono::milliseconds keepAlive) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + total;
  auto nextPing = clock::now() + keepAlive;
  while (open_) {
    const auto now = clock::now();
    if (now >= end) return true;
    if (now >= nextPing) {
      if (!comment()) return false;
      nextPing = now + keepAlive;
    }
    // Each sleep ends at the deadline, the next ping or after 50 ms, whichever comes first; true
    // means the full time elapsed with the client present.
    std::this_thread::sleep_for(std::min<clock::duration>({end - now, nextPing - now, std::chrono::milliseconds(50)}));
  }
  return false;
}

void startSse(httplib::Response& res, std::function<void(SseChannel&)> producer,
              std::optional<int> dropAfterFrames) {
  res.status = 200;
  res.set_header("Cache-Control", "no-cache");
  res.set_header("X-Accel-Buffering", "no");
  auto run = std::make_shared<std::function<void(SseChannel&)>>(std::move(producer));
  // The producer sits behind a shared_ptr so copies of this lambda share one producer instead of
  // copying it.
  res.set_chunked_content_provider("text/event-stream", [run, dropAfterFrames](size_t, httplib::DataSink& sink) {
    // The whole stream is produced in the first call; httplib then writes the closing chunk.
    SseChannel channel([&sink](const std::string& bytes) { return sink.write(bytes.data(), bytes.size()); },
                       dropAfterFrames);
    try {
      (*run)(channel);
    } catch (const std::exception& e) {
      // A producer failure mid-stream becomes an error frame; nothing escapes the worker thread.
      log::error("sse_producer_failed", {{"error", e.what()}});
      // sendError goes through send, so on a channel already closed or cut it writes nothing.
      channel.sendError("The stream failed. Please try again.", "stream_failed");
    } catch (...) {
      channel.sendError("The stream failed. Please try again.", "stream_failed");
    }
    // Returning false makes httplib drop the connection, which is how a fault shows the client a
    // broken stream.
    if (channel.cut()) return false;  // drop the connection without the terminating chunk
    sink.done();
    return true;
  });
}

}  // namespace vask::http
