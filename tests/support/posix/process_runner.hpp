#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvatel::testing {

struct ProcessOptions {
  std::string working_directory;            // empty: the current one
  bool close_stdout = false;                // start the program with standard output closed
  std::optional<unsigned long> file_size_limit;  // RLIMIT_FSIZE in bytes, with SIGXFSZ left at its default
};

struct ProcessResult {
  int exit_code = -1;    // -1 when the program died from a signal
  int signal = 0;        // the signal that ended it, or 0
  std::string out;       // standard output, byte for byte
  std::string err;       // standard error
};

// Runs program with arguments (not through a shell) and collects what it printed.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});
// The same for a command that starts with a program and its first arguments
// (a program under an emulator, say).
ProcessResult RunProcess(const std::vector<std::string>& command, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

}  // namespace orvatel::testing
