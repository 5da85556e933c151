// The real program started without arguments: where it finds the window
// module, what it says when no window can open, and that a console conversion
// never loads Qt.

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "expected_texts.hpp"
#include "process_runner.hpp"
#include "sample_builder.hpp"
#include "temp_dir.hpp"

namespace orvatel {
namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;
using test_support::RunProcess;
using test_support::TempDir;

// Standard output of a launch without arguments. It is printed before the window is tried, so
// failed launches are expected to show it too.
const std::string kLaunchingOutput = test_support::expected::kBanner + test_support::expected::kLaunchingWindow;
constexpr char kNoWindow[] = "orvatel: cannot open the window: ";

// Runs program through env(1): unset lists the variables to remove, then the
// NAME=VALUE settings and the arguments follow.
ProcessResult RunWithEnvironment(const std::string& program, const std::vector<std::string>& unset,
                                 const std::vector<std::string>& settings,
                                 const std::vector<std::string>& arguments = {}) {
  // env reads its arguments in order: the -u options, then NAME=VALUE pairs, then the first word
  // without '=' as the program. Removal comes before setting, so a variable named in both lists
  // ends up set, as DISPLAY does in the DisplaysSetEmpty case.
  std::vector<std::string> env_arguments;
  for (const std::string& name : unset) {
    env_arguments.push_back("-u");
    env_arguments.push_back(name);
  }
  env_arguments.insert(env_arguments.end(), settings.begin(), settings.end());
  env_arguments.push_back(program);
  env_arguments.insert(env_arguments.end(), arguments.begin(), arguments.end());
  // env replaces itself with the program, so the exit code and the signal in the result are the
  // program's own.
  return RunProcess("/usr/bin/env", env_arguments);
}

// Removed so that the desktop on which the tests run cannot decide the outcome; a case sets again
// what it needs.
const std::vector<std::string> kDisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// Finds a display number that no local X server uses. A server on display n listens on the socket
// X followed by n, so the result is ":199" if X199 does not exist, otherwise the next number
// without a socket.
std::string FreeDisplay() {
  for (int number = 199;; ++number) {
    const std::string digits = std::to_string(number);
    // Appending instead of "literal" + string: GCC 12 at -O3 sees a false overlap
    // (-Wrestrict) inside the inlined operator+.
    std::string socket = "/tmp/.X11-unix/X";
    socket += digits;
    if (!fs::exists(socket)) return std::string(":").append(digits);
  }
}

// One way of starting the program with no usable display. The reason stays empty where the wording
// comes from Qt, and then only the prefix and the single line are checked.
struct NoWindowCase {
  const char* name;
  std::vector<std::string> settings;
  std::string reason;  // the whole line after kNoWindow; empty: any one line
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NoWindowCase& c, std::ostream* os) { *os << c.name; }

class NoWindowCanOpen : public ::testing::TestWithParam<NoWindowCase> {};

TEST_P(NoWindowCanOpen, SaysWhyOnOneLineAndExitsWith1) {
  const ProcessResult result = RunWithEnvironment(ORVATEL_PROGRAM, kDisplayVariables, GetParam().settings);
  // Qt aborts the process when it cannot start a platform; a signal of 0 shows that the program
  // ended by itself instead.
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, kLaunchingOutput);
  ASSERT_TRUE(result.err.starts_with(kNoWindow)) << result.err;
  // One newline in all, together with the check below that the text ends with one, means exactly
  // one complete line.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_TRUE(result.err.ends_with("\n"));
  if (!GetParam().reason.empty()) {
    EXPECT_EQ(result.err, kNoWindow + GetParam().reason + "\n");
  }
}

