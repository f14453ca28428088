#pragma once
// What a second launch sends to the running instance: its arguments and working directory, as
// one frame of a 4-byte big-endian length and JSON text. Pure logic.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vask::instance {

// Far above what an argument list can hold (the kernel caps it near 2 MiB), with room for
// JSON escapes.
inline constexpr std::size_t kMaxHandoffBytes = 16 * 1024 * 1024;

struct Handoff {
  std::vector<std::string> args;
  std::string cwd;
};

// The frame; arguments are dropped from the end while it would exceed kMaxHandoffBytes
// (`dropped` tells how many).
std::string encodeHandoff(const Handoff& handoff, std::size_t* dropped = nullptr);

// Collects a frame from a byte stream.
class HandoffReader {
 public:
  enum class State { NeedMore, Complete, Invalid };

  State feed(std::string_view bytes);
  State state() const { return state_; }
  const Handoff& handoff() const { return handoff_; }
  const std::string& error() const { return error_; }

 private:
  State fail(std::string message);
  std::string buffer_;
  std::optional<std::uint32_t> length_;
  State state_ = State::NeedMore;
  Handoff handoff_;
  std::string error_;
};

}  // namespace vask::instance
