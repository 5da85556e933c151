#include "startup.hpp"

#include <optional>
#include <string>

#include "command_line.hpp"
#include "console.hpp"
#include "console_hooks.hpp"
#include "run_conversion.hpp"
#include "terminal_progress.hpp"
#include "console_texts.hpp"

namespace orvatel::startup {

int RunStartup(const std::vector<NativeString>& arguments, const std::function<int()>& open_window) {
  Console console;
  console.WriteLine(texts::kBanner);
  console.WriteLine("");
  if (arguments.empty()) {
    console.WriteLine(texts::kLaunchingWindow);
    return open_window();
  }

  const CommandLine<NativeString> line = ScanArguments(arguments);
  for (int i = 0; i < line.usage_requests; ++i) {
    for (const std::string_view usage_line : texts::kUsageText) console.WriteLine(usage_line);
  }
  if (line.InputName.empty()) return 0;
  const FileName input(line.InputName);
  const FileName output = line.OutputName.empty() ? FileName(texts::kDefaultOutputName) : FileName(line.OutputName);
  console.WriteLine(texts::ConvertingLine(DisplayName(input), DisplayName(output)));
  // Erased when the run ends, whichever way: before the outcome line, or before
  // a failure is reported.
  std::optional<TerminalProgress> progress;
  if (StandardErrorIsTerminal()) progress.emplace(WriteStandardErrorUnchecked);
  ConsoleHooks hooks(console, progress ? &*progress : nullptr);
  RunConversion(input, output, hooks);
  return 0;
}

}  // namespace orvatel::startup
