// Where the kernel cannot move the sample bytes itself (an old kernel, two file
// systems, a file system without support) or stops part-way, the program's own
// copy takes over from where the kernel stopped, and the WAVE file comes out the same.
#include <cerrno>

#include "conversion_model.hpp"
#include "fault_fixture.hpp"

namespace orvatel::faults {
namespace {

struct FallbackCase {
  const char* name;
  int error;           // what copy_file_range fails with
  std::size_t budget;  // after moving this many bytes
};
// Test names show the case's name, not its bytes.
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class CopyFallbackTest : public FaultTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(CopyFallbackTest, ConvertsAllTheSame) {
  PutSample(LargeSample(300'000));
  ProcessOptions options;
  options.preload = ORVATEL_COPY_RANGE_FAULT;
  options.environment = {"ORVATEL_COPY_RANGE_FAULT=" + std::to_string(GetParam().error) + ":" +
                         std::to_string(GetParam().budget) + ":" + Path("witness")};
  const ProcessResult result = Run({"in.iff", "out.wav"}, options);
  ASSERT_TRUE(Exists("witness")) << "copy_file_range never failed";

  EXPECT_EQ(result.exit_code, 0) << Describe(result);
  EXPECT_EQ(result.out, ConvertingOutput("in.iff", "out.wav") + test_support::expected::kDone);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(test_support::ReadFile(Path("out.wav")), test_support::ModelConversion(sample).output.value());
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, CopyFallbackTest,
    ::testing::Values(FallbackCase{"NoSuchCall", ENOSYS, 0}, FallbackCase{"TwoFileSystems", EXDEV, 0},
                      FallbackCase{"NotSupportedHere", EOPNOTSUPP, 0},
                      // Not on a block boundary: the program's copy must start at the very next byte.
                      FallbackCase{"StopsPartWay", EIO, 70'001}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvatel::faults
