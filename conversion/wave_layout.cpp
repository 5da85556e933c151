/*
 * Builds the WAVE header's fixed markers over zeroed bytes; the size fields and the format record
 * stay zero.
 */
#include "wave_layout.hpp"

#include <algorithm>
#include <string_view>

namespace orvatel::wave {
namespace {

void Put(Header& header, std::size_t offset, std::string_view text) {
  std::transform(text.begin(), text.end(), header.begin() + static_cast<std::ptrdiff_t>(offset),
                 [](char c) { return static_cast<std::byte>(c); });
}

}  // namespace

Header WaveHeaderTemplate() noexcept {
  Header header{};
  Put(header, 0, "RIFF");
  // Eight letters, blank included, fill offsets 8 to 15, right up to the fmt length at 16.
  Put(header, 8, "WAVEfmt ");
  Put(header, 36, "data");
  return header;
}

}  // namespace orvatel::wave
