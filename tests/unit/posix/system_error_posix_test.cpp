#include "system_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "io_error.hpp"

namespace orvatel {
namespace {

constexpr SystemCall kCalls[] = {SystemCall::Reading, SystemCall::Writing, SystemCall::Other};

// The causes each code with words stands for; any other errno showing those
// words would tell the user something that did not happen.
const std::map<IoCode, std::set<int>> kCausesOfWords = {
    {IoCode::FileNotFound, {ENOENT}},
    {IoCode::InvalidFilename, {ENOTDIR, ENAMETOOLONG, ELOOP}},
    {IoCode::TooManyOpenFiles, {EMFILE, ENFILE}},
    {IoCode::AccessDenied, {EACCES, EPERM, EROFS, EISDIR}},
    {IoCode::ReadBeyondEnd, {}},
    {IoCode::DiskFull, {ENOSPC, EDQUOT, EFBIG}},
    {IoCode::InvalidNumericInput, {}},
};

// Other numbers that stand for more than one errno, of one meaning.
const std::map<IoCode, std::set<int>> kSharedNumbers = {
    {IoCode{20}, {ENODEV, ENXIO}},  // ERROR_BAD_UNIT: no such device
};

// Every errno the C library has a name for (1 to 133 on glibc), on every kind
// of call.
TEST(SystemErrorTest, NoErrnoGetsTheWordsOrTheNumberOfAnotherCause) {
  ASSERT_STREQ(strerrorname_np(EIO), "EIO");
  std::map<IoCode, std::set<int>> causes_of_number;
  for (int error = 1; error < 4096; ++error) {
    const char* name = strerrorname_np(error);
    if (name == nullptr) continue;
    for (const SystemCall call : kCalls) {
      const IoCode code = CodeForSystemError(ErrorNumber(error), call);
      if (const auto words = kCausesOfWords.find(code); words != kCausesOfWords.end()) {
        EXPECT_TRUE(words->second.contains(error)) << name << " reads \"" << IoErrorWords(code) << "\"";
      } else {
        causes_of_number[code].insert(error);
      }
    }
  }
  for (const auto& [code, errors] : causes_of_number) {
    if (errors.size() == 1) continue;
    const auto shared = kSharedNumbers.find(code);
    EXPECT_TRUE(shared != kSharedNumbers.end() && shared->second == errors)
        << "I/O error " << static_cast<int>(code) << " stands for " << errors.size() << " causes, " << strerrorname_np(*errors.begin())
        << " among them";
  }
}

TEST(SystemErrorTest, WindowsNumbersOfTheSameMeaning) {
  struct Case {
    int error;
    SystemCall call;
    int code;
  };
  const Case table[] = {
      {EIO, SystemCall::Reading, 30},             // ERROR_READ_FAULT
      {EIO, SystemCall::Writing, 29},             // ERROR_WRITE_FAULT
      {EIO, SystemCall::Other, 1117},             // ERROR_IO_DEVICE
      {EPIPE, SystemCall::Writing, 109},          // ERROR_BROKEN_PIPE, not 32 (a sharing violation)
      {EBADF, SystemCall::Writing, 6},            // ERROR_INVALID_HANDLE
      {EINVAL, SystemCall::Other, 87},            // ERROR_INVALID_PARAMETER
      {ENXIO, SystemCall::Other, 20},             // ERROR_BAD_UNIT
      {ENETDOWN, SystemCall::Reading, 10050},     // WSAENETDOWN, not 100
      {ENETUNREACH, SystemCall::Writing, 10051},  // WSAENETUNREACH, not 101
      {ENOENT, SystemCall::Other, 2},
      {ENOTDIR, SystemCall::Other, 3},
      {EMFILE, SystemCall::Other, 4},
      {EACCES, SystemCall::Other, 5},
      {EROFS, SystemCall::Writing, 5},
      {ENOSPC, SystemCall::Writing, 101},
      {EDQUOT, SystemCall::Writing, 101},
      {EFBIG, SystemCall::Writing, 101},
  };
  for (const Case& c : table) {
    EXPECT_EQ(CodeForSystemError(ErrorNumber(c.error), c.call), IoCode{c.code}) << strerrorname_np(c.error);
  }
}

// Without a Windows number of its meaning, an errno reads as a number no Windows
// error has (bit 29 set), its own value at the end.
TEST(SystemErrorTest, OtherCausesReadAsANumberOfTheirOwn) {
  EXPECT_EQ(IoErrorWords(CodeForSystemError(ErrorNumber(ENOTBLK), SystemCall::Other)), "I/O error 1000000015");
  EXPECT_EQ(IoErrorWords(CodeForSystemError(ErrorNumber(ENOKEY), SystemCall::Reading)), "I/O error 1000000126");
}

TEST(SystemErrorTest, DescribesInTheSystemsWords) {
  EXPECT_EQ(DescribeSystemError(ErrorNumber(ENOENT)), "No such file or directory");
}

}  // namespace
}  // namespace orvatel
