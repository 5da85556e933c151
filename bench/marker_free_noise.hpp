#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvatel::bench {

// A reproducible stream of white-noise bytes in which neither "FRMT" nor "DATA"
// ever occurs, not even across the boundary of two Fill calls: the markers of a
// fixture stand only where the fixture puts them.
class MarkerFreeNoise {
 public:
  explicit MarkerFreeNoise(std::uint64_t seed = 0x9E3779B97F4A7C15u) : state_(seed) {}

  void Fill(std::span<std::byte> out);

 private:
  std::uint64_t Next();
  void Scrub(std::span<std::byte> out);

  std::uint64_t state_;
  std::array<std::byte, 3> tail_{};  // the last three bytes handed out so far
  std::size_t tail_size_ = 0;
};

}  // namespace orvatel::bench
