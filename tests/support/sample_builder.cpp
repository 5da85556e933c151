/*
 * Assembles sample files from small byte pieces: integers in a given byte order, then chunks, then
 * the container around them. Lengths in the container and its chunks are big-endian, while the
 * fields inside the format record are little-endian. Lengths follow from the actual bytes unless a
 * caller declares another one for a chunk. The remaining functions cut or blank such files and
 * move them to and from disk.
 */
#include "sample_builder.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orvatel::test_support {

Bytes ToBytes(std::string_view text) {
  Bytes bytes;
  for (const char c : text) bytes.push_back(static_cast<std::byte>(c));
  return bytes;
}

// Highest byte first: 40 becomes 00 00 00 28.
Bytes BigEndian32(std::uint32_t value) {
  return {std::byte(value >> 24), std::byte((value >> 16) & 0xFF), std::byte((value >> 8) & 0xFF),
          std::byte(value & 0xFF)};
}

Bytes LittleEndian16(std::uint16_t value) { return {std::byte(value & 0xFF), std::byte(value >> 8)}; }

// Lowest byte first: 44100, which is 0xAC44, becomes 44 AC 00 00.
Bytes LittleEndian32(std::uint32_t value) {
  return {std::byte(value & 0xFF), std::byte((value >> 8) & 0xFF), std::byte((value >> 16) & 0xFF),
          std::byte(value >> 24)};
}

void Append(Bytes& to, std::span<const std::byte> bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

Bytes Join(std::initializer_list<Bytes> pieces) {
  Bytes joined;
  for (const Bytes& piece : pieces) Append(joined, piece);
  return joined;
}

Bytes FormatRecord::ToBytes() const {
  // For 16-bit mono at 44100 Hz the block is 1 * 16 / 8 = 2 bytes and the byte rate 88200.
  return Join({LittleEndian16(format_tag), LittleEndian16(channels), LittleEndian32(sample_rate),
               LittleEndian32(ByteRate()), LittleEndian16(BlockAlign()), LittleEndian16(bits_per_sample)});
}

// The declared length is written unchecked, and no padding follows a body of odd length.
Bytes ChunkDeclaring(std::string_view id, std::uint32_t declared_length, std::span<const std::byte> body) {
  Bytes chunk = Join({test_support::ToBytes(id), BigEndian32(declared_length)});
  Append(chunk, body);
  return chunk;
}

Bytes Chunk(std::string_view id, std::span<const std::byte> body) {
  return ChunkDeclaring(id, static_cast<std::uint32_t>(body.size()), body);
}

Bytes SampleContainer(std::initializer_list<Bytes> chunks) {
  Bytes body = test_support::ToBytes("SAMP");
  for (const Bytes& chunk : chunks) Append(body, chunk);
  // The form length counts "SAMP" and the chunks but not the 8 bytes before them. For SmallExample
  // that is 4 + 24 + 12 = 40 in a file of 48 bytes.
  Bytes file = Join({test_support::ToBytes("FORM"), BigEndian32(static_cast<std::uint32_t>(body.size()))});
  Append(file, body);
  return file;
}

Bytes PcmSampleFile(const FormatRecord& format, std::span<const std::byte> samples) {
  return SampleContainer({Chunk("FRMT", format.ToBytes()), Chunk("DATA", samples)});
}

Bytes SmallExample() {
  const Bytes samples{std::byte{0x11}, std::byte{0x22}, std::byte{0x33}, std::byte{0x44}};
  return PcmSampleFile(FormatRecord{.format_tag = 1, .channels = 1, .sample_rate = 44100, .bits_per_sample = 16}, samples);
}

void WriteFile(const std::string& path, std::span<const std::byte> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The flush brings out errors still held back by buffering; a failed open or write shows here
  // too.
  if (!out.flush()) throw std::runtime_error("cannot write test file " + path);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read test file " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes ReadFile(const std::string& path) { return ToBytes(ReadText(path)); }

Bytes LargeSample(std::uint32_t declared_length) {
  Bytes samples(kLargeSampleBytes);
  // 7 and 251 share no factor, so 251 neighbouring positions hold 251 different values before the
  // pattern repeats; position 36 holds 252 % 251 = 1.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::byte>(i * 7 % 251);
  const FormatRecord format{.channels = 1, .sample_rate = 22050};
  // Just the DATA chunk takes the declared length; the form length still matches the real bytes.
  return SampleContainer({Chunk("FRMT", format.ToBytes()), ChunkDeclaring("DATA", declared_length, samples)});
}

// Works on its own copy, so the caller's bytes stay as they were; needs from <= to <=
// bytes.size().
Bytes ZeroedRange(Bytes bytes, std::size_t from, std::size_t to) {
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to),
            std::byte{0});
  return bytes;
}

// length must not exceed bytes.size().
Bytes Prefix(const Bytes& bytes, std::size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace orvatel::test_support
