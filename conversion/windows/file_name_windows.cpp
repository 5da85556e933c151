/*
 * Turns a native wide file name into UTF-8 for messages.
 */
#include "file_name.hpp"

#include "wide_text.hpp"

namespace orvatel {

std::string DisplayName(const FileName& name) { return Utf8FromWide(name.native()); }

}  // namespace orvatel
