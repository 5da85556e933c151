#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "process_launcher.hpp"
#include "sample_builder.hpp"
#include "temp_dir.hpp"

// Runs orvatel.exe in a fresh folder of its own and takes stock of the files there.
namespace orvatel::e2e {

// Every file and folder below the test's folder by its relative name: a file
// with its bytes, a folder with none.
struct FolderContents {
  std::map<std::wstring, std::optional<test_support::Bytes>> entries;
  bool operator==(const FolderContents&) const = default;
};

// The names in UTF-8, and the bytes of small files, in failure messages.
void PrintTo(const FolderContents& contents, std::ostream* os);

class ConsoleTest : public ::testing::Test {
 protected:
  ~ConsoleTest() override;

  // Runs the program in the test's folder with this exact command line; a run
  // that had to be killed is a failure of the test.
  test_support::LaunchResult Run(std::wstring_view command_line,
                            test_support::StandardOutput standard_output = test_support::StandardOutput::Pipe);

  std::filesystem::path At(const std::filesystem::path& relative) const { return dir.path() / relative; }
  void PutFile(const std::filesystem::path& relative, const test_support::Bytes& bytes) const;
  FolderContents Contents() const;

  // A failed run: what came before, then the runtime error line on standard
  // output, the one error line on standard error, exit code 217.
  static void ExpectFailure(const test_support::LaunchResult& result, const std::string& out_before,
                            const std::string& err);

  test_support::TempDir dir;
  const test_support::Bytes example = test_support::SmallExample();
};

// A wide name as the program shows it: UTF-8.
std::string Utf8(const std::wstring& name);

// The stock of a folder when a conversion of sample to the relative name wave is
// added to it, the wave file holding what the reference model says.
FolderContents WithConversion(FolderContents before, std::span<const std::byte> sample, const std::wstring& wave);

}  // namespace orvatel::e2e
