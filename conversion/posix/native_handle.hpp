#pragma once

namespace orvatel {

// An open file as POSIX names it: a file descriptor.
using NativeHandle = int;
inline constexpr NativeHandle kNoHandle = -1;

}  // namespace orvatel
