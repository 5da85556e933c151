// A disk that fails in the middle of the sound, on the sample's side or on the
// output's. The error line names what happened: a fault reads as a read or write
// fault, never as "File access denied" or "Disk full"; only a full disk or a
// write that stores nothing is "Disk full". The output keeps what was written.
#include <cerrno>

#include "fault_fixture.hpp"

namespace orvatel::faults {
namespace {

// The sound starts at byte 44 of the sample and of the output and goes in blocks
// of 128 KiB: the fault strikes the second block, at byte 44 + 131072.
constexpr std::size_t kFirstBlockEnd = 44 + 128 * 1024;

struct DiskFaultCase {
  const char* name;
  const char* call;  // "read" or "write"
  int error;         // for a write, 0: it stores nothing
  std::string error_line;
};
// Test names show the case's name, not its bytes.
void PrintTo(const DiskFaultCase& c, std::ostream* os) { *os << c.name; }

class DiskFaultTest : public FaultTest, public ::testing::WithParamInterface<DiskFaultCase> {};

TEST_P(DiskFaultTest, SaysWhatHappenedAndKeepsWhatWasWritten) {
  PutSample(LargeSample(300'000));
  ProcessOptions options;
  options.preload = ORVATEL_IO_FAULT;
  options.environment = {std::string("ORVATEL_IO_FAULT=") + GetParam().call + ":100000:" +
                         std::to_string(GetParam().error)};
  const ProcessResult result = Run({"in.iff", "out.wav"}, options);

  ExpectFailure(result, ConvertingOutput("in.iff", "out.wav"), GetParam().error_line);
  EXPECT_EQ(test_support::ReadFile(Path("out.wav")), Prefix(BeforeSizePatches(sample), kFirstBlockEnd));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DiskFaultTest,
    ::testing::Values(
        DiskFaultCase{"ReadFault", "read", EIO, "orvatel: cannot read 'in.iff': I/O error 30 (Input/output error)\n"},
        // An errno whose own number is that of a code with words (100).
        DiskFaultCase{"NetworkDownOnARead", "read", ENETDOWN,
                      "orvatel: cannot read 'in.iff': I/O error 10050 (Network is down)\n"},
        DiskFaultCase{"WriteFault", "write", EIO,
                      "orvatel: cannot write 'out.wav': I/O error 29 (Input/output error)\n"},
        DiskFaultCase{"NetworkUnreachableOnAWrite", "write", ENETUNREACH,
                      "orvatel: cannot write 'out.wav': I/O error 10051 (Network is unreachable)\n"},
        DiskFaultCase{"DiskFull", "write", ENOSPC,
                      "orvatel: cannot write 'out.wav': Disk full (No space left on device)\n"},
        DiskFaultCase{"QuotaFull", "write", EDQUOT,
                      "orvatel: cannot write 'out.wav': Disk full (Disk quota exceeded)\n"},
        DiskFaultCase{"StoresNothing", "write", 0,
                      "orvatel: cannot write 'out.wav': Disk full (the device stored no more bytes)\n"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvatel::faults
