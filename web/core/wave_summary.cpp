/*
 * Picks the format figures out of a WAVE file's first bytes, at fixed offsets within the format
 * record, and takes the sound's size from the file's length, not from a header field.
 */
#include "wave_summary.hpp"

#include <array>

#include "wave_layout.hpp"

namespace orvatel::web {
namespace {

using Header = std::array<std::byte, wave::kHeaderSize>;

std::uint32_t LittleEndianAt(const Header& header, std::size_t offset, std::size_t width) {
  std::uint32_t value = 0;
  // Goes from the highest byte down: 44 AC 00 00 gives 0xAC44, or 44100.
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | std::to_integer<std::uint32_t>(header[offset + i]);
  return value;
}

// A field of the format record, as it lies in the WAVE file's header.
std::uint32_t RecordField(const Header& header, std::uint64_t field_offset, std::size_t width) {
  return LittleEndianAt(header, static_cast<std::size_t>(wave::kFormatRecordOffset + field_offset), width);
}

}  // namespace

std::optional<WaveSummary> SummarizeWave(File& wave) {
  Header header{};
  std::size_t got = 0;
  FileFacts facts;
  // A full read means the file holds at least a header, so the subtraction below cannot wrap; a
  // header alone gives 0 sample bytes.
  if (wave.ReadAt(0, header, got) || got != header.size() || wave.Inspect(facts)) return std::nullopt;
  const std::uint64_t size = facts.size;
  return WaveSummary{
      .channels = static_cast<std::uint16_t>(RecordField(header, format_record::kChannelsOffset, 2)),
      .sample_rate = RecordField(header, format_record::kSampleRateOffset, 4),
      .bits_per_sample = static_cast<std::uint16_t>(RecordField(header, format_record::kBitsPerSampleOffset, 2)),
      .byte_rate = RecordField(header, format_record::kByteRateOffset, 4),
      .sample_bytes = size - wave::kHeaderSize,
  };
}

}  // namespace orvatel::web
