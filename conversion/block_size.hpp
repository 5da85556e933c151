#pragma once

#include <cstddef>
#include <memory>

namespace orvatel {

// Size of the blocks the marker search and the copy through memory move: large
// enough that system calls cost nothing next to the bytes, and that the file
// system takes a block's worth of the output in large pieces (512 MiB written
// in 512 KiB blocks: 150 ms, in 128 KiB ones 190, ext4 on Linux 6.18); small
// enough that memory use stays flat. The build sets the size for each platform
// (conversion/CMakeLists.txt): 512 KiB, and 128 KiB in the page.
inline constexpr std::size_t kBlockSize = std::size_t{ORVATEL_BLOCK_KIB} * 1024;

// A block's worth of memory, left uninitialised: every use writes it before reading.
inline std::unique_ptr<std::byte[]> NewBlock() { return std::unique_ptr<std::byte[]>(new std::byte[kBlockSize]); }

}  // namespace orvatel
