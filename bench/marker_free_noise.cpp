#include "marker_free_noise.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace orvatel::bench {
namespace {

constexpr std::array<std::string_view, 2> kMarkers{"FRMT", "DATA"};

// Lower-casing the last letter breaks the marker and cannot complete another one,
// since both markers are upper-case.
constexpr std::byte kCaseBit{0x20};

bool MarkerAt(std::span<const std::byte> bytes, std::size_t at) {
  for (const std::string_view marker : kMarkers) {
    if (at + marker.size() <= bytes.size() && std::memcmp(bytes.data() + at, marker.data(), marker.size()) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::uint64_t MarkerFreeNoise::Next() {
  // xorshift64*: fast, and plenty random for bytes nobody listens to.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Du;
}

void MarkerFreeNoise::Fill(std::span<std::byte> out) {
  // Byte by byte from the low end, so that every machine makes the same noise.
  for (std::size_t i = 0; i < out.size(); i += sizeof(std::uint64_t)) {
    const std::uint64_t word = Next();
    for (std::size_t k = 0; k < sizeof word && i + k < out.size(); ++k) out[i + k] = std::byte(word >> (8 * k));
  }
  Scrub(out);
}

void MarkerFreeNoise::Scrub(std::span<std::byte> out) {
  // Markers that begin in the previous block's tail and end in this one.
  std::array<std::byte, 6> seam{};
  std::copy_n(tail_.begin(), tail_size_, seam.begin());
  const std::size_t head = std::min<std::size_t>(3, out.size());
  std::copy_n(out.begin(), head, seam.begin() + static_cast<std::ptrdiff_t>(tail_size_));
  const std::span<const std::byte> joined(seam.data(), tail_size_ + head);
  for (std::size_t at = 0; at < tail_size_; ++at) {
    if (MarkerAt(joined, at)) out[at + 3 - tail_size_] ^= kCaseBit;
  }
  for (std::size_t at = 0; at + 3 < out.size(); ++at) {
    if (out[at] != std::byte{'F'} && out[at] != std::byte{'D'}) continue;
    if (MarkerAt(out, at)) out[at + 3] ^= kCaseBit;
  }

  const std::size_t keep = std::min<std::size_t>(3, tail_size_ + out.size());
  std::array<std::byte, 6> last{};
  std::size_t held = 0;
  for (std::size_t i = 0; i < tail_size_; ++i) last[held++] = tail_[i];
  for (std::size_t i = out.size() - std::min<std::size_t>(3, out.size()); i < out.size(); ++i) last[held++] = out[i];
  std::copy_n(last.begin() + static_cast<std::ptrdiff_t>(held - keep), keep, tail_.begin());
  tail_size_ = keep;
}

}  // namespace orvatel::bench
