#include "sample_copy.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "block_size.hpp"
#include "memory_files.hpp"
#include "sample_builder.hpp"
#include "sample_file.hpp"
#include "wave_file.hpp"

namespace orvatel {
namespace {

using test_support::Bytes;
using test_support::MemoryFileSystem;

struct LimitCase {
  std::uint64_t limit;
  std::uint64_t copied;
  bool cut_short;
};

// 100 sample bytes after 10 others, copied to offset 4 of the output, through
// memory and inside the system: the copy never passes its limit, and says when
// the sample held more than that.
TEST(SampleCopyTest, StopsAtTheLimitAndSaysWhetherMoreWasLeft) {
  const LimitCase table[] = {{200, 100, false}, {101, 100, false}, {100, 100, false},
                             {99, 99, true},    {1, 1, true},      {0, 0, true}};
  for (const bool inside : {false, true}) {
    for (const LimitCase& c : table) {
      MemoryFileSystem files;
      files.copy_inside = inside;
      Bytes sample(110);
      for (std::size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<std::byte>(i);
      files.Add("in.iff", sample);
      const SampleFile in = SampleFile::Open(files, "in.iff");
      WaveFile out = WaveFile::Create(files, "out.wav", in, 4 + c.copied);
      const Bytes head = test_support::ToBytes("head");
      out.WriteAll(0, head);
      std::vector<std::uint64_t> heard;
      const auto block = NewBlock();
      const SampleCopy copy = CopySampleBytes(in, out, {.from = 10, .to = 4, .limit = c.limit},
                                              {block.get(), kBlockSize}, [&](std::uint64_t n) { heard.push_back(n); });

      const auto where = ::testing::Message() << "limit " << c.limit << (inside ? " inside" : " through memory");
      EXPECT_EQ(copy.copied, c.copied) << where;
      EXPECT_EQ(copy.cut_short, c.cut_short) << where;
      Bytes expected = head;
      expected.insert(expected.end(), sample.begin() + 10, sample.begin() + 10 + static_cast<std::ptrdiff_t>(c.copied));
      EXPECT_EQ(files["out.wav"].Contents(), expected) << where;
      ASSERT_FALSE(heard.empty());
      EXPECT_EQ(heard.back(), c.copied) << where;
    }
  }
}

}  // namespace
}  // namespace orvatel
