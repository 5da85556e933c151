#pragma once

namespace orvatel {

// The codes an I/O error can carry. The named ones have fixed words, but for
// 32 and 223, which read "I/O error N" as any other code does; any other code is
// a system error in Windows' numbering (system_error.hpp).
enum class IoCode : int {
  FileNotFound = 2,
  InvalidFilename = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  SharingViolation = 32,
  ReadBeyondEnd = 100,
  DiskFull = 101,
  // Nothing in the program reads numbers, so it never raises 106 itself; the
  // words are there for a system error of that number (on Windows, where the
  // codes are the system's own).
  InvalidNumericInput = 106,
  WaveTooLarge = 223,
};

// What the program was doing with a file when an operation failed.
enum class IoAction { Opening, Creating, Reading, Writing, Closing, WritingStandardOutput };

}  // namespace orvatel
