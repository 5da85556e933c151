/*
 * Produces the WAVE bytes the tests compare against, from header fields or as one fixed literal.
 */
#include "wave_header.hpp"

#include <stdexcept>
#include <string_view>

namespace orvatel::test_support {

Bytes WaveHeader::ToBytes() const {
  if (format_record.size() != 16) throw std::logic_error("a WAVE format record has 16 bytes");
  return Join({test_support::ToBytes("RIFF"), LittleEndian32(riff_size), test_support::ToBytes("WAVEfmt "),
               LittleEndian32(format_length), format_record, test_support::ToBytes("data"), LittleEndian32(data_length)});
}

Bytes WaveTemplate() { return WaveHeader{}.ToBytes(); }

Bytes SmallExampleWave() {
  using namespace std::string_view_literals;
  // The sv suffix keeps the embedded zero bytes, where a plain C string would stop. 0x28 is 40:
  // the 48 bytes less 8.
  return test_support::ToBytes(
      "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0"
      "\x01\x00\x01\x00\x44\xAC\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00"
      "data\x04\0\0\0\x11\x22\x33\x44"sv);
}

}  // namespace orvatel::test_support
