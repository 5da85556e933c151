/*
 * Runs whole conversions and checks what they leave behind. A table of small sample files, well
 * formed and damaged, is built from chunks and compared with a reference model, so the table
 * itself holds no expected results. Two more tests use the system's files: one compares a finished
 * WAVE with fixed bytes, the other shows that sound too long for the WAVE size fields is refused
 * while the output is still untouched.
 */
#include "run_conversion.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>

#include "conversion_model.hpp"
#include "io_error.hpp"
#include "model_check.hpp"
#include "recorded_run.hpp"
#include "sample_builder.hpp"
#include "system_files.hpp"
#include "temp_dir.hpp"
#include "wave_header.hpp"

namespace orvatel {
namespace {

using namespace std::string_view_literals;
using test_support::Bytes;
using test_support::Chunk;
using test_support::ChunkDeclaring;
using test_support::FormatRecord;
using test_support::Join;
using test_support::ModelOutcome;
using test_support::ReadFile;
using test_support::SampleContainer;
using test_support::ToBytes;
using test_support::WriteFile;
using test_support::RunResult;

// Fields other than the tag keep their defaults, so cases built with this differ in the tag alone:
// 0x0101 shares its low byte with the default 1, while 3 does not.
Bytes Record(std::uint16_t tag = 1) { return FormatRecord{.format_tag = tag}.ToBytes(); }
// A plain literal turned into a string_view ends at its first NUL, so text with zero bytes inside
// needs the sv suffix.
Bytes Samples(std::string_view text) { return ToBytes(text); }

struct SampleCase {
  const char* name;
  Bytes sample;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

// Every case runs against an existing, longer output file (model_check.hpp), so
// the table also shows which runs leave the output untouched and which replace it.
class ConversionTableTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ConversionTableTest, MatchesTheReferenceModel) {
  // An empty text means that the run and the model agree; otherwise the failure prints the text
  // that came back.
  EXPECT_EQ(test_support::ModelCheck().Compare(GetParam().sample), "");
}

const Bytes kFrmt = Chunk("FRMT", Record());
const Bytes kData = Chunk("DATA", Samples("\x11\x22\x33\x44"));

// Several cases put marker text where no chunk starts: in the container header, a format record or
// another chunk's body. Others stop early: FormatRecordCutShort declares 16 record bytes and holds
// 3, DataLengthCutShort holds 2 of 4 length bytes. The length in DataLengthByteOrder is 65536 in
// one byte order and 256 in the other. Names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    SampleFiles, ConversionTableTest,
    ::testing::Values(
        SampleCase{"SmallExample", test_support::SmallExample()},
        SampleCase{"DataBeforeFormat", SampleContainer({kData, kFrmt})},
        SampleCase{"AnyContainerHeader", Join({ToBytes("RIFX\xff\xff\xff\xff"), ToBytes("SAMP"), kFrmt, kData})},
        SampleCase{"DataTextInHeader", Join({ToBytes("DATA\0\0\0\x02"sv), ToBytes("SAMP"), kFrmt, kData})},
        SampleCase{"DataTextInFormatRecord",
                   SampleContainer({Chunk("FRMT", Join({ToBytes("\x01\x00"), ToBytes("DATA"), Bytes(10)})), kData})},
        SampleCase{"DataTextInOtherChunk", SampleContainer({kFrmt, Chunk("NAME", Samples("my DATA take 2")), kData})},
        SampleCase{"FormatTextInHeader", Join({ToBytes("FRMT\0\0\0\x10"sv), ToBytes("SAMP"), kFrmt, kData})},
        SampleCase{"FormatTagHighByteIgnored", SampleContainer({Chunk("FRMT", Record(0x0101)), kData})},
        SampleCase{"EmptyDataBody", SampleContainer({kFrmt, Chunk("DATA", {})})},
        // Sound that is all zeros, which the files in memory keep as a hole.
        SampleCase{"SilentSound", SampleContainer({kFrmt, Chunk("DATA", Bytes(9))})},
        SampleCase{"BytesAfterData", SampleContainer({kFrmt, kData, Chunk("ANNO", Samples("note")), Samples("\x00")})},
        SampleCase{"DataLengthByteOrder", SampleContainer({kFrmt, ChunkDeclaring("DATA", 0x0001'0000, Samples("ab"))})},
        SampleCase{"DataLengthLies", SampleContainer({kFrmt, ChunkDeclaring("DATA", 1000, Samples("abc"))})},
        SampleCase{"OddSampleCount", SampleContainer({kFrmt, Chunk("DATA", Samples("abc"))})},
        SampleCase{"LongFormatChunk", SampleContainer({Chunk("FRMT", Join({Record(), Bytes(2)})), kData})},
        SampleCase{"NotSampForm", Join({ToBytes("FORM\0\0\0\0"sv), ToBytes("AIFF"), kFrmt, kData})},
        SampleCase{"NotPcm", SampleContainer({Chunk("FRMT", Record(3)), kData})},
        SampleCase{"Empty", Bytes{}},
        SampleCase{"ShorterThanSignature", ToBytes("FORM\0\0\0\x28SA"sv)},
        SampleCase{"OnlySignature", ToBytes("FORM\0\0\0\x04SAMP"sv)},
        SampleCase{"NoFormat", SampleContainer({kData})},
        SampleCase{"FormatMarkerAtEnd", SampleContainer({kData, ToBytes("FRMT\0\0\0\x10"sv)})},
        SampleCase{"FormatRecordCutShort", Join({SampleContainer({kData}), ToBytes("FRMT\0\0\0\x10\x01\x00\x02"sv)})},
        SampleCase{"NoData", SampleContainer({kFrmt})},
        SampleCase{"DataLengthCutShort", Join({SampleContainer({kFrmt}), ToBytes("DATA\0\0"sv)})}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ConversionTest, SmallExampleGivesTheCanonicalWaveOnTheSystemsFiles) {
  test_support::TempDir dir;
  WriteFile(dir / "in.iff", test_support::SmallExample());
  SystemFileSystem files;
  // Asserted, not just expected, because the output is worth reading only after a run that
  // reported Done and nothing else.
  ASSERT_EQ(test_support::Convert(files, dir / "in.iff", dir / "out.wav").outcomes, std::vector{Outcome::Done});
  EXPECT_EQ(ReadFile(dir / "out.wav"), test_support::SmallExampleWave());
}

// One byte more than a 4 GiB - 1 WAVE file can carry after its 44-byte header,
// in a sparse file. The size is known before the output is touched: no output is
// made, and an existing one keeps every byte.
TEST(WaveSizeLimitTest, RefusesSampleDataThatWouldOverflowTheSizeFieldsBeforeTouchingTheOutput) {
  test_support::TempDir dir;
  const std::string input = dir / "huge.iff";
  const Bytes head = test_support::SmallExample();
  WriteFile(input, head);
  // Counts back from the end of the example: 4 bytes of marker, 4 of length and 4 of sound.
  const std::uint64_t data_marker = head.size() - 12;
  // The sound starts 8 bytes after the marker. The most that fits is 4294967295 - 44 = 4294967251
  // bytes, and the last 1 takes the file just past that.
  const std::uint64_t too_long = data_marker + 8 + (0xFFFF'FFFFull - 44) + 1;
  // Only zeros are added at the end and the length field in the head stays as written, so the
  // refusal has to come from the bytes present, not from the declared length.
  std::filesystem::resize_file(input, too_long);
  SystemFileSystem files;
  constexpr int kWaveTooLarge = static_cast<int>(IoCode::WaveTooLarge);

  EXPECT_EQ(test_support::Convert(files, input, dir / "out.wav").failure_code, kWaveTooLarge);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));

  // The earlier content must not be empty, or an output truncated before the refusal would go
  // unnoticed.
  const Bytes kept = test_support::ToBytes("an earlier conversion");
  WriteFile(dir / "keep.wav", kept);
  EXPECT_EQ(test_support::Convert(files, input, dir / "keep.wav").failure_code, kWaveTooLarge);
  EXPECT_EQ(ReadFile(dir / "keep.wav"), kept);
}

}  // namespace
}  // namespace orvatel
