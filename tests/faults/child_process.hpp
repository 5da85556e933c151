#pragma once

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Starts the program as a child process in a hostile setting prepared between
// fork and exec (limits, closed or broken standard output, an ordinary user) and
// collects everything it says.
namespace orvatel::faults {

enum class StandardOutput {
  Pipe,        // read by the test
  Closed,      // descriptor 1 closed
  ReaderGone,  // a pipe whose reading end is already closed
  File,        // appended to ChildSetup::output_file
};

enum class StandardError {
  Pipe,      // read by the test
  Terminal,  // the slave side of a pseudo-terminal in raw mode, read by the test
  File,      // appended to ChildSetup::error_file
};

struct ChildSetup {
  std::filesystem::path working_directory;  // empty: the test's own
  StandardOutput standard_output = StandardOutput::Pipe;
  std::filesystem::path output_file;
  StandardError standard_error = StandardError::Pipe;
  std::filesystem::path error_file;
  std::optional<rlim_t> file_size_limit;   // RLIMIT_FSIZE in bytes
  std::optional<rlim_t> open_files_limit;  // RLIMIT_NOFILE
  bool unprivileged = false;               // run as nobody:nogroup when the test runs as root
  std::vector<std::string> environment;    // NAME=value, replacing the inherited value of NAME
  std::chrono::seconds timeout{120};       // a child still running then is killed and reported as hung
};

struct ChildResult {
  int exit_code = -1;      // -1 when it did not exit normally
  int signal = 0;          // the signal that ended it, or 0
  bool hung = false;       // killed after the timeout
  std::string out;         // standard output, byte for byte (when it was a pipe)
  std::string err;         // standard error, byte for byte (when it was a pipe or a terminal)
};

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments, const ChildSetup& setup);

// Readable output for assertion messages: the exit status and both streams.
std::string Describe(const ChildResult& result);

}  // namespace orvatel::faults
