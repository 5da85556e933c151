#include <windows.h>

#include <string_view>

#include "failure_report.hpp"
#include "library_search.hpp"
#include "raw_command_line.hpp"
#include "startup.hpp"
#include "window_main.hpp"

int main() {
  using namespace orvatel;
  startup::RestrictLibrarySearch();
  // A failure to reach a drive is the program's to report, not a box's to ask about.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  return startup::RunReportingFailures([] {
    // The raw command line, split by the program's own rules rather than the C
    // runtime's, which know escapes and would have cut nothing.
    const auto arguments = startup::SplitCommandLine(std::wstring_view(::GetCommandLineW()));
    return startup::RunStartup(arguments, [] { return window::RunWindow(startup::ReportNoWindow); });
  });
}
