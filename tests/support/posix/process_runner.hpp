#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Starts a program as a child process in the setting a test prepares between fork
// and exec (its folder, limits, closed or broken standard output, an ordinary user,
// a preloaded library) and collects everything it says.
namespace orvatel::test_support {

enum class StandardOutput {
  Pipe,        // read by the test
  Closed,      // descriptor 1 closed
  ReaderGone,  // a pipe whose reading end is already closed
  File,        // appended to ProcessOptions::output_file
  Terminal,    // the slave side of a pseudo-terminal in raw mode, read by the test
};

enum class StandardError {
  Pipe,      // read by the test
  Terminal,  // the slave side of a pseudo-terminal in raw mode, read by the test
  File,      // appended to ProcessOptions::error_file
  // Standard output's own terminal (StandardOutput::Terminal), as in a shell:
  // what both streams write arrives in ProcessResult::out, in the order written.
  OutputsTerminal,
};

struct ProcessOptions {
  std::filesystem::path working_directory;  // empty: the test's own
  StandardOutput standard_output = StandardOutput::Pipe;
  std::filesystem::path output_file;
  StandardError standard_error = StandardError::Pipe;
  std::filesystem::path error_file;
  std::optional<std::uint64_t> file_size_limit;   // RLIMIT_FSIZE in bytes
  std::optional<std::uint64_t> open_files_limit;  // RLIMIT_NOFILE
  bool unprivileged = false;                      // run as nobody:nogroup when the test runs as root
  std::filesystem::path preload;                  // a library loaded into the program first (LD_PRELOAD)
  std::vector<std::string> environment;           // NAME=value, replacing the inherited value of NAME
  std::chrono::seconds timeout{120};              // a program still running then is killed and reported as hung
};

struct ProcessResult {
  int exit_code = -1;  // -1 when it did not exit normally
  int signal = 0;      // the signal that ended it, or 0
  bool hung = false;   // killed after the timeout
  std::string out;     // standard output, byte for byte (when it was a pipe or a terminal)
  std::string err;     // standard error, byte for byte (when it was a pipe or a terminal of its own)
};

// Runs program with arguments (not through a shell). Throws when it cannot be started.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});
// The same for a command that starts with a program and its first arguments
// (a program under an emulator, say).
ProcessResult RunProcess(const std::vector<std::string>& command, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

// Readable output for assertion messages: how the run ended and both streams.
std::string Describe(const ProcessResult& result);

}  // namespace orvatel::test_support
