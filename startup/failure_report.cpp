#include "failure_report.hpp"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "console.hpp"
#include "console_texts.hpp"
#include "escaped_text.hpp"

namespace orvatel::startup {
namespace {

// The line for when there is no memory left to build another, in pieces.
void ReportOutOfMemory() noexcept {
  WriteStandardErrorUnchecked(texts::kErrorLinePrefix);
  WriteStandardErrorUnchecked(texts::kOutOfMemory);
  WriteStandardErrorUnchecked(ErrorLineEnd());
}

}  // namespace

std::string ExplainFailure(const IoError& failure) {
  std::string line = failure.what();
  if (failure.code() == IoCode::FileNotFound && failure.path().starts_with('-')) line += " (for help: orvatel /?)";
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
    WriteStandardErrorUnchecked(std::string(texts::kErrorLinePrefix)
                                    .append(EscapeControlCharacters(explanation))
                                    .append(ErrorLineEnd()));
  } catch (...) {
    ReportOutOfMemory();
  }
  return kRuntimeErrorExitCode;
}

int RunReportingFailures(const std::function<int()>& work) {
  try {
    return work();
  } catch (const IoError& failure) {
    return ReportFailure(failure.site(), ExplainFailure(failure));
  } catch (const std::bad_alloc&) {
    return ReportFailure(0, texts::kOutOfMemory);
  } catch (const std::exception& failure) {
    return ReportFailure(0, failure.what());
  }
}

void ReportNoWindow(const char* reason) noexcept {
  try {
    WriteStandardErrorUnchecked(texts::NoWindowLine(EscapeControlCharacters(reason)).append(ErrorLineEnd()));
  } catch (...) {
    ReportOutOfMemory();
  }
}

}  // namespace orvatel::startup
