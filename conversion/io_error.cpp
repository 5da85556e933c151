#include "io_error.hpp"

#include <string_view>

#include "system_error.hpp"

namespace orvatel {
namespace {

std::string ActionOnFile(const std::string& action, const std::string& path) {
  return path.empty() ? action : action + " '" + path + "'";
}

std::string Describe(const std::string& action, const std::string& path, int code,
                     const std::string& detail) {
  std::string text = ActionOnFile(action, path) + ": " + IoErrorWords(code);
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

// FNV-1a over "file:line": stable for a given build and distinct per raising place.
std::uint32_t SiteOf(const char* file, unsigned line) {
  std::uint32_t hash = 2166136261u;
  auto mix = [&hash](std::string_view text) {
    for (const char c : text) {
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

std::string IoErrorWords(int code) {
  switch (code) {
    case io_code::kFileNotFound: return "File not found";
    case io_code::kInvalidFilename: return "Invalid filename";
    case io_code::kTooManyOpenFiles: return "Too many open files";
    case io_code::kAccessDenied: return "File access denied";
    case io_code::kReadBeyondEnd: return "Read beyond end of file";
    case io_code::kDiskFull: return "Disk full";
    case io_code::kInvalidNumericInput: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

IoError::IoError(int code, std::string action, std::string path, std::string detail,
                 const char* file, unsigned line)
    : std::runtime_error(Describe(action, path, code, detail)),
      code_(code),
      action_(std::move(action)),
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

void ThrowSystemError(int error, SystemCall call, std::string action, std::string path, const char* file,
                      unsigned line) {
  throw IoError(CodeForSystemError(error, call), std::move(action), std::move(path), DescribeSystemError(error), file,
                line);
}

}  // namespace orvatel
