/*
 * Builds and parses the hand-over frame. encodeHandoff writes the JSON text by hand, quoting each
 * string through nlohmann::json so escapes are correct. It stops adding arguments before the text
 * would pass kMaxHandoffBytes, then prefixes a 4-byte big-endian length. HandoffReader::feed
 * gathers bytes across calls, reads the length once four bytes have arrived, and parses only when
 * exactly that many text bytes follow. Once the reader is Complete or Invalid, later input is
 * ignored and that state is returned unchanged.
 */
#include "instance/handoff_message.h"

#include <nlohmann/json.hpp>

#include "bridge/json_depth.h"

namespace vask::instance {

namespace {

std::string jsonText(const std::string& text) {
  // The replace error handler substitutes invalid UTF-8 instead of throwing, so an argument with
  // stray bytes still encodes.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string frame(const std::string& text) {
  // The most significant byte comes first: a length of 300 is written as 00 00 01 2C.
  const auto n = static_cast<std::uint32_t>(text.size());
  std::string out;
  out.reserve(4 + text.size());
  out += static_cast<char>((n >> 24) & 0xff);
  out += static_cast<char>((n >> 16) & 0xff);
  out += static_cast<char>((n >> 8) & 0xff);
  out += static_cast<char>(n & 0xff);
  return out + text;
}

}  // namespace

std::string encodeHandoff(const Handoff& handoff, std::size_t* dropped) {
  std::string text = "{\"v\":1,\"cwd\":" + jsonText(handoff.cwd) + ",\"args\":[";
  std::size_t count = 0;
  for (const auto& arg : handoff.args) {
    const std::string item = (count ? "," : "") + jsonText(arg);
    // The +2 keeps room for the closing "]}". After the first argument that does not fit, the loop
    // stops, so shorter later arguments are dropped too and `dropped` counts from the end.
    if (text.size() + item.size() + 2 > kMaxHandoffBytes) break;
    text += item;
    ++count;
  }
  text += "]}";
  if (dropped) *dropped = handoff.args.size() - count;
  return frame(text);
}

// Clearing the buffer frees a rejected frame at once; the Invalid state then sticks for every
// later feed.
HandoffReader::State HandoffReader::fail(std::string message) {
  error_ = std::move(message);
  buffer_.clear();
  return state_ = State::Invalid;
}

HandoffReader::State HandoffReader::feed(std::string_view bytes) {
  if (state_ != State::NeedMore) return state_;
  buffer_.append(bytes);
  // The length is decoded only once; later feeds reuse length_.
  if (!length_ && buffer_.size() >= 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(buffer_.data());
    length_ = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    // An oversized frame is rejected as soon as its prefix arrives, before its body is buffered.
    if (*length_ > kMaxHandoffBytes) return fail("the hand-over is larger than " + std::to_string(kMaxHandoffBytes) + " bytes");
  }
  if (!length_) return state_;
  // A connection carries one frame: any byte past the declared length is an error, not the start
  // of another frame.
  if (buffer_.size() > 4 + *length_) return fail("the hand-over has bytes after its end");
  if (buffer_.size() < 4 + *length_) return state_;
  const std::string_view text(buffer_.data() + 4, *length_);
  // Nesting is checked before nlohmann parses the text; the expected object with its args array
  // nests only two levels.
  if (bridge::jsonNestsDeeperThan(text, 4)) return fail("the hand-over is not a launch description");
  // With exceptions disabled, bad JSON yields a discarded value instead of a throw.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  const auto version = doc.is_object() ? doc.find("v") : doc.end();
  // The version must be the integer 1; 1.0 or "1" fail the is_number_integer test.
  if (doc.is_discarded() || !doc.is_object() || version == doc.end() || !version->is_number_integer() || *version != 1) {
    return fail("the hand-over is not a launch description");
  }
  const auto args = doc.find("args");
  const auto cwd = doc.find("cwd");
  if (args == doc.end() || !args->is_array() || cwd == doc.end() || !cwd->is_string()) {
    return fail("the hand-over lacks its arguments or working directory");
  }
  for (const auto& arg : *args) {
    if (!arg.is_string()) return fail("the hand-over has an argument that is not text");
    handoff_.args.push_back(arg.get<std::string>());
  }
  handoff_.cwd = cwd->get<std::string>();
  buffer_.clear();
  return state_ = State::Complete;
}

}  // namespace vask::instance
