#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "format_record.hpp"

// The canonical 44-byte RIFF WAVE header and the sizes that go into it.
namespace orvatel::wave {

inline constexpr std::size_t kHeaderSize = 44;
inline constexpr std::uint64_t kRiffSizeOffset = 4;
inline constexpr std::uint64_t kFmtLengthOffset = 16;
inline constexpr std::uint8_t kFmtLength = format_record::kSize;
// The format record (format_record.hpp), as the sample file holds it.
inline constexpr std::uint64_t kFormatRecordOffset = 20;
inline constexpr std::uint64_t kDataLengthOffset = 40;
inline constexpr std::uint64_t kSampleBytesOffset = 44;

// The size fields are 32-bit, so a WAVE file can hold at most this many bytes.
inline constexpr std::uint64_t kMaxFileSize = 0xFFFF'FFFFu;

using Header = std::array<std::byte, kHeaderSize>;

// "RIFF", 4 zero bytes, "WAVEfmt ", 20 zero bytes, "data", 4 zero bytes.
Header WaveHeaderTemplate() noexcept;

// Size of the WAVE file that carries sample_bytes after the header.
constexpr std::uint64_t FileSizeFor(std::uint64_t sample_bytes) { return kHeaderSize + sample_bytes; }

// The RIFF size field: everything after the "RIFF" marker and the field itself.
constexpr std::uint32_t RiffSizeFor(std::uint64_t file_size) { return static_cast<std::uint32_t>(file_size - 8); }

constexpr std::array<std::byte, 4> LittleEndian32(std::uint32_t value) {
  return {std::byte(value & 0xFF), std::byte((value >> 8) & 0xFF), std::byte((value >> 16) & 0xFF),
          std::byte((value >> 24) & 0xFF)};
}

}  // namespace orvatel::wave
