#pragma once

#include <string>
#include <string_view>

// UTF-8 and UTF-16, the two forms text takes on Windows: the program's messages
// are UTF-8, the system's interfaces UTF-16.
namespace orvatel {

// A character that cannot be converted (half of a surrogate pair in a file
// name) becomes U+FFFD: these are for showing text, not for naming files.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

}  // namespace orvatel
