// Standard output that cannot be written: the banner fails first, so nothing is
// converted, and the program ends with 217 rather than a crash.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>

#include "console_fixture.hpp"
#include "system_text.hpp"

namespace orvatel::e2e {
namespace {

using test_support::StandardOutput;

// The error this system gives a write to no handle at all.
unsigned long ErrorOfWriteToNoHandle() {
  DWORD written = 0;
  if (::WriteFile(nullptr, "x", 1, &written, nullptr)) return 0;
  return ::GetLastError();
}

// The error this system gives a write into a pipe nobody reads (Windows and
// Wine: ERROR_NO_DATA, "the pipe is being closed").
unsigned long ErrorOfWriteToPipeWithoutReader() {
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  if (!::CreatePipe(&reading, &writing, nullptr, 0)) return 0;
  ::CloseHandle(reading);
  DWORD written = 0;
  const bool wrote = ::WriteFile(writing, "x", 1, &written, nullptr);
  const DWORD error = ::GetLastError();
  ::CloseHandle(writing);
  return wrote ? 0 : error;
}

struct UnwritableCase {
  const char* name;
  StandardOutput standard_output;
  unsigned long (*error_of_a_write)();
};

// Names the case in test listings.
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableOutputTest : public ConsoleTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableOutputTest, EndsWith217AndConvertsNothing) {
  const unsigned long error = GetParam().error_of_a_write();
  ASSERT_NE(error, 0u) << "a write that cannot succeed succeeded";
  PutFile(L"in.iff", example);
  const FolderContents before = Contents();
  const auto result = Run(L"orvatel in.iff out.wav", GetParam().standard_output);
  EXPECT_EQ(result.exit_code, 217u);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "orvatel: cannot write to standard output: I/O error " + std::to_string(error) + " (" +
                            SystemText(error) + ")\r\n");
  EXPECT_EQ(Contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Unwritable, UnwritableOutputTest,
                         ::testing::Values(UnwritableCase{"Closed", StandardOutput::Closed, ErrorOfWriteToNoHandle},
                                           UnwritableCase{"BrokenPipe", StandardOutput::BrokenPipe,
                                                          ErrorOfWriteToPipeWithoutReader}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvatel::e2e
