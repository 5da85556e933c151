#include "failure_report.hpp"

#include <cstdio>
#include <string>

#include "console.hpp"

namespace orvatel::startup {

std::string ExplainFailure(const IoError& failure) {
  std::string line = failure.what();
  if (failure.code() == io_code::kFileNotFound && failure.path().starts_with('-')) line += " (for help: orvatel /?)";
  return line;
}

int ReportFailure(std::uint32_t site, std::string_view explanation) noexcept {
  char line[48];
  const int length = std::snprintf(line, sizeof line, "Runtime error %d at %08X\r\n", kRuntimeErrorExitCode,
                                   static_cast<unsigned>(site));
  WriteStandardOutputUnchecked(std::string_view(line, static_cast<std::size_t>(length)));
  // One write for the whole line, so that the lines of programs that share the
  // stream (conversions side by side) do not mix.
  try {
    WriteStandardErrorUnchecked("orvatel: " + std::string(explanation) + std::string(ErrorLineEnd()));
  } catch (...) {
    WriteStandardErrorUnchecked("orvatel: out of memory");
    WriteStandardErrorUnchecked(ErrorLineEnd());
  }
  return kRuntimeErrorExitCode;
}

}  // namespace orvatel::startup
