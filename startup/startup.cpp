#include "startup.hpp"

#include <unistd.h>

#include <optional>
#include <string>

#include "command_line.hpp"
#include "console.hpp"
#include "console_hooks.hpp"
#include "terminal_progress.hpp"
#include "texts.hpp"
#include "window_launcher.hpp"

namespace orvatel::startup {

int RunStartup(const std::vector<std::string_view>& arguments, int argc, char** argv) {
  Console console;
  console.WriteLine(kBanner);
  console.WriteLine("");
  if (arguments.empty()) {
    console.WriteLine(kLaunchingWindow);
    return LaunchWindow(argc, argv);
  }

  CommandLine line = ScanArguments(arguments);
  for (int i = 0; i < line.usage_requests; ++i) {
    for (const std::string_view usage_line : kUsageText) console.WriteLine(usage_line);
  }
  if (line.InputName.empty()) return 0;
  if (line.OutputName.empty()) line.OutputName = kDefaultOutputName;
  console.WriteLine(ConvertingLine(line.InputName, line.OutputName));
  // Erased when the run ends, whichever way: before the outcome line, or before
  // a failure is reported.
  std::optional<TerminalProgress> progress;
  if (::isatty(STDERR_FILENO)) progress.emplace(STDERR_FILENO);
  ConsoleHooks hooks(console, progress ? &*progress : nullptr);
  RunConversion(line.InputName, line.OutputName, hooks);
  return 0;
}

}  // namespace orvatel::startup
