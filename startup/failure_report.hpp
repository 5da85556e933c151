#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "io_error.hpp"

namespace orvatel::startup {

inline constexpr int kRuntimeErrorExitCode = 217;

// Ends a console run that failed: the "Runtime error 217 at XXXXXXXX" line on
// standard output, where site identifies the failing place, and one line on
// standard error that says what went wrong, its control characters escaped (a
// file name must not act on the terminal). Returns the exit code. Neither write
// is checked: there is nobody left to tell.
int ReportFailure(std::uint32_t site, std::string_view explanation) noexcept;

// Runs the program's work and returns its exit code, or reports the failure that
// ends it as above: an I/O error with the place that raised it, anything else
// with place 0.
int RunReportingFailures(const std::function<int()>& work);

// Writes the one line on standard error that says why no window can open.
void ReportNoWindow(const char* reason) noexcept;

// What standard error says of a failure. Names such as "--help" or "-h" are file
// names here; when one is not found, the line ends with where the help is.
std::string ExplainFailure(const IoError& failure);

}  // namespace orvatel::startup
