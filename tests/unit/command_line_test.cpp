/*
 * Checks the way from a command line to the input and output names. SplitCommandLine cuts a raw
 * line into arguments and ArgumentsOf takes them from an argv array; both leave out the program's
 * name. ScanArguments then sorts the arguments into names, help requests and ignored switches. The
 * tables run as parameterized tests, each case listed under its own name.
 */
#include "command_line.hpp"
#include "raw_command_line.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace orvatel::startup {
namespace {

struct ScanCase {
  const char* name;
  std::vector<std::string_view> arguments;
  std::string input;
  std::string output;
  // How many arguments were exactly "/?"; a repeated request counts again.
  int usage_requests;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanArgumentsTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanArgumentsTest, CollectsNamesAndHelpRequests) {
  const ScanCase& c = GetParam();
  const CommandLine line = ScanArguments(c.arguments);
  EXPECT_EQ(line.InputName, c.input);
  EXPECT_EQ(line.OutputName, c.output);
  EXPECT_EQ(line.usage_requests, c.usage_requests);
}

// A leading slash makes a switch only when no other slash follows: "/x" and "/HELP" are ignored,
// but "/a/", "//" and even "/?/" are names. A dash has no special meaning. The first name is the
// input, the second the output, and further ones are dropped.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ScanArgumentsTest,
    ::testing::Values(
        ScanCase{"TwoNames", {"BLOOP.IFF", "BLOOP.WAV"}, "BLOOP.IFF", "BLOOP.WAV", 0},
        ScanCase{"OneName", {"BLOOP.IFF"}, "BLOOP.IFF", "", 0},
        ScanCase{"ThirdNameIgnored", {"a", "b", "c"}, "a", "b", 0},
        ScanCase{"HelpOnly", {"/?"}, "", "", 1},
        ScanCase{"HelpEachTime", {"/?", "a", "/?"}, "a", "", 2},
        ScanCase{"OtherSwitchesIgnored", {"/x", "/", "/?x", "/HELP"}, "", "", 0},
        ScanCase{"SwitchesAnywhere", {"/x", "in", "/y", "out"}, "in", "out", 0},
        ScanCase{"HelpIsCaseAndExact", {"/?/", "/ ?"}, "/?/", "", 0},
        ScanCase{"AbsolutePathsAreNames", {"/home/me/BLOOP.IFF", "/dev/full"}, "/home/me/BLOOP.IFF", "/dev/full", 0},
        ScanCase{"RootLikeNames", {"//", "/a/"}, "//", "/a/", 0},
        ScanCase{"DashIsAName", {"-h", "--help"}, "-h", "--help", 0},
        ScanCase{"QuotesAndBlanksKept", {"my \"song\".iff"}, "my \"song\".iff", "", 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The count of 5 covers the program's name and both empty strings but not the closing null, which
// leaves "a b" and "c".
TEST(ArgumentsOfTest, DropsProgramNameAndEmptyArguments) {
  const char* argv[] = {"orvatel", "", "a b", "", "c", nullptr};
  EXPECT_EQ(ArgumentsOf(5, argv), (std::vector<std::string>{"a b", "c"}));
}

TEST(ArgumentsOfTest, KeepsLongArgumentsWhole) {
  const std::string long_name(5000, 'n');
  const char* argv[] = {"orvatel", long_name.c_str(), nullptr};
  EXPECT_EQ(ScanArguments(ArgumentsOf(2, argv)).InputName, long_name);
}

struct SplitCase {
  const char* name;
  std::string_view line;
  std::vector<std::string> arguments;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

// The expected arguments leave out the line's first word, quoted or not, since it is the program's
// name.
TEST_P(SplitCommandLineTest, SplitsByTheRawRules) {
  EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().arguments);
}

// Quotes only switch blanks between separating and belonging; they are removed and end no
// argument, so ab"c d"e gives "abc de". A backslash is an ordinary character: in a\"b c" the quote
// still opens, giving a\b c. Characters from 0x01 to 0x20 separate, 0x7F does not. The literals
// with \x escapes are cut into pieces because a hex escape would otherwise swallow a following
// letter such as "a" or "c".
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandLineTest,
    ::testing::Values(
        SplitCase{"ProgramOnly", "orvatel.exe", {}},
        SplitCase{"QuotedProgramName", "\"C:\\Program Files\\orvatel.exe\" a", {"a"}},
        SplitCase{"BlanksAndTabs", "p  a\tb \t c", {"a", "b", "c"}},
        SplitCase{"EveryControlCharacterSeparates", "p\x01" "a\x1f" "b\x7f" "c", {"a", "b\x7f" "c"}},
        SplitCase{"QuotedBlanksBelong", "p \"my song.iff\" out.wav", {"my song.iff", "out.wav"}},
        SplitCase{"PiecesJoin", "p ab\"c d\"e", {"abc de"}},
        SplitCase{"QuoteRunsToTheEnd", "p \"open ended", {"open ended"}},
        SplitCase{"EmptyQuotesAtTheStartAreSkipped", "p \"\" a \"\"\"\" b", {"a", "b"}},
        SplitCase{"EmptyQuotesAtTheStartBeforeText", "p \"\"x", {"x"}},
        SplitCase{"EmptyQuotesInsideJoin", "p a\"\"b", {"ab"}},
        SplitCase{"NoEscapeCharacter", "p a\\\"b c\" \\", {"a\\b c", "\\"}},
        SplitCase{"QuotedBlankAloneIsAnArgument", "p \" \"", {" "}},
        SplitCase{"LoneQuoteGivesNothing", "p \"", {}},
        SplitCase{"Switches", "p /? /x -h", {"/?", "/x", "-h"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The wide overload follows the same rules. 300 characters is more than the 260 of MAX_PATH, so a
// buffer of that size would cut the name.
TEST(SplitCommandLineTest, KeepsLongArgumentsWholeAndWideCharacters) {
  const std::wstring long_name(300, L'n');
  const std::wstring line = L"orvatel.exe \"" + long_name + L"\" \u00e9t\u00e9\u4e2d.iff";
  EXPECT_EQ(SplitCommandLine(std::wstring_view(line)), (std::vector<std::wstring>{long_name, L"\u00e9t\u00e9\u4e2d.iff"}));
}

}  // namespace
}  // namespace orvatel::startup
