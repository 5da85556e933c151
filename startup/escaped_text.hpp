#pragma once

#include <string>
#include <string_view>

namespace orvatel::startup {

// The text with every character that could act on a terminal written out as an
// escape, as `ls -b` writes names: the controls of C0 and C1 and DEL, and bytes
// that are not UTF-8. \a \b \t \n \v \f \r by their letters, the others as three
// octal digits per byte (ESC is \033). Everything else, the backslash included,
// stays as it is: Windows paths are full of backslashes.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace orvatel::startup
