#include "marker_search.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <functional>
#include <random>

#include "conversion_model.hpp"
#include "lined_up.hpp"
#include "sample_builder.hpp"

namespace orvatel {
namespace {

using test_support::Bytes;
using test_support::NaiveFind;
using test_support::ToBytes;

struct BlockCase {
  const char* name;
  std::string block;
  std::optional<std::size_t> expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class FindInBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(FindInBlockTest, FindsFirstOccurrence) {
  const Bytes block = ToBytes(GetParam().block);
  EXPECT_EQ(FindInBlock(block, "DATA"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FindInBlockTest,
    ::testing::Values(BlockCase{"AtStart", "DATAxxxx", 0}, BlockCase{"AtEnd", "xxxxDATA", 4},
                      BlockCase{"FirstOfTwo", "xDATAyDATA", 1}, BlockCase{"AfterPartialMatch", "DATDATA", 3},
                      BlockCase{"RepeatedLead", "DDDATA", 2}, BlockCase{"CaseMatters", "dataDATa", std::nullopt},
                      BlockCase{"TooShort", "DAT", std::nullopt}, BlockCase{"Empty", "", std::nullopt},
                      BlockCase{"WithNulBytes", std::string("\0\0DA\0DATA", 9), 5}),
    [](const auto& p) { return std::string(p.param.name); });


// A byte stream read through a small buffer, with short reads now and then, as a
// pipe-like source could deliver them; it counts the bytes it delivers.
class Stream {
 public:
  Stream(Bytes data, std::size_t buffer_size) : data_(std::move(data)), buffer_(buffer_size) {}

  MarkerSearch Search(std::initializer_list<std::string_view> markers) {
    return MarkerSearch(markers, [this](std::uint64_t offset, std::span<std::byte> out) { return Read(offset, out); },
                        buffer_);
  }
  std::size_t delivered() const { return delivered_; }
  std::size_t reads() const { return reads_; }
  // Reads of more than a cache line into bytes at another distance into one
  // than their offset (lined_up.hpp).
  std::size_t reads_not_lined_up() const { return reads_not_lined_up_; }

 private:
  std::size_t Read(std::uint64_t offset, std::span<std::byte> out) {
    ++reads_;
    const bool lined_up = (offset - reinterpret_cast<std::uintptr_t>(out.data())) % kCacheLine == 0;
    if (out.size() > kCacheLine && !lined_up) ++reads_not_lined_up_;
    if (offset >= data_.size()) return 0;
    const auto left = static_cast<std::size_t>(data_.size() - offset);
    const std::size_t n = std::min({out.size(), left, reads_ % 3 == 0 ? std::size_t{2} : out.size()});
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
    delivered_ += n;
    return n;
  }

  Bytes data_;
  Bytes buffer_;
  std::size_t reads_ = 0;
  std::size_t delivered_ = 0;
  std::size_t reads_not_lined_up_ = 0;
};

std::optional<std::uint64_t> FindWithBuffer(const Bytes& data, std::string_view marker, std::size_t buffer_size) {
  Stream stream(data, buffer_size);
  return stream.Search({marker}).Find(marker);
}

TEST(MarkerSearchTest, MarkerAcrossEveryBlockBoundary) {
  for (std::size_t position = 0; position < 24; ++position) {
    Bytes data(32, std::byte{'x'});
    const Bytes marker = ToBytes("FRMT");
    std::copy(marker.begin(), marker.end(), data.begin() + static_cast<std::ptrdiff_t>(position));
    for (const std::size_t buffer_size : {5u, 6u, 7u, 8u, 13u}) {
      EXPECT_EQ(FindWithBuffer(data, "FRMT", buffer_size), position)
          << "marker at " << position << ", buffer of " << buffer_size;
    }
  }
}

TEST(MarkerSearchTest, AgreesWithOffsetByOffsetSearchOnRandomData) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> letter(0, 3);
  for (int round = 0; round < 300; ++round) {
    Bytes data(static_cast<std::size_t>(round % 97));
    // A four-letter alphabet makes markers and near-misses frequent.
    for (auto& b : data) b = static_cast<std::byte>("DATA"[letter(random)]);
    const std::size_t buffer_size = 5 + static_cast<std::size_t>(round % 11);
    EXPECT_EQ(FindWithBuffer(data, "DATA", buffer_size), NaiveFind(data, "DATA")) << "round " << round;
  }
}

TEST(MarkerSearchTest, NoMarkerReadsToTheEnd) {
  const Bytes data = ToBytes("FORM....SAMPFRMxDATxATA");
  EXPECT_EQ(FindWithBuffer(data, "DATA", 8), std::nullopt);
  EXPECT_EQ(FindWithBuffer({}, "DATA", 8), std::nullopt);
}

// Two markers searched in one pass, asked for in either order: each answer is
// the first occurrence, and no byte is delivered twice but the few carried over
// from one block to the next.
TEST(MarkerSearchTest, TwoMarkersInOnePassReadEachByteOnce) {
  std::mt19937 random(77);
  std::uniform_int_distribution<int> letter(0, 5);
  for (int round = 0; round < 400; ++round) {
    Bytes data(static_cast<std::size_t>(round % 131));
    for (auto& b : data) b = static_cast<std::byte>("DATFRM"[letter(random)]);
    Stream stream(data, 5 + static_cast<std::size_t>(round % 13));
    MarkerSearch search = stream.Search({"FRMT", "DATA"});
    const bool data_first = round % 2 == 0;
    const auto first = search.Find(data_first ? "DATA" : "FRMT");
    const auto second = search.Find(data_first ? "FRMT" : "DATA");
    EXPECT_EQ(first, NaiveFind(data, data_first ? "DATA" : "FRMT")) << "round " << round;
    EXPECT_EQ(second, NaiveFind(data, data_first ? "FRMT" : "DATA")) << "round " << round;
    EXPECT_LE(stream.delivered(), data.size() + 3 * stream.reads()) << "round " << round;
  }
}

// Buffers long enough to be read lined up with the stream, whatever their
// address and wherever a short read left off: the same answers, each byte still
// delivered once, and every read lined up.
TEST(MarkerSearchTest, LongBuffersAreReadLinedUpWithTheStream) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> letter(0, 5);
  for (int round = 0; round < 200; ++round) {
    Bytes data(300 + static_cast<std::size_t>(round * 37 % 3000));
    for (auto& b : data) b = static_cast<std::byte>("DATFRM"[letter(random)]);
    Stream stream(data, 2 * kCacheLine + 1 + static_cast<std::size_t>(round % 300));
    MarkerSearch search = stream.Search({"FRMT", "DATA"});
    EXPECT_EQ(search.Find("FRMT"), NaiveFind(data, "FRMT")) << "round " << round;
    EXPECT_EQ(search.Find("DATA"), NaiveFind(data, "DATA")) << "round " << round;
    EXPECT_LE(stream.delivered(), data.size() + 3 * stream.reads()) << "round " << round;
    EXPECT_EQ(stream.reads_not_lined_up(), 0u) << "round " << round;
  }
}

// The layouts of a sample file where the second search needs no read at all:
// its marker lay in what the first one read.
TEST(MarkerSearchTest, MarkerSeenByTheFirstSearchCostsTheSecondNoRead) {
  const Bytes data = ToBytes("FORM....SAMPDATA....xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxFRMT....");
  Stream stream(data, 16);
  MarkerSearch search = stream.Search({"FRMT", "DATA"});
  EXPECT_EQ(search.Find("FRMT"), 52u);
  const std::size_t reads = stream.reads();
  EXPECT_EQ(search.Find("DATA"), 12u);
  EXPECT_EQ(search.Find("FRMT"), 52u);
  EXPECT_EQ(stream.reads(), reads);
}

// Blocks long enough for the sift, with contents that make the shortcuts
// matter: rare and common first and last letters, thick false starts (where the
// sift takes over from memchr), and the marker around every group edge.
TEST(FindInBlockTest, AgreesWithOffsetByOffsetSearchOnLongBlocks) {
  std::mt19937 random(99);
  const std::string alphabets[] = {"DATA", "DAxT", "D\x01\x02\x03\x04\x05\x06\x07", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"};
  for (const std::string& alphabet : alphabets) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 200; ++round) {
      Bytes block(64 + static_cast<std::size_t>(round) * 7);
      for (auto& b : block) b = static_cast<std::byte>(alphabet[pick(random)]);
      EXPECT_EQ(FindInBlock(block, "DATA"), NaiveFind(block, "DATA")) << alphabet << " round " << round;
    }
  }
  // The marker at every position of blocks made of patterns: a false start at
  // every position, none, first and last letters in place every four bytes (so
  // thick that the sift takes over), and those for a while, then none.
  const std::function<char(std::size_t)> patterns[] = {
      [](std::size_t) { return 'D'; }, [](std::size_t) { return 'x'; }, [](std::size_t i) { return "DxxA"[i % 4]; },
      [](std::size_t i) { return i < 100 ? "DxxA"[i % 4] : 'x'; }};
  for (std::size_t pattern = 0; pattern < std::size(patterns); ++pattern) {
    for (std::size_t position = 0; position + 4 <= 300; ++position) {
      Bytes block(300);
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::byte>(patterns[pattern](i));
      const Bytes marker = ToBytes("DATA");
      std::copy(marker.begin(), marker.end(), block.begin() + static_cast<std::ptrdiff_t>(position));
      EXPECT_EQ(FindInBlock(block, "DATA"), position) << "pattern " << pattern << ", marker at " << position;
    }
  }
}

}  // namespace
}  // namespace orvatel
