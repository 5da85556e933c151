#include "run_conversion.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "block_size.hpp"
#include "io_error.hpp"
#include "sample_copy.hpp"
#include "sample_file.hpp"
#include "sample_layout.hpp"
#include "wave_file.hpp"
#include "wave_layout.hpp"

namespace orvatel {
namespace {

using Bytes4 = std::array<std::byte, 4>;

enum class Signature { Empty, Wrong, Right };

Signature ReadSignature(const SampleFile& sample) {
  if (sample.Size() == 0) return Signature::Empty;
  Bytes4 signature{};
  sample.ReadExactly(sample::kSignatureOffset, signature);
  const bool right = std::equal(signature.begin(), signature.end(), sample::kSignature.begin(),
                                [](std::byte b, char c) { return b == static_cast<std::byte>(c); });
  return right ? Signature::Right : Signature::Wrong;
}

bool IsPcm(const SampleFile& sample, std::uint64_t format_marker) {
  std::array<std::byte, 1> format_byte{};
  sample.ReadExactly(sample::FormatRecordOffset(format_marker) + format_record::kFormatTagOffset, format_byte);
  return format_byte[0] == std::byte{format_record::kPcmFormatByte};
}

// Copies what exists of the 16-byte record before failing, so that a file ending
// inside it leaves the part that was there in the output.
void CopyFormatRecord(const SampleFile& sample, std::uint64_t format_marker, WaveFile& output) {
  std::array<std::byte, format_record::kSize> record{};
  const std::uint64_t from = sample::FormatRecordOffset(format_marker);
  const std::size_t got = sample.ReadSome(from, record);
  output.WriteAll(wave::kFormatRecordOffset, std::span(record).first(got));
  if (got < record.size()) sample.ReadExactly(from, record);  // raises the short read
}

[[noreturn]] void ThrowTooLarge(std::uint64_t output_size, const std::string& output_name) {
  throw IoError(IoCode::WaveTooLarge, IoAction::Writing, output_name,
                "the WAVE file would be " + std::to_string(output_size) + " bytes; the format holds at most " +
                    std::to_string(wave::kMaxFileSize));
}

// Puts the measured RIFF size at 4 and the declared data length at 40. The length
// goes in as it stands in the sample file, then is turned round in place, which
// makes the big-endian number a little-endian one.
void PatchSizes(WaveFile& output, std::uint64_t output_size, const Bytes4& data_length) {
  output.WriteAll(wave::kRiffSizeOffset, wave::LittleEndian32(wave::RiffSizeFor(output_size)));
  output.WriteAll(wave::kDataLengthOffset, data_length);
  Bytes4 stored{};
  output.ReadExactly(wave::kDataLengthOffset, stored);
  const Bytes4 reversed{stored[3], stored[2], stored[1], stored[0]};
  output.WriteAll(wave::kDataLengthOffset, reversed);
}

// What one run holds: its files and the block it reads them through, made once
// for the run, since making one for each search and copy costs more than
// reading a small file.
struct Run {
  FileSystem& files;
  const SampleFile& sample;
  std::span<std::byte> block;
  ConversionHooks& hooks;
};

void WriteWave(const Run& run, std::uint64_t format_marker, MarkerSearch& markers, const FileName& output_name) {
  const SampleFile& sample = run.sample;
  // With the DATA chunk in the file, a WAVE file too large for its size fields is
  // known before the output is touched, and refused with the output as it was.
  // Without it, the output is made as far as it goes before the failure.
  const std::optional<std::uint64_t> data_marker = markers.Find(sample::kDataMarker);
  const std::uint64_t sample_bytes = data_marker ? sample::SampleBytesCount(sample.Size(), *data_marker) : 0;
  if (wave::FileSizeFor(sample_bytes) > wave::kMaxFileSize) {
    ThrowTooLarge(wave::FileSizeFor(sample_bytes), DisplayName(output_name));
  }

  const wave::Header header = wave::WaveHeaderTemplate();
  WaveFile output = WaveFile::Create(run.files, output_name, sample, wave::FileSizeFor(sample_bytes));
  output.WriteAll(0, header);
  output.WriteAll(wave::kFmtLengthOffset, std::array{std::byte{wave::kFmtLength}});
  run.hooks.SetProgress(ConversionHooks::kFormatRecordNext);
  CopyFormatRecord(sample, format_marker, output);

  if (!data_marker) sample.ThrowMissingMarker(sample::kDataMarker);
  Bytes4 data_length{};
  sample.ReadExactly(sample::DataLengthOffset(*data_marker), data_length);

  // A sample file that grows while it is copied (a recording still going) is
  // copied only as far as the size fields reach, then refused.
  const CopyPlan plan{.from = sample::SampleBytesOffset(*data_marker),
                      .to = wave::kSampleBytesOffset,
                      .limit = wave::kMaxFileSize - wave::kSampleBytesOffset};
  const SampleCopy copy = CopySampleBytes(sample, output, plan, run.block, [&run, sample_bytes](std::uint64_t copied) {
    run.hooks.SampleBytesCopied(copied, sample_bytes);
  });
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

void ConvertOpenSample(const Run& run, const FileName& output_name) {
  // An empty file is reported as empty, then as not valid.
  switch (ReadSignature(run.sample)) {
    case Signature::Empty: run.hooks.Report(Outcome::Empty); [[fallthrough]];
    case Signature::Wrong: run.hooks.Report(Outcome::NotValid); return;
    case Signature::Right: break;
  }
  run.hooks.SetProgress(ConversionHooks::kSignatureAccepted);
  // One search for both markers: what the search for FRMT reads is searched
  // for DATA too, and the search for DATA reads on from where it stopped.
  MarkerSearch markers = run.sample.SearchMarkers({sample::kFormatMarker, sample::kDataMarker}, run.block);
  const std::optional<std::uint64_t> format_marker = markers.Find(sample::kFormatMarker);
  if (!format_marker) run.sample.ThrowMissingMarker(sample::kFormatMarker);
  if (!IsPcm(run.sample, *format_marker)) {
    run.hooks.Report(Outcome::NotPcm);
    return;
  }
  WriteWave(run, *format_marker, markers, output_name);
  run.hooks.SetProgress(ConversionHooks::kFinished);
  run.hooks.Report(Outcome::Done);
}

}  // namespace

void RunConversion(FileSystem& files, const ConversionFiles& names, ConversionHooks& hooks) {
  SampleFile sample = SampleFile::Open(files, names.sample);
  const std::unique_ptr<std::byte[]> block = NewBlock();
  ConvertOpenSample(Run{files, sample, {block.get(), kBlockSize}, hooks}, names.wave);
  sample.Close();
}

}  // namespace orvatel
