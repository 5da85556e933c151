/*
 * Runs the program in a temporary folder and describes that folder as a map from relative names to
 * bytes. A test puts its files there, takes the contents, runs a command line and takes them
 * again. WithConversion adds the file the model expects to the first map, so that one comparison
 * shows a wrong result as well as a file that was changed, lost or left over.
 */
#include "console_fixture.hpp"

#include <windows.h>

#include <iomanip>
#include <stdexcept>

#include "conversion_model.hpp"
#include "expected_texts.hpp"
#include "file_bytes.hpp"

namespace orvatel::e2e {
namespace {

// The program, found from the test program's own folder: Wine gives this process
// a Windows path (Z:\...), while the build knows only Unix paths.
std::filesystem::path ProgramPath() {
  std::wstring own(32768, L'\0');
  // The call returns the length without the closing null, so resizing to it cuts the buffer down
  // to the path itself.
  own.resize(::GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
  return (std::filesystem::path(own).parent_path() / ORVATEL_PROGRAM_FROM_TESTS).lexically_normal();
}

}  // namespace

ConsoleTest::~ConsoleTest() {
  // Windows deletes no read-only file: without this the folder would stay behind.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path(), ignored)) {
    ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

test_support::LaunchResult ConsoleTest::Run(std::wstring_view command_line, test_support::StandardOutput standard_output) {
  // Looked up on the first run only; later runs in this process reuse the path.
  static const std::filesystem::path program = ProgramPath();
  test_support::LaunchOptions options;
  options.working_directory = dir.path();
  options.standard_output = standard_output;
  test_support::LaunchResult result = test_support::RunCommandLine(program, command_line, options);
  // A timeout is recorded as a failure but does not stop here: the caller still gets the result
  // and goes on to its own checks.
  EXPECT_FALSE(result.timed_out) << "killed after " << options.timeout.count() << " ms";
  return result;
}

void ConsoleTest::PutFile(const std::filesystem::path& relative, const test_support::Bytes& bytes) const {
  test_support::WriteBytes(At(relative), bytes);
}

FolderContents ConsoleTest::Contents() const {
  FolderContents contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::wstring name = entry.path().lexically_relative(dir.path()).wstring();
    if (entry.is_directory()) {
      // A folder has no value while an empty file has an empty list of bytes, so the two never
      // compare equal.
      contents.entries[name] = std::nullopt;
    } else {
      contents.entries[name] = test_support::ReadBytes(entry.path());
    }
  }
  return contents;
}

void ConsoleTest::ExpectFailure(const test_support::LaunchResult& result, const std::string& out_before,
                                const std::string& err) {
  EXPECT_EQ(result.exit_code, 217u);
  EXPECT_EQ(result.err, err);
  // This has to end the function on failure: with output shorter than out_before, substr below
  // would throw.
  ASSERT_TRUE(result.out.starts_with(out_before)) << result.out;
  EXPECT_TRUE(test_support::expected::IsRuntimeErrorLine(result.out.substr(out_before.size()))) << result.out;
}

std::string Utf8(const std::wstring& name) {
  const std::u8string utf8 = std::filesystem::path(name).u8string();
  return {utf8.begin(), utf8.end()};
}

FolderContents WithConversion(FolderContents before, std::span<const std::byte> sample, const std::wstring& wave) {
  const test_support::ModelResult model = test_support::ModelConversion(sample);
  // Checked before the output is dereferenced; a sample that does not convert is a mistake in the
  // test, not a failure of the program.
  if (model.outcome != test_support::ModelOutcome::Done) throw std::logic_error("the sample given does not convert");
  // An existing entry of that name is replaced, as for a file written over. The map was taken by
  // value, so the caller's own stays as it was.
  before.entries[wave] = *model.output;
  return before;
}

void PrintTo(const FolderContents& contents, std::ostream* os) {
  for (const auto& [name, bytes] : contents.entries) {
    *os << "\n  " << Utf8(name);
    if (!bytes) {
      *os << "\\ (folder)";
      continue;
    }
    *os << ": " << bytes->size() << " bytes";
    // Longer files are shown by size alone, to keep failure messages readable.
    if (bytes->size() > 64) continue;
    *os << std::hex << std::setfill('0');
    for (const std::byte b : *bytes) *os << ' ' << std::setw(2) << std::to_integer<int>(b);
    *os << std::dec << std::setfill(' ');
  }
}

}  // namespace orvatel::e2e
