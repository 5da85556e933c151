#pragma once

#include <filesystem>
#include <string>

namespace orvatel {

// A file name as the platform takes it: bytes on POSIX, UTF-16 on Windows, so
// that any name the system can hold reaches the system unchanged.
using FileName = std::filesystem::path;

// The name for messages, in UTF-8 (on POSIX, the bytes as they are).
std::string DisplayName(const FileName& name);

}  // namespace orvatel
