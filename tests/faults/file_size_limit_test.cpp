// A file-size limit (RLIMIT_FSIZE) that strikes at each write of a conversion. The
// kernel then stores what fits, fails the rest with EFBIG and raises SIGXFSZ; the
// program must end with "Disk full", never die from the signal and never say
// "Done !", and the output must hold exactly what was written before the limit.
//
// A limit in force from the start is known before the output is touched: the
// run is refused then, and an existing output keeps its bytes. So a preloaded
// trigger lowers the limit at the moment one chosen write begins, and the
// kernel's own limit strikes right there.
#include "conversion_model.hpp"
#include "fault_fixture.hpp"
#include "wave_header.hpp"

namespace orvatel::faults {
namespace {

using namespace std::string_view_literals;
using test_support::ToBytes;

constexpr std::uint32_t kDeclaredLength = 0x11223344;  // four different bytes, to see each one land

Bytes LimitSample() { return LargeSample(kDeclaredLength); }

// The finished WAVE file of the sample, as the reference model builds it.
Bytes Finished() { return test_support::ModelConversion(LimitSample()).output.value(); }

Bytes BeforePatches() { return BeforeSizePatches(LimitSample()); }

// The data length field (offsets 40 to 43) holding these four bytes.
Bytes FinishedWithDataLength(std::string_view four_bytes) {
  Bytes bytes = Finished();
  const Bytes field = ToBytes(four_bytes);
  std::copy(field.begin(), field.end(), bytes.begin() + 40);
  return bytes;
}

struct LimitCase {
  const char* name;
  std::string trigger;  // "offset:occurrence:limit": lowered at that write
  Bytes expected_output;
};
// Test names show the case's name, not its bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class FileSizeLimitTest : public FaultTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FileSizeLimitTest, StopsWithDiskFullAndKeepsWhatWasWritten) {
  PutSample(LimitSample());
  ProcessOptions options;
  options.preload = ORVATEL_STAND_IN;
  options.environment = {"ORVATEL_FSIZE_TRIGGER=" + GetParam().trigger};
  const ProcessResult result = Run({"in.iff", "out.wav"}, options);

  EXPECT_EQ(result.signal, 0) << Describe(result);
  ExpectFailure(result, ConvertingOutput("in.iff", "out.wav"),
                "orvatel: cannot write 'out.wav': Disk full (File too large)\n");
  EXPECT_EQ(test_support::ReadFile(Path("out.wav")), GetParam().expected_output);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, FileSizeLimitTest,
    ::testing::Values(
        LimitCase{"NoByteOfTheTemplate", "0:1:0", {}},
        LimitCase{"InsideTheTemplate", "0:1:30", Prefix(test_support::WaveTemplate(), 30)},
        // The template and the format record fit; the first sample byte does not.
        LimitCase{"RightAfterTheHeader", "0:1:44", Prefix(BeforePatches(), 44)},
        LimitCase{"MiddleOfTheSampleCopy", "20:1:200045", Prefix(BeforePatches(), 44 + 200'001)},
        // The template is whole (its record area still zero); 8 of the 16 record bytes get in.
        LimitCase{"InsideTheFormatRecord", "20:1:28",
                  ZeroedRange(Prefix(BeforePatches(), 44), 28, 36)},
        // Every sample byte is in; half of the RIFF size gets patched.
        LimitCase{"InsideTheRiffSizePatch", "4:1:6", ZeroedRange(ZeroedRange(Finished(), 6, 8), 40, 44)},
        // The RIFF size is patched; the data length stops half-way, in the sample file's byte order.
        LimitCase{"InsideTheDataLengthPatch", "40:1:42",
                  FinishedWithDataLength("\x11\x22\0\0"sv)},
        // Both sizes are in, the data length still in the sample file's byte order.
        LimitCase{"BeforeTheDataLengthTurnsRound", "40:2:40",
                  FinishedWithDataLength("\x11\x22\x33\x44")}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvatel::faults
