#include "startup.hpp"

#include <optional>
#include <string>

#include "command_line.hpp"
#include "console.hpp"
#include "console_hooks.hpp"
#include "escaped_text.hpp"
#include "run_conversion.hpp"
#include "system_files.hpp"
#include "terminal_progress.hpp"
#include "console_texts.hpp"

namespace orvatel::startup {
namespace {

// On a terminal a name could act on it (an escape sequence retitles it or
// recolours what follows) or pose as the program's own lines (a line end, then
// "Done !"): there its names are shown escaped, as on standard error. Into a
// file or a pipe they go byte for byte, for whatever reads them.
std::string ConvertingLineForStandardOutput(const FileName& input, const FileName& output) {
  if (!StandardOutputIsTerminal()) return texts::ConvertingLine(DisplayName(input), DisplayName(output));
  return texts::ConvertingLine(EscapeControlCharacters(DisplayName(input)),
                               EscapeControlCharacters(DisplayName(output)));
}

}  // namespace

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
  console.WriteLine(ConvertingLineForStandardOutput(input, output));
  // Erased when the run ends, whichever way: before the outcome line, or before
  // a failure is reported.
  std::optional<TerminalProgress> progress;
  if (StandardErrorIsTerminal()) progress.emplace(WriteStandardErrorUnchecked);
  ConsoleHooks hooks(console, progress ? &*progress : nullptr);
  SystemFileSystem files;
  RunConversion(files, {.sample = input, .wave = output}, hooks);
  return 0;
}

}  // namespace orvatel::startup
