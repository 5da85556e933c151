/*
 * Builds a fixed list of named byte strings, mostly from one shared FRMT chunk and one shared DATA
 * chunk, so that an entry differs from a good file in the respect its name gives. The seed writer
 * uses the names as file names, so they must be unique and free of slashes; the replay runs the
 * bytes alone.
 */
#include "seed_samples.hpp"

namespace orvatel::test_support {

// Literals with a zero byte inside need the sv suffix: without it the text would end at its first
// zero and the seed would lose its tail.
std::vector<std::pair<std::string, Bytes>> SeedSamples() {
  using namespace std::string_view_literals;
  const Bytes record = FormatRecord{}.ToBytes();
  const Bytes frmt = Chunk("FRMT", record);
  const Bytes data = Chunk("DATA", ToBytes("\x11\x22\x33\x44"));
  Bytes tone;
  // The cast wraps modulo 65536: i = 67 gives 65459, i = 68 gives 66436 - 65536 = 900. The 256
  // values make 512 bytes.
  for (int i = 0; i < 256; ++i) Append(tone, LittleEndian16(static_cast<std::uint16_t>(i * 977)));
  return {
      {"small-example", SmallExample()},
      {"tone-16-bit-stereo", PcmSampleFile({}, tone)},
      {"tone-8-bit-mono", PcmSampleFile({.channels = 1, .sample_rate = 8000, .bits_per_sample = 8}, ToBytes("\x80\xA0\xC0\xA0\x80\x60\x40\x60"))},
      {"data-before-format", SampleContainer({data, frmt})},
      {"two-format-chunks", SampleContainer({frmt, Chunk("FRMT", FormatRecord{.format_tag = 3}.ToBytes()), data})},
      {"data-text-in-header", Join({ToBytes("DATA\0\0\0\x02"sv), ToBytes("SAMP"), frmt, data})},
      {"data-text-in-record", SampleContainer({Chunk("FRMT", Join({ToBytes("\x01\x00"sv), ToBytes("DATA"), Bytes(10)})), data})},
      {"data-text-in-other-chunk", SampleContainer({frmt, Chunk("NAME", ToBytes("take DATA 2")), data})},
      {"bytes-after-data", SampleContainer({frmt, data, Chunk("ANNO", ToBytes("note")), Bytes(1)})},
      {"lying-lengths", SampleContainer({ChunkDeclaring("FRMT", 40, record), ChunkDeclaring("DATA", 0xFFFF'FFFF, ToBytes("abc"))})},
      {"empty-data", SampleContainer({frmt, Chunk("DATA", {})})},
      {"not-samp", Join({ToBytes("FORM\0\0\0\x04"sv), ToBytes("AIFF"), frmt, data})},
      {"not-pcm", SampleContainer({Chunk("FRMT", FormatRecord{.format_tag = 0xFFFE}.ToBytes()), data})},
      {"empty", {}},
      {"shorter-than-signature", ToBytes("FORM\0"sv)},
      {"only-signature", ToBytes("FORM\0\0\0\x04SAMP"sv)},
      {"format-marker-at-end", SampleContainer({data, ToBytes("FRMT\0\0\0\x10"sv)})},
      {"record-cut-short", Join({SampleContainer({data}), ToBytes("FRMT\0\0\0\x10\x01\x00\x02"sv)})},
      {"no-data", SampleContainer({frmt})},
      {"data-length-cut-short", Join({SampleContainer({frmt}), ToBytes("DATA\0\0"sv)})},
  };
}

}  // namespace orvatel::test_support
