#pragma once

#include <cstdint>
#include <optional>

#include "file_system.hpp"

namespace orvatel::web {

// What the format record of a converted WAVE file says, for the page to show.
struct WaveSummary {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t bits_per_sample = 0;
  std::uint32_t byte_rate = 0;
  std::uint64_t sample_bytes = 0;  // as the file holds them, after the 44-byte header
};

// Reads the header of the WAVE file; nothing when it cannot be read.
std::optional<WaveSummary> SummarizeWave(File& wave);

}  // namespace orvatel::web
