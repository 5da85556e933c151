/*
 * Gives messages the path's own bytes, with no conversion on POSIX.
 */
#include "file_name.hpp"

namespace orvatel {

std::string DisplayName(const FileName& name) { return name.native(); }

}  // namespace orvatel
