#include "failure_report.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace orvatel::startup {
namespace {

void WriteAll(int fd, std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace

std::string ExplainFailure(const IoError& failure) {
  std::string line = failure.what();
  if (failure.code() == io_code::kFileNotFound && failure.path().starts_with('-')) line += " (for help: orvatel /?)";
  return line;
}

int ReportFailure(std::uint32_t site, std::string_view explanation) noexcept {
  char line[48];
  const int length = std::snprintf(line, sizeof line, "Runtime error %d at %08X\r\n", kRuntimeErrorExitCode,
                                   static_cast<unsigned>(site));
  WriteAll(STDOUT_FILENO, std::string_view(line, static_cast<std::size_t>(length)));
  try {
    WriteAll(STDERR_FILENO, "orvatel: " + std::string(explanation) + "\n");
  } catch (...) {
    WriteAll(STDERR_FILENO, "orvatel: out of memory\n");
  }
  return kRuntimeErrorExitCode;
}

}  // namespace orvatel::startup
