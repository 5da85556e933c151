#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "block_size.hpp"

// Builds sample files byte by byte for tests, benchmarks and the shipped example.
namespace orvatel::test_support {

using Bytes = std::vector<std::byte>;

Bytes ToBytes(std::string_view text);
Bytes BigEndian32(std::uint32_t value);
Bytes LittleEndian16(std::uint16_t value);
Bytes LittleEndian32(std::uint32_t value);
Bytes Join(std::initializer_list<Bytes> pieces);
void Append(Bytes& to, std::span<const std::byte> bytes);

// The 16-byte PCM wave-format record, little-endian.
struct FormatRecord {
  std::uint16_t format_tag = 1;
  std::uint16_t channels = 2;
  std::uint32_t sample_rate = 44100;
  std::uint16_t bits_per_sample = 16;

  std::uint16_t BlockAlign() const { return static_cast<std::uint16_t>(channels * bits_per_sample / 8); }
  std::uint32_t ByteRate() const { return sample_rate * BlockAlign(); }
  Bytes ToBytes() const;
};

// A chunk: four-character id, big-endian length, body. The declared length is the
// body's unless one is given (to make files whose lengths lie).
Bytes Chunk(std::string_view id, std::span<const std::byte> body);
Bytes ChunkDeclaring(std::string_view id, std::uint32_t declared_length, std::span<const std::byte> body);

// "FORM", the big-endian form length, "SAMP", then the chunks as given.
Bytes SampleContainer(std::initializer_list<Bytes> chunks);

// A 16-bit mono sample file with kLargeSampleBytes sample bytes (more than two
// of the program's blocks), each position telling its own byte, and this
// declared data length; its sound starts at byte 44, as in its WAVE file.
inline constexpr std::size_t kLargeSampleBytes = 2 * kBlockSize + 100'000;
Bytes LargeSample(std::uint32_t declared_length);

// bytes with the range [from, to) set to zero.
Bytes ZeroedRange(Bytes bytes, std::size_t from, std::size_t to);

// The first length bytes.
Bytes Prefix(const Bytes& bytes, std::size_t length);

// The plain case: a FRMT chunk with format, then a DATA chunk with samples.
Bytes PcmSampleFile(const FormatRecord& format, std::span<const std::byte> samples);

// The 48-byte example file: 16-bit mono 44100 Hz, four sample bytes 11 22 33 44.
Bytes SmallExample();

// Writes bytes to path, replacing the file; aborts the test program on failure.
void WriteFile(const std::string& path, std::span<const std::byte> bytes);
Bytes ReadFile(const std::string& path);
// The same as text, for the files a program's streams went to.
std::string ReadText(const std::string& path);

}  // namespace orvatel::test_support
