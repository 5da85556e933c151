#include "wave_summary.hpp"

#include <array>
#include <cstdio>
#include <memory>

#include "wave_layout.hpp"

namespace orvatel::web {
namespace {

using Header = std::array<unsigned char, wave::kHeaderSize>;

std::uint32_t LittleEndianAt(const Header& header, std::size_t offset, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | header[offset + i];
  return value;
}

// Where the fields lie in the format record, counted from the start of the file.
constexpr std::size_t kChannelsOffset = wave::kFormatRecordOffset + 2;
constexpr std::size_t kSampleRateOffset = wave::kFormatRecordOffset + 4;
constexpr std::size_t kByteRateOffset = wave::kFormatRecordOffset + 8;
constexpr std::size_t kBitsPerSampleOffset = wave::kFormatRecordOffset + 14;

}  // namespace

std::optional<WaveSummary> SummarizeWave(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  Header header{};
  if (!file || std::fread(header.data(), 1, header.size(), file.get()) != header.size()) return std::nullopt;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long size = std::ftell(file.get());
  if (size < static_cast<long>(wave::kHeaderSize)) return std::nullopt;
  return WaveSummary{
      .channels = static_cast<std::uint16_t>(LittleEndianAt(header, kChannelsOffset, 2)),
      .sample_rate = LittleEndianAt(header, kSampleRateOffset, 4),
      .bits_per_sample = static_cast<std::uint16_t>(LittleEndianAt(header, kBitsPerSampleOffset, 2)),
      .byte_rate = LittleEndianAt(header, kByteRateOffset, 4),
      .sample_bytes = static_cast<std::uint64_t>(size) - wave::kHeaderSize,
  };
}

}  // namespace orvatel::web
