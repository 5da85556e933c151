#include "wave_layout.hpp"

#include <gtest/gtest.h>

#include "sample_builder.hpp"

namespace orvatel::wave {
namespace {

using testing::Bytes;
using testing::ToBytes;

TEST(WaveLayoutTest, TemplateIsTheBareCanonicalHeader) {
  const Header header = WaveHeaderTemplate();
  const Bytes expected = testing::Join(
      {ToBytes("RIFF"), Bytes(4), ToBytes("WAVEfmt "), Bytes(20), ToBytes("data"), Bytes(4)});
  EXPECT_EQ(Bytes(header.begin(), header.end()), expected);
}

TEST(WaveLayoutTest, SizesAndByteOrder) {
  EXPECT_EQ(FileSizeFor(0), 44u);
  EXPECT_EQ(RiffSizeFor(FileSizeFor(4)), 40u);
  EXPECT_EQ(RiffSizeFor(kMaxFileSize), 0xFFFF'FFF7u);
  const auto bytes = LittleEndian32(0x11223344u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()),
            (Bytes{std::byte{0x44}, std::byte{0x33}, std::byte{0x22}, std::byte{0x11}}));
}

}  // namespace
}  // namespace orvatel::wave
