#pragma once

#include <cstdint>

#include "sample_builder.hpp"

// The canonical 44-byte WAVE header, spelled out field by field for the tests to
// hold the program's output against; it owes nothing to the program's own layout.
namespace orvatel::test_support {

struct WaveHeader {
  std::uint32_t riff_size = 0;      // bytes 4-7: the file's size less 8
  std::uint32_t format_length = 0;  // bytes 16-19: 16 once the format record is in
  Bytes format_record = Bytes(16);  // bytes 20-35, as the sample file holds it
  std::uint32_t data_length = 0;    // bytes 40-43: the count of sample bytes

  // "RIFF", riff_size, "WAVEfmt ", format_length, format_record, "data", data_length;
  // the numbers little-endian.
  Bytes ToBytes() const;
};

// The header as the program first writes it: the tags, every other byte zero.
Bytes WaveTemplate();

// SmallExample() converted: the whole 48-byte WAVE file, byte for byte.
Bytes SmallExampleWave();

}  // namespace orvatel::test_support
