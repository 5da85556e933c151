#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvatel {

// The kernel copies between a file's pages and a program's memory (a read, a
// write) at full speed where the bytes lie as far into a cache line in both;
// where the program's bytes lie 1 to 31 bytes further in, four to five times
// more slowly (AMD EPYC, Linux 6.18, ext4: 512 MiB read in 46–52 ms lined up,
// 200–340 ms otherwise). So a block that a file is read into or written from
// holds each byte where it lines up with its place in the file.
inline constexpr std::size_t kCacheLine = 64;

// The part of block that holds a file's bytes from offset on where they line
// up: it starts within the block's first cache line and is one line shorter
// than the block, wherever the block lies, so that reads and writes through it
// move the same counts on every run. The whole block where it is too short to
// spare a line.
inline std::span<std::byte> LinedUp(std::span<std::byte> block, std::uint64_t offset) noexcept {
  if (block.size() <= 2 * kCacheLine) return block;
  const auto shift = static_cast<std::size_t>((offset - reinterpret_cast<std::uintptr_t>(block.data())) % kCacheLine);
  return block.subspan(shift, block.size() - kCacheLine);
}

}  // namespace orvatel
