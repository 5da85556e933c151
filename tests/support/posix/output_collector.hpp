#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace orvatel::test_support {

// Reads a child's standard output and error pipes until both close, appending to
// out and err, and closes them. A descriptor of -1 stands for a stream that is not
// collected. With a deadline, gives up (closing both) and returns false once it passes.
bool CollectOutput(int out_fd, int err_fd, std::string& out, std::string& err,
                   std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

}  // namespace orvatel::test_support
