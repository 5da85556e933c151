/*
 * Holds the WAVE header template, the size arithmetic and the byte order to fixed expected values.
 */
#include "wave_layout.hpp"

#include <gtest/gtest.h>

#include "sample_builder.hpp"
#include "wave_header.hpp"

namespace orvatel::wave {
namespace {

using test_support::Bytes;

TEST(WaveLayoutTest, TemplateIsTheBareCanonicalHeader) {
  const Header header = WaveHeaderTemplate();
  EXPECT_EQ(Bytes(header.begin(), header.end()), test_support::WaveTemplate());
}

TEST(WaveLayoutTest, SizesAndByteOrder) {
  EXPECT_EQ(FileSizeFor(0), 44u);
  // FileSizeFor(4) is 44 + 4 = 48 bytes, and the RIFF size leaves out the first 8, which gives 40.
  EXPECT_EQ(RiffSizeFor(FileSizeFor(4)), 40u);
  EXPECT_EQ(RiffSizeFor(kMaxFileSize), 0xFFFF'FFF7u);
  const auto bytes = LittleEndian32(0x11223344u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()),
            (Bytes{std::byte{0x44}, std::byte{0x33}, std::byte{0x22}, std::byte{0x11}}));
}

}  // namespace
}  // namespace orvatel::wave
