#pragma once

#include <cstdint>
#include <string_view>

#include "format_record.hpp"

// Where things lie in a sample file: an IFF container of form type "SAMP" with a
// "FRMT" chunk (PCM format record) and a "DATA" chunk (big-endian length, then
// the sample bytes). Chunks are found by searching for their markers, not by walking.
namespace orvatel::sample {

inline constexpr std::uint64_t kSignatureOffset = 8;
inline constexpr std::string_view kSignature = "SAMP";
inline constexpr std::string_view kFormatMarker = "FRMT";
inline constexpr std::string_view kDataMarker = "DATA";

// F is the offset of the "FRMT" marker, D that of the "DATA" marker. The format
// record (format_record.hpp) follows the marker and the chunk's length.
constexpr std::uint64_t FormatRecordOffset(std::uint64_t f) { return f + 8; }
constexpr std::uint64_t DataLengthOffset(std::uint64_t d) { return d + 4; }
constexpr std::uint64_t SampleBytesOffset(std::uint64_t d) { return d + 8; }

// How many sample bytes a file of file_size bytes holds after the DATA marker at d.
constexpr std::uint64_t SampleBytesCount(std::uint64_t file_size, std::uint64_t d) {
  return file_size > SampleBytesOffset(d) ? file_size - SampleBytesOffset(d) : 0;
}

}  // namespace orvatel::sample
