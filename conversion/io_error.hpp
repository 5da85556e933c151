#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "system_error.hpp"

namespace orvatel {

// The codes an I/O error can carry. The named ones have fixed words; any other
// code is a system error number and reads "I/O error N".
namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kSharingViolation = 32;
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kDiskFull = 101;
// Nothing in the program reads numbers, so it never raises 106 itself; the
// words are there for a system error of that number (on Windows, where the
// codes are the system's own).
inline constexpr int kInvalidNumericInput = 106;
inline constexpr int kWaveTooLarge = 223;
}  // namespace io_code

// What the program was doing with a file when an operation failed.
namespace io_action {
inline constexpr const char* kOpening = "cannot open";
inline constexpr const char* kCreating = "cannot create";
inline constexpr const char* kReading = "cannot read";
inline constexpr const char* kWriting = "cannot write";
inline constexpr const char* kClosing = "cannot close";
inline constexpr const char* kWritingStandardOutput = "cannot write to standard output";
}  // namespace io_action

// The words the user sees for a code.
std::string IoErrorWords(int code);

// A failed file or console operation. It ends the current conversion at once;
// the front end decides how to show it.
class IoError : public std::runtime_error {
 public:
  // action: what the program was doing ("cannot open"); path: the file, empty
  // for standard output; detail: the system's own description of the cause.
  // The compiler fills in file and line with the place that raises the error
  // (std::source_location does the same, but not every standard library has it).
  IoError(int code, std::string action, std::string path, std::string detail,
          const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

  int code() const noexcept { return code_; }
  std::string words() const { return IoErrorWords(code_); }
  const std::string& action() const noexcept { return action_; }
  const std::string& path() const noexcept { return path_; }
  const std::string& detail() const noexcept { return detail_; }
  // What happened without the words: "cannot create 'a.wav': it is the sample
  // file itself". For a front end that shows the words on their own.
  std::string explanation() const;
  // A 32-bit number that identifies the place in the code that raised the error.
  std::uint32_t site() const noexcept { return site_; }

 private:
  int code_;
  std::string action_;
  std::string path_;
  std::string detail_;
  std::uint32_t site_;
};

// "1 byte", "2 bytes": for the details of an error.
std::string CountOfBytes(std::uint64_t count);

// Raises the I/O error for a failed system call that left the system error
// number `error` (see system_error.hpp).
[[noreturn]] void ThrowSystemError(int error, SystemCall call, std::string action, std::string path,
                                   const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

}  // namespace orvatel
