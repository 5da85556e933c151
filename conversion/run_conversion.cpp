#include "run_conversion.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "io_error.hpp"
#include "output_file.hpp"
#include "sample_copy.hpp"
#include "sample_file.hpp"
#include "sample_layout.hpp"
#include "wave_layout.hpp"

namespace orvatel {
namespace {

using Bytes4 = std::array<std::byte, 4>;

bool HasSampleSignature(const SampleFile& sample, ConversionHooks& hooks) {
  if (sample.Size() == 0) {
    hooks.Report(Outcome::Empty);
    return false;
  }
  Bytes4 signature{};
  sample.ReadExactly(sample::kSignatureOffset, signature);
  return std::equal(signature.begin(), signature.end(), sample::kSignature.begin(),
                    [](std::byte b, char c) { return b == static_cast<std::byte>(c); });
}

bool IsPcm(const SampleFile& sample, std::uint64_t format_marker) {
  std::array<std::byte, 1> format_byte{};
  sample.ReadExactly(sample::FormatRecordOffset(format_marker) + format_record::kFormatTagOffset, format_byte);
  return format_byte[0] == std::byte{format_record::kPcmFormatByte};
}

// Copies what exists of the 16-byte record before failing, so that a file ending
// inside it leaves the part that was there in the output.
void CopyFormatRecord(const SampleFile& sample, std::uint64_t format_marker, OutputFile& output) {
  std::array<std::byte, format_record::kSize> record{};
  const std::uint64_t from = sample::FormatRecordOffset(format_marker);
  const std::size_t got = sample.ReadSome(from, record);
  output.WriteAt(wave::kFormatRecordOffset, std::span(record).first(got));
  if (got < record.size()) sample.ReadExactly(from, record);  // raises the short read
}

[[noreturn]] void ThrowTooLarge(std::uint64_t output_size, const std::string& output_name) {
  throw IoError(io_code::kWaveTooLarge, io_action::kWriting, output_name,
                "the WAVE file would be " + std::to_string(output_size) + " bytes; the format holds at most " +
                    std::to_string(wave::kMaxFileSize));
}

// Puts the measured RIFF size at 4 and the declared data length at 40. The length
// goes in as it stands in the sample file, then is turned round in place, which
// makes the big-endian number a little-endian one.
void PatchSizes(OutputFile& output, std::uint64_t output_size, const Bytes4& data_length) {
  output.WriteAt(wave::kRiffSizeOffset, wave::LittleEndian32(wave::RiffSizeFor(output_size)));
  output.WriteAt(wave::kDataLengthOffset, data_length);
  Bytes4 stored{};
  output.ReadExactly(wave::kDataLengthOffset, stored);
  const Bytes4 reversed{stored[3], stored[2], stored[1], stored[0]};
  output.WriteAt(wave::kDataLengthOffset, reversed);
}

void WriteWave(const SampleFile& sample, std::uint64_t format_marker, const FileName& output_name,
               ConversionHooks& hooks) {
  // With the DATA chunk in the file, a WAVE file too large for its size fields is
  // known before the output is touched, and refused with the output as it was.
  // Without it, the output is made as far as it goes before the failure.
  const std::optional<std::uint64_t> data_marker = sample.FindMarkerIfAny(sample::kDataMarker);
  const std::uint64_t sample_bytes = data_marker ? sample::SampleBytesCount(sample.Size(), *data_marker) : 0;
  if (wave::FileSizeFor(sample_bytes) > wave::kMaxFileSize) {
    ThrowTooLarge(wave::FileSizeFor(sample_bytes), DisplayName(output_name));
  }

  const wave::Header header = wave::WaveHeaderTemplate();
  OutputFile output = OutputFile::Create(output_name, sample, wave::FileSizeFor(sample_bytes));
  output.WriteAt(0, header);
  output.WriteAt(wave::kFmtLengthOffset, std::array{std::byte{wave::kFmtLength}});
  hooks.SetProgress(5);
  CopyFormatRecord(sample, format_marker, output);

  if (!data_marker) sample.ThrowMissingMarker(sample::kDataMarker);
  Bytes4 data_length{};
  sample.ReadExactly(sample::DataLengthOffset(*data_marker), data_length);

  // A sample file that grows while it is copied (a recording still going) is
  // copied only as far as the size fields reach, then refused.
  const std::uint64_t from = sample::SampleBytesOffset(*data_marker);
  const SampleCopy copy =
      CopySampleBytes(sample, from, output, wave::kSampleBytesOffset, wave::kMaxFileSize - wave::kSampleBytesOffset,
                      [&hooks, sample_bytes](std::uint64_t copied) { hooks.SampleBytesCopied(copied, sample_bytes); });
  if (copy.cut_short) {
    ThrowTooLarge(std::max(wave::FileSizeFor(sample::SampleBytesCount(sample.Size(), *data_marker)),
                           wave::kMaxFileSize + 1),
                  output.name());
  }
  // A sample file cut short or rewritten while it was copied leaves a WAVE file
  // that matches neither the file before nor the file after.
  sample.ThrowIfChangedSinceOpened();
  PatchSizes(output, output.Size(), data_length);
  output.Close();
}

void ConvertOpenSample(const SampleFile& sample, const FileName& output_name, ConversionHooks& hooks) {
  if (!HasSampleSignature(sample, hooks)) {
    hooks.Report(Outcome::NotValid);
    return;
  }
  hooks.SetProgress(1);
  const std::uint64_t format_marker = sample.FindMarker(sample::kFormatMarker);
  if (!IsPcm(sample, format_marker)) {
    hooks.Report(Outcome::NotPcm);
    return;
  }
  WriteWave(sample, format_marker, output_name, hooks);
  hooks.SetProgress(100);
  hooks.Report(Outcome::Done);
}

}  // namespace

void RunConversion(const FileName& input_name, const FileName& output_name, ConversionHooks& hooks) {
  SampleFile sample = SampleFile::Open(input_name);
  ConvertOpenSample(sample, output_name, hooks);
  sample.Close();
}

}  // namespace orvatel
