/*
 * Builds the exception for a failed operation: its full text is put together once, at
 * construction, from the action, path, code and detail. ThrowSystemError turns a system error
 * number into a code and a detail and raises through the same constructor, while explanation()
 * rebuilds the text from the kept parts.
 */
#include "io_error.hpp"

#include <string_view>

#include "system_error.hpp"

namespace orvatel {
namespace {

std::string ActionOnFile(IoAction action, const std::string& path) {
  const std::string words(ActionWords(action));
  return path.empty() ? words : words + " '" + path + "'";
}

// Creating 'a.wav' with DiskFull and detail "x" gives "cannot create 'a.wav': Disk full (x)"; an
// empty path or detail drops out with its punctuation.
std::string Describe(IoAction action, const std::string& path, IoCode code, const std::string& detail) {
  std::string text = ActionOnFile(action, path) + ": " + IoErrorWords(code);
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

// FNV-1a over "file:line": stable for a given build and distinct per raising place.
std::uint32_t SiteOf(const char* file, unsigned line) {
  std::uint32_t hash = 2166136261u;
  auto mix = [&hash](std::string_view text) {
    for (const char c : text) {
      // Where char is signed, a byte above 127 would otherwise sign-extend and flip the upper 24
      // bits of the hash as well.
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
  };
  mix(file);
  mix(":");
  mix(std::to_string(line));
  return hash;
}

}  // namespace

std::string IoErrorWords(IoCode code) {
  switch (code) {
    case IoCode::FileNotFound: return "File not found";
    case IoCode::InvalidFilename: return "Invalid filename";
    case IoCode::TooManyOpenFiles: return "Too many open files";
    case IoCode::AccessDenied: return "File access denied";
    case IoCode::ReadBeyondEnd: return "Read beyond end of file";
    case IoCode::DiskFull: return "Disk full";
    case IoCode::InvalidNumericInput: return "Invalid numeric input";
    case IoCode::SharingViolation:
    case IoCode::WaveTooLarge: break;
  }
  return "I/O error " + std::to_string(static_cast<int>(code));
}

std::string_view ActionWords(IoAction action) noexcept {
  switch (action) {
    case IoAction::Opening: return "cannot open";
    case IoAction::Creating: return "cannot create";
    case IoAction::Reading: return "cannot read";
    case IoAction::Writing: return "cannot write";
    case IoAction::Closing: return "cannot close";
    case IoAction::WritingStandardOutput: return "cannot write to standard output";
  }
  return "cannot use";
}

// The base class is initialised before the members, so Describe reads path and detail before they
// are moved from.
IoError::IoError(IoCode code, IoAction action, std::string path, std::string detail, const char* file,
                 unsigned line)
    : std::runtime_error(Describe(action, path, code, detail)),
      code_(code),
      action_(action),
      path_(std::move(path)),
      detail_(std::move(detail)),
      site_(SiteOf(file, line)) {}

std::string IoError::explanation() const {
  std::string text = ActionOnFile(action_, path_);
  if (!detail_.empty()) text += ": " + detail_;
  return text;
}

std::string CountOfBytes(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

void ThrowSystemError(ErrorNumber error, SystemCall call, IoAction action, std::string path, const char* file,
                      unsigned line) {
  // Passing file and line on makes site() identify the caller; the defaults would give every
  // system error this one place.
  throw IoError(CodeForSystemError(error, call), action, std::move(path), DescribeSystemError(error), file, line);
}

}  // namespace orvatel
