// The command line exactly as Windows hands it over, split by the program's own
// rules (startup/raw_command_line.hpp): which names it takes, what it prints, the
// files it reads and writes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console_fixture.hpp"
#include "expected_texts.hpp"

namespace orvatel::e2e {
namespace {

using namespace test_support::expected;

struct CommandCase {
  const char* name;
  std::wstring line;    // the whole raw command line, the program's own name first
  std::wstring sample;  // where the sample file is put, relative to the working folder
  std::string out;      // standard output, byte for byte
  std::wstring wave;    // the file the conversion must write; empty when none
};

// Names the case in test listings instead of dumping its texts.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

std::string Converted(std::string_view input, std::string_view output) {
  return kBanner + Converting(input, output) + kDone;
}

class CommandTest : public ConsoleTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, PrintsExactlyAndConvertsWhatIsNamed) {
  const CommandCase& c = GetParam();
  PutFile(c.sample, example);
  const FolderContents before = Contents();
  const auto result = Run(c.line);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.err, "");
  // The sample file as it was; the wave file, if any, as the model makes it; nothing else.
  EXPECT_EQ(Contents(), c.wave.empty() ? before : WithConversion(before, example, c.wave));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, CommandTest,
    ::testing::Values(
        CommandCase{"HelpAlone", L"orvatel /?", L"in.iff", kBanner + kUsage, L""},
        CommandCase{"OtherSwitchesOnly", L"orvatel /x / /?x", L"in.iff", kBanner, L""},
        CommandCase{"HelpTwice", L"orvatel /? /?", L"in.iff", kBanner + kUsage + kUsage, L""},
        CommandCase{"HelpThenName", L"orvatel /? in.iff", L"in.iff",
                    kBanner + kUsage + Converting("in.iff", "out.iff") + kDone, L"out.iff"},
        CommandCase{"NameThenHelp", L"orvatel in.iff /? b.wav", L"in.iff",
                    kBanner + kUsage + Converting("in.iff", "b.wav") + kDone, L"b.wav"},
        CommandCase{"OneNameWritesOutIff", L"orvatel in.iff", L"in.iff", Converted("in.iff", "out.iff"), L"out.iff"},
        CommandCase{"ThirdNameIgnored", L"orvatel in.iff a.wav b.wav", L"in.iff", Converted("in.iff", "a.wav"),
                    L"a.wav"},
        CommandCase{"DashNameIsAName", L"orvatel in.iff -o.wav", L"in.iff", Converted("in.iff", "-o.wav"),
                    L"-o.wav"}),
    [](const auto& p) { return std::string(p.param.name); });

// Characters 1 to 32, every one of which separates arguments.
std::wstring EverySeparator() {
  std::wstring separators;
  for (wchar_t c = 1; c <= 32; ++c) separators += c;
  return separators;
}

const std::wstring kLongFolder(100, L'f');                // names of up to 255 characters are
const std::wstring kLongSample(200, L's');                // what Windows allows a folder or file
const std::wstring kLongWave = std::wstring(246, L'w');   // name; the paths are longer

std::vector<CommandCase> RawLines() {
  const std::wstring s = EverySeparator();
  const std::string long_sample = Utf8(kLongFolder + L"\\" + kLongSample + L".iff");
  const std::string long_wave = Utf8(kLongWave + L".wav");
  return {
      {"TabsSeparate", L"\torvatel\tin.iff\tout.wav\t", L"in.iff", Converted("in.iff", "out.wav"), L"out.wav"},
      {"EveryControlCharacterSeparates", L"orvatel" + s + L"in.iff" + s + L"out.wav" + s, L"in.iff",
       Converted("in.iff", "out.wav"), L"out.wav"},
      {"ExclamationMarkDoesNotSeparate", L"orvatel in.iff!x", L"in.iff!x", Converted("in.iff!x", "out.iff"),
       L"out.iff"},
      {"QuotedNames", LR"(orvatel "in.iff" "out.wav")", L"in.iff", Converted("in.iff", "out.wav"), L"out.wav"},
      {"QuotesInsideNames", LR"(orvatel in".i"ff o"ut.w"av)", L"in.iff", Converted("in.iff", "out.wav"), L"out.wav"},
      {"QuotedAndUnquotedPiecesJoin", LR"(orvatel ab"c d"e)", L"abc de", Converted("abc de", "out.iff"), L"out.iff"},
      {"UnclosedQuoteRunsToTheEnd", LR"(orvatel in.iff" out.wav)", L"in.iff out.wav",
       Converted("in.iff out.wav", "out.iff"), L"out.iff"},
      {"EmptyQuotesBeforeArgumentsSkipped", LR"(orvatel ""in.iff "" """" ""out.wav)", L"in.iff",
       Converted("in.iff", "out.wav"), L"out.wav"},
      {"EmptyQuotesInsideNamesVanish", LR"(orvatel in"".iff out.wav"")", L"in.iff", Converted("in.iff", "out.wav"),
       L"out.wav"},
      {"ThreeQuotesOpenAQuotedName", LR"(orvatel """in.iff" out.wav)", L"in.iff", Converted("in.iff", "out.wav"),
       L"out.wav"},
      {"QuotedNamesWithBlanks", LR"(orvatel "my sample.iff" "my wave.wav")", L"my sample.iff",
       Converted("my sample.iff", "my wave.wav"), L"my wave.wav"},
      // A backslash escapes nothing: "sub\" ends the quoted piece, and sub\\ stays
      // two backslashes, which the file system takes as one separator.
      {"BackslashesAreNoEscapes", LR"(orvatel "sub\"in.iff sub\\"out.wav")", L"sub\\in.iff",
       Converted(R"(sub\in.iff)", R"(sub\\out.wav)"), L"sub\\out.wav"},
      {"ProgramNameQuotedWithBlanks", LR"("C:\my tools\orvatel.exe" in.iff)", L"in.iff",
       Converted("in.iff", "out.iff"), L"out.iff"},
      // More than MAX_PATH characters once the working folder is put in front:
      // fine under Wine; Windows takes them only from a program that declares
      // itself long-path aware in its manifest, on a system that allows it.
      {"LongNames", L"orvatel " + kLongFolder + L"\\" + kLongSample + L".iff \"" + kLongWave + L".wav\"",
       kLongFolder + L"\\" + kLongSample + L".iff", Converted(long_sample, long_wave), kLongWave + L".wav"},
      // On a pipe the names go out in UTF-8, characters outside the BMP included.
      {"UnicodeNames", L"orvatel \u00E9\u4E2D.iff \"\U0001D11E \u97F3.wav\"", L"\u00E9\u4E2D.iff",
       Converted("\xC3\xA9\xE4\xB8\xAD.iff", "\xF0\x9D\x84\x9E \xE9\x9F\xB3.wav"), L"\U0001D11E \u97F3.wav"},
  };
}

INSTANTIATE_TEST_SUITE_P(RawLines, CommandTest, ::testing::ValuesIn(RawLines()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvatel::e2e
