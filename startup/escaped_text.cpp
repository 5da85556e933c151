/*
 * Walks the text once, decoding UTF-8 as it goes: printable ASCII and well-formed sequences are
 * copied, while controls and bytes that begin no well-formed sequence go out as escapes. A
 * malformed byte is escaped alone and decoding resumes at the very next byte, so valid text after
 * it survives.
 */
#include "escaped_text.hpp"

#include <cstddef>

namespace orvatel::startup {
namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\v': out += "\\v"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default: break;
  }
  // The digits come from the top 2, middle 3 and low 3 bits: DEL, 0x7F, splits into 1, 7, 7 and
  // becomes \177.
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of text and its code
// point, or 0 when the bytes there are not one.
std::size_t Utf8Sequence(std::string_view text, char32_t& code_point) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t minimum = 0;
  // 0xC0 and 0xC1 could start only overlong forms and 0x80 to 0xBF are continuation bytes, so none
  // of them may lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, code_point = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return 0;
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  // The bytes E0 80 AF pass the checks above but decode to 0x2F, below the minimum of 0x800, and
  // are refused here as overlong.
  if (code_point < minimum || code_point > 0x10FFFF || surrogate) return 0;
  return length;
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        AppendEscaped(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++at;
      continue;
    }
    char32_t code_point = 0;
    const std::size_t length = Utf8Sequence(text.substr(at), code_point);
    if (length == 0) {
      AppendEscaped(out, byte);
      ++at;
      continue;
    }
    // C1 controls are well-formed two-byte sequences, so they need their own test: U+009B arrives
    // as C2 9B and leaves as \302\233.
    const bool c1_control = code_point >= 0x80 && code_point <= 0x9F;
    for (std::size_t i = 0; i < length; ++i) {
      if (c1_control) {
        AppendEscaped(out, static_cast<unsigned char>(text[at + i]));
      } else {
        out += text[at + i];
      }
    }
    at += length;
  }
  return out;
}

}  // namespace orvatel::startup
