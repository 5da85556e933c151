#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

// Starts a Windows program with a raw command line and collects what it prints.
namespace orvatel::test_support {

// What the program gets as its standard output.
enum class StandardOutput {
  Pipe,        // a pipe that this process reads to the end
  Closed,      // no handle at all
  BrokenPipe,  // a pipe whose reading end is closed before the program starts
};

struct LaunchOptions {
  std::filesystem::path working_directory;  // empty: this process's own
  StandardOutput standard_output = StandardOutput::Pipe;
  // Past this the program is killed and the run reported as timed out.
  std::chrono::milliseconds timeout{60'000};
};

struct LaunchResult {
  unsigned long exit_code = 0;
  bool timed_out = false;
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error, byte for byte
};

// Runs program with command_line handed over exactly as given (the program's own
// name included, if wanted, as its first word): no quoting, no escaping, so that
// the program's own splitting is what decides its arguments.
LaunchResult RunCommandLine(const std::filesystem::path& program, std::wstring_view command_line,
                            const LaunchOptions& options = {});

}  // namespace orvatel::test_support
