#pragma once

#include <string>

#include "file_name.hpp"

namespace orvatel {

// The name as CreateFileW should get it. Windows takes ordinary paths of up to
// 259 characters unless both the program and the machine's settings opt in; a
// full path behind the \\?\ prefix has no such limit, so a longer name is passed
// that way. Shorter names go as they are, keeping the system's own handling of
// them (devices such as NUL, trailing dots and blanks).
std::wstring SystemName(const FileName& name);

}  // namespace orvatel
