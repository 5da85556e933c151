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

struct PlaceCase {
  std::size_t from;
  std::size_t to;
  std::size_t most_per_call;
};

// The copy through memory over several blocks, from and to every kind of place
// in a cache line, with reads and writes cut short: every byte lands where it
// belongs, and every block goes to and from the system lined up with the file.
TEST(SampleCopyTest, ThroughMemoryEveryByteInPlaceAndEveryBlockLinedUp) {
  const PlaceCase table[] = {
      {44, 44, SIZE_MAX},  // the usual layout: nothing to move in the block
      {20, 44, SIZE_MAX},  // DATA first: the sound 24 bytes further into a line in the output
      {100, 44, SIZE_MAX}, // behind another chunk: 8 bytes less far in
      {1, 127, SIZE_MAX},  {127, 1, SIZE_MAX},
      {20, 44, 100'003},   // short reads and writes put each next step elsewhere in a line
  };
  const std::size_t length = 2 * kBlockSize + 1'000;
  for (const PlaceCase& c : table) {
    MemoryFileSystem files;
    files.most_per_call = c.most_per_call;
    Bytes sample(c.from + length);
    for (std::size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<std::byte>(i * 7 % 251);
    files.Add("in.iff", sample);
    const SampleFile in = SampleFile::Open(files, "in.iff");
    WaveFile out = WaveFile::Create(files, "out.wav", in, c.to + length);
    out.WriteAll(0, Bytes(c.to, std::byte{0xEE}));
    const auto block = NewBlock();
    files.transfers_not_lined_up = 0;
    const SampleCopy copy = CopySampleBytes(in, out, {.from = c.from, .to = c.to, .limit = length},
                                            {block.get(), kBlockSize}, [](std::uint64_t) {});

    const auto where = ::testing::Message() << c.from << " to " << c.to << ", at most " << c.most_per_call;
    EXPECT_EQ(copy.copied, length) << where;
    Bytes expected(c.to, std::byte{0xEE});
    expected.insert(expected.end(), sample.begin() + static_cast<std::ptrdiff_t>(c.from), sample.end());
    EXPECT_EQ(files["out.wav"].Contents(), expected) << where;
    EXPECT_EQ(files.transfers_not_lined_up, 0) << where;
  }
}

}  // namespace
}  // namespace orvatel
