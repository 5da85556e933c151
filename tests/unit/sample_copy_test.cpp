#include "sample_copy.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "output_file.hpp"
#include "sample_builder.hpp"
#include "sample_file.hpp"
#include "temp_dir.hpp"

namespace orvatel {
namespace {

using test_support::Bytes;

struct LimitCase {
  std::uint64_t limit;
  std::uint64_t copied;
  bool cut_short;
};

// 100 sample bytes after 10 others, copied to offset 4 of the output: the
// copy never passes its limit, and says when the sample held more than that.
TEST(SampleCopyTest, StopsAtTheLimitAndSaysWhetherMoreWasLeft) {
  const LimitCase table[] = {{200, 100, false}, {101, 100, false}, {100, 100, false},
                             {99, 99, true},    {1, 1, true},      {0, 0, true}};
  for (const LimitCase& c : table) {
    test_support::TempDir dir;
    Bytes sample(110);
    for (std::size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<std::byte>(i);
    test_support::WriteFile(dir / "in.iff", sample);
    SampleFile in = SampleFile::Open(dir / "in.iff");
    OutputFile out = OutputFile::Create(dir / "out.wav", in, 4 + c.copied);
    const Bytes head = test_support::ToBytes("head");
    out.WriteAt(0, head);
    std::vector<std::uint64_t> heard;
    const SampleCopy copy = CopySampleBytes(in, 10, out, 4, c.limit, [&](std::uint64_t n) { heard.push_back(n); });
    out.Close();

    EXPECT_EQ(copy.copied, c.copied) << "limit " << c.limit;
    EXPECT_EQ(copy.cut_short, c.cut_short) << "limit " << c.limit;
    Bytes expected = head;
    expected.insert(expected.end(), sample.begin() + 10, sample.begin() + 10 + static_cast<std::ptrdiff_t>(c.copied));
    EXPECT_EQ(test_support::ReadFile(dir / "out.wav"), expected) << "limit " << c.limit;
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), c.copied) << "limit " << c.limit;
  }
}

}  // namespace
}  // namespace orvatel
