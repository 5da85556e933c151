// Files with the read-only attribute: an output that is one stays as it was, a
// sample file that is one converts.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "console_fixture.hpp"
#include "expected_texts.hpp"
#include "system_text.hpp"

namespace orvatel::e2e {
namespace {

using namespace test_support::expected;

// True when this process may open a read-only file for writing after all: Wine
// keeps the read-only attribute as the Unix file mode, which root passes.
bool WritableDespiteReadOnly(const std::filesystem::path& file) {
  const HANDLE opened = ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(opened);
  return true;
}

bool IsReadOnly(const std::filesystem::path& file) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Run by ctest as an ordinary user (as_ordinary_user.sh) when the tests run as root.
class ReadOnlyTest : public ConsoleTest {};

TEST_F(ReadOnlyTest, OutputIsLeftAsItWas) {
  PutFile(L"in.iff", example);
  PutFile(L"out.wav", test_support::ToBytes("an older file"));
  ASSERT_TRUE(::SetFileAttributesW(At(L"out.wav").c_str(), FILE_ATTRIBUTE_READONLY));
  if (WritableDespiteReadOnly(At(L"out.wav"))) {
    GTEST_SKIP() << "this process may write read-only files (Wine run by root): the attribute binds nothing here; "
                    "ctest runs this case as an ordinary user";
  }
  const FolderContents before = Contents();
  const auto result = Run(L"orvatel in.iff out.wav");
  ExpectFailure(result, kBanner + Converting("in.iff", "out.wav"),
                "orvatel: cannot create 'out.wav': File access denied (" + SystemText(ERROR_ACCESS_DENIED) + ")\r\n");
  EXPECT_EQ(Contents(), before);
  EXPECT_TRUE(IsReadOnly(At(L"out.wav")));
}

// The sample file is opened for reading only.
TEST_F(ReadOnlyTest, SampleConverts) {
  PutFile(L"in.iff", example);
  ASSERT_TRUE(::SetFileAttributesW(At(L"in.iff").c_str(), FILE_ATTRIBUTE_READONLY));
  const FolderContents before = Contents();
  const auto result = Run(L"orvatel in.iff out.wav");
  EXPECT_EQ(result.out, kBanner + Converting("in.iff", "out.wav") + kDone);
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Contents(), WithConversion(before, example, L"out.wav"));
  EXPECT_TRUE(IsReadOnly(At(L"in.iff")));
}

}  // namespace
}  // namespace orvatel::e2e
