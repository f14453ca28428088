#pragma once
// Runs a program to its end and keeps what it wrote: for the tests that watch a process fail.
#include <map>
#include <string>
#include <vector>

namespace vask::testing {

struct ProcessResult {
  int exitCode = -1;  // -1 when it ended by a signal
  int signal = 0;     // the signal that ended it, 0 for a normal exit
  std::string out;
  std::string err;
};

// `env` is added to this process's environment (an empty value unsets nothing; it sets "").
ProcessResult runProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {});

}  // namespace vask::testing
