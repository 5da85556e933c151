#include "wave_summary.hpp"

#include <sys/stat.h>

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

// A field of the format record, as it lies in the WAVE file's header.
std::uint32_t RecordField(const Header& header, std::uint64_t field_offset, std::size_t width) {
  return LittleEndianAt(header, static_cast<std::size_t>(wave::kFormatRecordOffset + field_offset), width);
}

}  // namespace

std::optional<WaveSummary> SummarizeWave(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  Header header{};
  if (!file || std::fread(header.data(), 1, header.size(), file.get()) != header.size()) return std::nullopt;
  // The size as the file system keeps it: 64 bits, where a long (ftell) has 32 here.
  struct stat facts {};
  if (::fstat(::fileno(file.get()), &facts) != 0) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(facts.st_size);
  if (size < wave::kHeaderSize) return std::nullopt;
  return WaveSummary{
      .channels = static_cast<std::uint16_t>(RecordField(header, format_record::kChannelsOffset, 2)),
      .sample_rate = RecordField(header, format_record::kSampleRateOffset, 4),
      .bits_per_sample = static_cast<std::uint16_t>(RecordField(header, format_record::kBitsPerSampleOffset, 2)),
      .byte_rate = RecordField(header, format_record::kByteRateOffset, 4),
      .sample_bytes = size - wave::kHeaderSize,
  };
}

}  // namespace orvatel::web
