/*
 * Checks how Windows error numbers become the program's I/O codes, and the words made from a code
 * or taken from the system.
 */
#include "system_error.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include "io_error.hpp"

namespace orvatel {
namespace {

TEST(SystemErrorTest, WindowsNumbersAreTheCodes) {
  // Seven of the numbers are their own codes, such as 32 for a sharing violation. The two
  // full-disk errors and ERROR_FILE_TOO_LARGE share 101, and ERROR_HANDLE_EOF becomes 100.
  const std::pair<int, int> table[] = {
      {ERROR_FILE_NOT_FOUND, 2},      {ERROR_PATH_NOT_FOUND, 3},   {ERROR_TOO_MANY_OPEN_FILES, 4},
      {ERROR_ACCESS_DENIED, 5},       {ERROR_SHARING_VIOLATION, 32}, {ERROR_DISK_FULL, 101},
      {ERROR_HANDLE_DISK_FULL, 101},  {ERROR_INVALID_NAME, 123},   {ERROR_BROKEN_PIPE, 109},
      {ERROR_FILE_TOO_LARGE, 101},    {ERROR_HANDLE_EOF, 100}};
  for (const auto& [error, code] : table) {
    EXPECT_EQ(CodeForSystemError(ErrorNumber(error), SystemCall::Other), IoCode{code}) << error;
  }
}

TEST(SystemErrorTest, WordsForTheSharingViolation) {
  EXPECT_EQ(IoErrorWords(CodeForSystemError(ErrorNumber(ERROR_SHARING_VIOLATION), SystemCall::Other)), "I/O error 32");
  // The system's own text, without its closing period and line end.
  const std::string described = DescribeSystemError(ErrorNumber(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(described.empty());
  EXPECT_NE(described.back(), '.');
  EXPECT_NE(described.back(), '\n');
}

}  // namespace
}  // namespace orvatel
