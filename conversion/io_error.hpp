#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "io_code.hpp"
#include "system_error.hpp"

namespace orvatel {

// The words the user sees for a code, and for an action ("cannot open").
std::string IoErrorWords(IoCode code);
std::string_view ActionWords(IoAction action) noexcept;

// A failed file or console operation. It ends the current conversion at once;
// the front end decides how to show it.
class IoError : public std::runtime_error {
 public:
  // path: the file, empty for standard output; detail: what caused it, in the
  // system's words or the program's. The compiler fills in file and line with
  // the place that raises the error (std::source_location does the same, but
  // not every standard library has it).
  IoError(IoCode code, IoAction action, std::string path, std::string detail,
          const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

  IoCode code() const noexcept { return code_; }
  std::string words() const { return IoErrorWords(code_); }
  const std::string& path() const noexcept { return path_; }
  // What happened without the words: "cannot create 'a.wav': it is the sample
  // file itself". For a front end that shows the words on their own.
  std::string explanation() const;
  // A 32-bit number that identifies the place in the code that raised the error.
  std::uint32_t site() const noexcept { return site_; }

 private:
  IoCode code_;
  IoAction action_;
  std::string path_;
  std::string detail_;
  std::uint32_t site_;
};

// "1 byte", "2 bytes": for the details of an error.
std::string CountOfBytes(std::uint64_t count);

// Raises the I/O error for a failed system call that left the system error
// number `error`.
[[noreturn]] void ThrowSystemError(ErrorNumber error, SystemCall call, IoAction action, std::string path,
                                   const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

}  // namespace orvatel
