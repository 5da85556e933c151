/*
 * Prepares the process before any other work, then runs startup inside the failure reporter, whose
 * result becomes the exit code.
 */
#include "command_line.hpp"
#include "failure_report.hpp"
#include "process_setup.hpp"
#include "startup.hpp"
#include "window_launcher.hpp"

int main(int argc, char** argv) {
  using namespace orvatel;
  startup::PrepareProcess();
  return startup::RunReportingFailures([argc, argv] {
    return startup::RunStartup(startup::ArgumentsOf(argc, argv),
                               [argc, argv] { return startup::LaunchWindow(argc, argv); });
  });
}
