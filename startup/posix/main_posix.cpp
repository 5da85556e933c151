#include <exception>
#include <new>

#include "command_line.hpp"
#include "console_texts.hpp"
#include "failure_report.hpp"
#include "io_error.hpp"
#include "process_setup.hpp"
#include "startup.hpp"
#include "window_launcher.hpp"

int main(int argc, char** argv) {
  using namespace orvatel;
  startup::PrepareProcess();
  try {
    return startup::RunStartup(startup::ArgumentsOf(argc, argv),
                               [argc, argv] { return startup::LaunchWindow(argc, argv); });
  } catch (const IoError& failure) {
    return startup::ReportFailure(failure.site(), startup::ExplainFailure(failure));
  } catch (const std::bad_alloc&) {
    return startup::ReportFailure(0, texts::kOutOfMemory);
  } catch (const std::exception& failure) {
    return startup::ReportFailure(0, failure.what());
  }
}
