#pragma once

#include <cstdint>

// The 16-byte PCM format record. The sample file's "FRMT" chunk and the WAVE
// file's "fmt " chunk hold it alike, so it is copied over unchanged. Its fields
// are little-endian; the offsets count from the record's first byte.
namespace orvatel::format_record {

inline constexpr std::uint64_t kSize = 16;

inline constexpr std::uint64_t kFormatTagOffset = 0;       // 2 bytes: 1 for PCM
inline constexpr std::uint64_t kChannelsOffset = 2;        // 2 bytes
inline constexpr std::uint64_t kSampleRateOffset = 4;      // 4 bytes: frames per second
inline constexpr std::uint64_t kByteRateOffset = 8;        // 4 bytes: bytes per second
inline constexpr std::uint64_t kBlockAlignOffset = 12;     // 2 bytes: bytes per frame
inline constexpr std::uint64_t kBitsPerSampleOffset = 14;  // 2 bytes

// The low byte of the format tag that marks uncompressed PCM; the high byte is
// not looked at.
inline constexpr std::uint8_t kPcmFormatByte = 1;

}  // namespace orvatel::format_record
