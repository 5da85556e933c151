#pragma once

namespace orvatel {

// An open file as Windows names it: a HANDLE. Opening functions that report
// INVALID_HANDLE_VALUE are turned into kNoHandle at once.
using NativeHandle = void*;
inline constexpr NativeHandle kNoHandle = nullptr;

}  // namespace orvatel