// The last argument turns the case name into the end of the test name, so names may hold only
// letters, digits and underscores and must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Window, NoWindowCanOpen,
    ::testing::Values(NoWindowCase{"NoDisplaySet", {}, "no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
                      NoWindowCase{"DisplaysSetEmpty",
                                   {"DISPLAY=", "WAYLAND_DISPLAY="},
                                   "no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
                      // Qt would abort here; its first complaint becomes the line.
                      NoWindowCase{"DisplayThatDoesNotAnswer", {"DISPLAY=" + FreeDisplay()}, ""},
                      NoWindowCase{"UnknownPlatform", {"QT_QPA_PLATFORM=nonesuch"}, ""}),
    [](const ::testing::TestParamInfo<NoWindowCase>& row) { return std::string(row.param.name); });

// A copy of the program in a folder tree of its own, with or without modules.
class ModuleLookup : public ::testing::Test {
 protected:
  // Both folders exist from the start but hold no module, so each test decides what can be found
  // by copying files in. The program is a copy as well, because the places searched are relative
  // to where it lies.
  ModuleLookup() {
    fs::create_directories(bin_);
    fs::create_directories(installed_folder_);
    fs::copy_file(ORVATEL_PROGRAM, program_);
    fs::permissions(program_, fs::perms::owner_all);
  }

  // The offscreen platform needs no display, so a launch gets as far as looking for the module
  // although the display variables are removed.
  ProcessResult Launch() const { return RunWithEnvironment(program_.string(), kDisplayVariables, {"QT_QPA_PLATFORM=offscreen"}); }

  // Members are initialised in the order of declaration, and each path below is built from earlier
  // ones, so this order must stay. The folder tree is ready before the constructor body uses it.
  TempDir root_;
  fs::path bin_ = root_.path() / "bin";
  fs::path program_ = bin_ / "orvatel";
  fs::path beside_ = bin_ / ORVATEL_WINDOW_MODULE_FILE;
  // Folds any ".." in the path, as "bin/../lib" becomes "lib", since the tests compare it as text
  // with what the program prints. This works on the text alone, so the folder need not exist yet.
  fs::path installed_folder_ = (bin_ / ORVATEL_WINDOW_RELATIVE_DIR).lexically_normal();
  fs::path installed_ = installed_folder_ / ORVATEL_WINDOW_MODULE_FILE;
};

TEST_F(ModuleLookup, FindsTheModuleInTheInstalledLibraryFolder) {
  fs::copy_file(FAKE_WINDOW_MODULE, installed_);
  const ProcessResult result = Launch();
  // 42 is the value the fake module returns, so the exit code shows that its entry point ran and
  // that its result was passed on.
  EXPECT_EQ(result.exit_code, 42);
  EXPECT_EQ(result.out, kLaunchingOutput + "fake window from " + installed_.string() +
                            ", 1 argument(s), program " + program_.string() + "\n");
}

TEST_F(ModuleLookup, PrefersTheModuleBesideTheProgram) {
  fs::copy_file(FAKE_WINDOW_MODULE, installed_);
  fs::copy_file(FAKE_WINDOW_MODULE, beside_);
  const ProcessResult result = Launch();
  EXPECT_EQ(result.exit_code, 42);
  // Both copies are the same library, so only the path it prints tells which was loaded. The comma
  // marks the end of the path.
  EXPECT_NE(result.out.find("fake window from " + beside_.string() + ","), std::string::npos) << result.out;
}

TEST_F(ModuleLookup, MissingModuleIsOneClearLine) {
  const ProcessResult result = Launch();
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, kLaunchingOutput);
  EXPECT_TRUE(result.err.starts_with(std::string(kNoWindow) + "cannot load the window module: ")) << result.err;
  // The one line must name both places that were searched.
  EXPECT_NE(result.err.find(beside_.string()), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(installed_.string()), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

TEST_F(ModuleLookup, ModuleWithoutEntryPointIsOneClearLine) {
  // This library loads but exports another function, so the failure comes from looking up the
  // entry point. The message therefore differs from that for a missing module and names the
  // symbol.
  fs::copy_file(FAKE_WINDOW_MODULE_WITHOUT_ENTRY, beside_);
  const ProcessResult result = Launch();
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(result.err.starts_with(std::string(kNoWindow) + "the window module is not usable: ")) << result.err;
  EXPECT_NE(result.err.find("orvatel_window_main"), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

// Every library the dynamic loader loaded into the process, as it reports them.
std::string LoaderReport(const fs::path& folder) {
  std::string report;
  // The loader adds the process id to the name it is given, so the file name is not known
  // beforehand and all files are read. The folder must hold nothing but reports.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::ifstream file(entry.path());
    report += std::string(std::istreambuf_iterator<char>(file), {});
  }
  return report;
}

ProcessResult RunWithLoaderReport(const fs::path& report_folder, std::vector<std::string> settings,
                                  const std::vector<std::string>& arguments) {
  // env sets these variables just before it starts the program, so its own libraries are not
  // reported. No variables are removed here; the callers name a platform themselves.
  settings.push_back("LD_DEBUG=libs");
  settings.push_back("LD_DEBUG_OUTPUT=" + (report_folder / "loader").string());
  return RunWithEnvironment(ORVATEL_PROGRAM, {}, settings, arguments);
}

TEST(ConsoleConversion, LoadsNoQt) {
  TempDir folder;
  const fs::path reports = folder.path() / "reports";
  fs::create_directory(reports);
  test_support::WriteFile(folder / "tiny.iff", test_support::SmallExample());
  // With a platform named, a wrong turn into the window would load Qt.
  const ProcessResult result = RunWithLoaderReport(reports, {"QT_QPA_PLATFORM=offscreen"},
                                                   {folder / "tiny.iff", folder / "tiny.wav"});
  // The conversion must have run to its end, or the absence of Qt would say nothing about it.
  ASSERT_EQ(result.exit_code, 0) << result.err;
  ASSERT_TRUE(result.out.ends_with(test_support::expected::kDone)) << result.out;
  const std::string report = LoaderReport(reports);
  // An empty report would pass both checks below, so it must first show that the loader wrote
  // something.
  ASSERT_NE(report.find("calling init"), std::string::npos) << "the loader reported nothing";
  EXPECT_EQ(report.find("libQt6"), std::string::npos) << report;
  EXPECT_EQ(report.find(ORVATEL_WINDOW_MODULE_FILE), std::string::npos) << report;
}

// The same report shows Qt as soon as the program loads its window.
TEST(ConsoleConversion, LoaderReportShowsQtOnceTheWindowModuleLoads) {
  TempDir folder;
  const fs::path reports = folder.path() / "reports";
  fs::create_directory(reports);
  // Qt has to be loaded before it can reject the unknown platform, so the program ends with 1 by
  // itself and leaves a full report. This proves that the names the test above expects to be
  // absent do appear when the window loads.
  const ProcessResult result = RunWithLoaderReport(reports, {"QT_QPA_PLATFORM=nonesuch"}, {});
  ASSERT_EQ(result.exit_code, 1) << result.err;
  const std::string report = LoaderReport(reports);
  EXPECT_NE(report.find("libQt6Widgets"), std::string::npos);
  EXPECT_NE(report.find(ORVATEL_WINDOW_MODULE_FILE), std::string::npos);
}

TEST(WindowModule, ExportsOnlyItsEntryPoint) {
  // Lists the symbols that the module defines for the dynamic linker, one to a line with the name
  // first and the type second. The quotes keep a path with spaces in one piece.
  const std::string command = std::string("nm -D --defined-only --format=posix '") + ORVATEL_WINDOW_MODULE + "'";
  FILE* listing = ::popen(command.c_str(), "r");
  ASSERT_NE(listing, nullptr);
  std::set<std::string> functions;
  char line[4096];
  while (std::fgets(line, sizeof line, listing) != nullptr) {
    std::istringstream fields(line);
    std::string name;
    std::string type;
    fields >> name >> type;
    // T is a global function, W a weak symbol and i an indirect function. Exported data has other
    // letters and is not counted.
    if (type == "T" || type == "W" || type == "i") functions.insert(name);
  }
  // popen() succeeds as soon as the shell starts, so a missing nm or an unreadable module shows
  // only in the exit status here.
  ASSERT_EQ(::pclose(listing), 0);
  EXPECT_EQ(functions, std::set<std::string>{"orvatel_window_main"});
}

}  // namespace
}  // namespace orvatel
