#include "sample_generators.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace orvatel::test_support {
namespace {

bool OneIn(int n) { return *rc::gen::inRange(0, n) == 0; }

Bytes RandomBytes(std::size_t min_length, std::size_t max_length) {
  const auto length = *rc::gen::inRange<std::size_t>(min_length, max_length + 1);
  const auto values = *rc::gen::container<std::vector<std::uint8_t>>(length, rc::gen::arbitrary<std::uint8_t>());
  Bytes bytes(values.size());
  std::transform(values.begin(), values.end(), bytes.begin(), [](std::uint8_t v) { return std::byte{v}; });
  return bytes;
}

std::size_t PositionIn(const Bytes& bytes) { return *rc::gen::inRange<std::size_t>(0, bytes.size() + 1); }

enum class Kind { Format, Data, Extra };

struct PlannedChunk {
  Kind kind;
  std::string id;
  Bytes body;
  std::optional<std::uint32_t> lying_length;
  std::optional<std::size_t> marker_text_at;  // where a marker's text goes into the body
};

PlannedChunk Plan(Kind kind, std::string id, Bytes body) {
  PlannedChunk chunk{kind, std::move(id), std::move(body), std::nullopt, std::nullopt};
  if (OneIn(4)) chunk.lying_length = *rc::gen::arbitrary<std::uint32_t>();
  // In a FRMT chunk the text never goes before the format byte.
  if (OneIn(3)) chunk.marker_text_at = std::max<std::size_t>(kind == Kind::Format ? 1 : 0, PositionIn(chunk.body));
  return chunk;
}

// A FRMT chunk: a 16-byte record, sometimes followed by more bytes.
PlannedChunk FormatChunk() { return Plan(Kind::Format, "FRMT", Join({RandomBytes(16, 16), RandomBytes(0, 4)})); }

std::vector<PlannedChunk> PlanChunks() {
  std::vector<PlannedChunk> chunks;
  const int format_chunks = *rc::gen::inRange(1, 3);
  for (int i = 0; i < format_chunks; ++i) chunks.push_back(FormatChunk());
  chunks.push_back(Plan(Kind::Data, "DATA", RandomBytes(0, 3000)));
  const int extra_chunks = *rc::gen::inRange(0, 4);
  for (int i = 0; i < extra_chunks; ++i) {
    const std::string id = *rc::gen::element<std::string>("NAME", "ANNO", "AUTH", "(c) ", "LIST");
    chunks.push_back(Plan(Kind::Extra, id, RandomBytes(0, 40)));
  }
  // Any order: sort by random keys.
  const auto keys = *rc::gen::container<std::vector<int>>(chunks.size(), rc::gen::inRange(0, 100));
  std::vector<std::size_t> order(chunks.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<PlannedChunk> ordered;
  for (const std::size_t i : order) ordered.push_back(std::move(chunks[i]));
  return ordered;
}

// Writes the marker texts into the bodies. "FRMT" only where the first FRMT chunk
// has already begun, since an earlier one would be taken for the format chunk;
// "DATA" anywhere, since whatever is found first has the real chunk's eight bytes
// after it. The first FRMT chunk gets the PCM format byte.
void FinishBodies(std::vector<PlannedChunk>& chunks) {
  bool format_begun = false;
  for (PlannedChunk& chunk : chunks) {
    if (chunk.kind == Kind::Format && !format_begun) chunk.body[0] = std::byte{1};
    format_begun = format_begun || chunk.kind == Kind::Format;
    if (!chunk.marker_text_at) continue;
    const std::string text = format_begun ? *rc::gen::element<std::string>("DATA", "FRMT") : "DATA";
    const Bytes marker = ToBytes(text);
    chunk.body.insert(chunk.body.begin() + static_cast<std::ptrdiff_t>(*chunk.marker_text_at), marker.begin(),
                      marker.end());
  }
}

Bytes Header(std::uint32_t form_length) {
  switch (*rc::gen::inRange(0, 3)) {
    case 0: return Join({ToBytes("FORM"), BigEndian32(form_length)});
    case 1: return Join({ToBytes("FORM"), BigEndian32(*rc::gen::arbitrary<std::uint32_t>())});
    default: return RandomBytes(8, 8);  // never examined
  }
}

Bytes Assemble(const std::vector<PlannedChunk>& chunks) {
  Bytes body = ToBytes("SAMP");
  for (const PlannedChunk& chunk : chunks) {
    Append(body, ChunkDeclaring(chunk.id, chunk.lying_length.value_or(static_cast<std::uint32_t>(chunk.body.size())),
                                chunk.body));
  }
  if (OneIn(3)) Append(body, RandomBytes(1, 3));  // a pad byte, or some junk
  return Join({Header(static_cast<std::uint32_t>(body.size())), body});
}

void WriteAt(Bytes& bytes, std::size_t at, std::string_view text) {
  if (bytes.size() < at + text.size()) bytes.resize(at + text.size());
  const Bytes piece = ToBytes(text);
  std::copy(piece.begin(), piece.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

std::optional<std::size_t> FirstFormatMarker(const Bytes& bytes) {
  const Bytes marker = ToBytes("FRMT");
  const auto hit = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
  if (hit == bytes.end()) return std::nullopt;
  return static_cast<std::size_t>(hit - bytes.begin());
}

void Injure(Bytes& bytes) {
  const auto random_byte = [] { return std::byte{*rc::gen::arbitrary<std::uint8_t>()}; };
  switch (*rc::gen::inRange(0, 7)) {
    case 0:  // cut short
      bytes.resize(PositionIn(bytes));
      break;
    case 1:  // one byte changed
      if (!bytes.empty()) bytes[std::min(PositionIn(bytes), bytes.size() - 1)] = random_byte();
      break;
    case 2:  // a signature byte changed
      if (bytes.size() > 8) bytes[*rc::gen::inRange<std::size_t>(8, std::min<std::size_t>(12, bytes.size()))] = random_byte();
      break;
    case 3:  // the format byte changed
      if (const auto f = FirstFormatMarker(bytes); f && *f + 8 < bytes.size()) bytes[*f + 8] = random_byte();
      break;
    case 4:  // a marker's text written over whatever was there
      WriteAt(bytes, PositionIn(bytes), *rc::gen::element<std::string>("SAMP", "FRMT", "DATA"));
      break;
    case 5: {  // a piece removed
      const std::size_t from = PositionIn(bytes);
      const std::size_t length = *rc::gen::inRange<std::size_t>(0, bytes.size() - from + 1);
      bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                  bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
      break;
    }
    default: {  // bytes inserted
      const Bytes piece = RandomBytes(1, 8);
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(PositionIn(bytes)), piece.begin(), piece.end());
    }
  }
}

}  // namespace

rc::Gen<Bytes> ValidSampleFile() {
  return rc::gen::exec([] {
    std::vector<PlannedChunk> chunks = PlanChunks();
    FinishBodies(chunks);
    return Assemble(chunks);
  });
}

rc::Gen<Bytes> DamagedSampleFile() {
  return rc::gen::exec([] {
    Bytes bytes = *ValidSampleFile();
    const int injuries = *rc::gen::inRange(1, 5);
    for (int i = 0; i < injuries; ++i) Injure(bytes);
    return bytes;
  });
}

}  // namespace orvatel::test_support
