#pragma once

#include <string>

namespace orvatel::e2e {

// The system's own text for an error number as the program quotes it: without
// the closing period and line end. Wine has texts of its own ("Access denied"
// where Windows says "Access is denied", "Sharing violation" where it explains
// at length), so the tests ask the system they run on rather than spell them
// out. Empty when the system has none.
std::string SystemText(unsigned long error);

}  // namespace orvatel::e2e
