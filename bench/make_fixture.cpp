// Writes one benchmark fixture: a sample file and, beside it, the same sample
// bytes as a raw file for the tools that wrap raw samples. The noise streams to
// disk block by block, so a 512 MiB fixture needs no 512 MiB of memory.
//
//   orvatel_bench_fixture KIND SAMPLE_FILE RAW_FILE [SAMPLE_BYTES [FOREIGN_BYTES]]
//   orvatel_bench_fixture library FOLDER FILE_COUNT [SEED]
//
// KIND: std  (FRMT and DATA near the start, then the sample bytes)
//       far  (FRMT, then a chunk of another kind of FOREIGN_BYTES, then DATA)
//       last (DATA first, FRMT as the very last chunk)
//       tiny (the 48-byte example; the sizes are ignored)
//
// library writes a whole sample library into FOLDER: FILE_COUNT files of 8 to
// 400 KiB (about 204 KiB on average) in folders of 100, of every channel count,
// rate and sample width, a few with chunks of other kinds or with DATA before
// FRMT, under names with blanks, parentheses and quotes. The same seed gives
// the same folders, names and bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marker_free_noise.hpp"
#include "sample_builder.hpp"

namespace {

using namespace orvatel::test_support;
using orvatel::bench::MarkerFreeNoise;

constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "orvatel_bench_fixture: " << why << '\n';
  std::exit(2);
}

class Sink {
 public:
  explicit Sink(const std::string& path) : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) Fail("cannot create " + path);
  }
  void Write(std::span<const std::byte> bytes) {
    if (!out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
      Fail("cannot write " + path_);
    }
  }
  void Close() {
    out_.close();
    if (!out_) Fail("cannot write " + path_);
  }

 private:
  std::string path_;
  std::ofstream out_;
};

// Streams count noise bytes to every sink given.
void WriteNoise(MarkerFreeNoise& noise, std::uint64_t count, std::initializer_list<Sink*> sinks) {
  const auto block = std::make_unique_for_overwrite<std::byte[]>(kWriteBlock);
  while (count > 0) {
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(count, kWriteBlock));
    const std::span<std::byte> bytes(block.get(), size);
    noise.Fill(bytes);
    for (Sink* sink : sinks) sink->Write(bytes);
    count -= size;
  }
}

Bytes FormHeader(std::uint64_t body_size) {
  if (body_size > UINT32_MAX) Fail("fixture too large for a 32-bit form length");
  return Join({ToBytes("FORM"), BigEndian32(static_cast<std::uint32_t>(body_size)), ToBytes("SAMP")});
}

Bytes ChunkHeader(std::string_view id, std::uint64_t body_size) {
  return ChunkDeclaring(id, static_cast<std::uint32_t>(body_size), {});
}

void WriteFixture(std::string_view kind, Sink& sample, Sink& raw, std::uint64_t samples, std::uint64_t foreign) {
  MarkerFreeNoise noise;
  const Bytes format = Chunk("FRMT", FormatRecord{}.ToBytes());
  constexpr std::uint64_t kChunkHeaderSize = 8;
  if (kind == "std") {
    sample.Write(FormHeader(4 + format.size() + kChunkHeaderSize + samples));
    sample.Write(format);
    sample.Write(ChunkHeader("DATA", samples));
    WriteNoise(noise, samples, {&sample, &raw});
  } else if (kind == "far") {
    sample.Write(FormHeader(4 + format.size() + kChunkHeaderSize + foreign + kChunkHeaderSize + samples));
    sample.Write(format);
    sample.Write(ChunkHeader("NOTE", foreign));
    WriteNoise(noise, foreign, {&sample});
    sample.Write(ChunkHeader("DATA", samples));
    WriteNoise(noise, samples, {&sample, &raw});
  } else if (kind == "last") {
    sample.Write(FormHeader(4 + kChunkHeaderSize + samples + format.size()));
    sample.Write(ChunkHeader("DATA", samples));
    WriteNoise(noise, samples, {&sample, &raw});
    sample.Write(format);
  } else if (kind == "tiny") {
    const Bytes example = SmallExample();
    sample.Write(example);
    raw.Write(std::span(example).last(4));
  } else {
    Fail("unknown fixture kind '" + std::string(kind) + "' (std, far, last, tiny or library)");
  }
}

// ---- library: many short files of every kind ----

constexpr std::uint64_t kLibraryMinFile = 8 * 1024;
constexpr std::uint64_t kLibraryMaxFile = 400 * 1024;
constexpr std::uint64_t kFilesPerFolder = 100;
constexpr std::uint64_t kDefaultSeed = 20261215;

// splitmix64: every choice of the library comes from it, in a fixed order.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // From lowest to highest, both included; the modulo bias is far too small to matter.
  std::uint64_t Between(std::uint64_t lowest, std::uint64_t highest) { return lowest + Next() % (highest - lowest + 1); }
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& choices) {
    return choices[static_cast<std::size_t>(Next() % N)];
  }

 private:
  std::uint64_t state_;
};

enum class Layout { kPlain, kExtraChunks, kDataFirst };

constexpr std::array<std::uint32_t, 9> kRates{8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000};
constexpr std::array<std::uint16_t, 3> kWidths{8, 16, 24};
constexpr std::array<std::string_view, 10> kKits{"Drums", "Percussion", "Strings", "Brass", "Pads",
                                                 "Voices", "Bass", "Effects", "Keys", "Winds"};
constexpr std::array<std::string_view, 6> kRooms{"Vintage", "Dry", "Room", "Lo-Fi", "Studio", "Hall"};
constexpr std::array<std::string_view, 12> kSounds{"Kick", "Snare", "Hat", "Tom", "Crash", "Pluck",
                                                   "Hit", "Swell", "Loop", "Shot", "Stab", "Chord"};
constexpr std::array<std::string_view, 6> kTakes{"soft", "hard", "long", "short", "up", "down"};

// number with leading zeros up to width digits.
std::string Padded(std::uint64_t number, std::size_t width) {
  const std::string digits = std::to_string(number);
  return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// Folder 7 might be "007 Room Strings" or "007_room_strings": blanks in some names only.
std::string FolderName(Dice& dice, std::uint64_t number) {
  const std::string digits = Padded(number, 3);
  std::string room(dice.Pick(kRooms));
  std::string kit(dice.Pick(kKits));
  if (dice.Between(0, 3) == 0) {
    std::string name = digits + "_" + room + "_" + kit;
    for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return name;
  }
  return digits + " " + room + " " + kit;
}

std::string FileName(Dice& dice, std::uint64_t number) {
  const std::string digits = Padded(number, 5);
  const std::string sound(dice.Pick(kSounds));
  const std::string take(dice.Pick(kTakes));
  switch (dice.Between(0, 5)) {
    case 0: return sound + "_" + take + "_" + digits + ".iff";
    case 1: return sound + " (" + take + ") " + digits + ".IFF";
    case 2: return sound + " " + take + " - Ann's take " + digits + ".iff";
    case 3: return sound + "-" + take + "-" + digits + ".Iff";
    default: return sound + " " + take + " " + digits + ".iff";
  }
}

// An IFF chunk of text, padded to an even length as IFF chunks are.
Bytes TextChunk(std::string_view id, std::string_view text) {
  Bytes chunk = Chunk(id, ToBytes(text));
  if (text.size() % 2 != 0) chunk.push_back(std::byte{0});
  return chunk;
}

std::optional<std::size_t> Find(const Bytes& file, std::string_view marker) {
  const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
  const std::size_t at = bytes.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

// One sample file of about target bytes. Where the noise next to a chunk header
// happens to spell a marker before the real one, the noise is drawn again.
Bytes LibraryFile(Dice& dice, MarkerFreeNoise& noise, std::string_view name, Layout layout, std::uint64_t target) {
  FormatRecord format;
  format.channels = static_cast<std::uint16_t>(dice.Between(1, 2));
  format.sample_rate = dice.Pick(kRates);
  format.bits_per_sample = dice.Pick(kWidths);
  const Bytes frmt = Chunk("FRMT", format.ToBytes());

  // Chunks of other kinds before FRMT, between FRMT and DATA, or both.
  std::vector<Bytes> before_format, before_data;
  if (layout == Layout::kExtraChunks) {
    const std::uint64_t which = dice.Between(1, 7);
    if ((which & 1) != 0) before_format.push_back(TextChunk("NAME", name));
    if ((which & 2) != 0) before_data.push_back(TextChunk("ANNO", "made by orvatel_bench_fixture for bench/run"));
    if ((which & 4) != 0) {
      Bytes note(dice.Between(1, 16) * 1024);
      noise.Fill(note);
      before_data.push_back(Chunk("NOTE", note));
    }
  } else if (layout == Layout::kDataFirst && dice.Between(0, 1) == 0) {
    before_format.push_back(TextChunk("NAME", name));
  }
  std::uint64_t framing = 12 + frmt.size() + 8;
  for (const Bytes& chunk : before_format) framing += chunk.size();
  for (const Bytes& chunk : before_data) framing += chunk.size();
  const std::uint64_t block = format.BlockAlign();
  const std::uint64_t sample_bytes = std::max<std::uint64_t>(block, (target > framing ? target - framing : 0) / block * block);

  for (int attempt = 0; attempt < 16; ++attempt) {
    Bytes samples(static_cast<std::size_t>(sample_bytes));
    noise.Fill(samples);
    Bytes data = Chunk("DATA", samples);
    if (sample_bytes % 2 != 0) data.push_back(std::byte{0});

    // The chunks after "FORM", the form length and "SAMP".
    Bytes body;
    for (const Bytes& chunk : before_format) Append(body, chunk);
    std::size_t format_at = 0, data_at = 0;
    if (layout == Layout::kDataFirst) {
      data_at = 12 + body.size();
      Append(body, data);
      format_at = 12 + body.size();
      Append(body, frmt);
    } else {
      format_at = 12 + body.size();
      Append(body, frmt);
      for (const Bytes& chunk : before_data) Append(body, chunk);
      data_at = 12 + body.size();
      Append(body, data);
    }
    Bytes file = FormHeader(4 + body.size());
    Append(file, body);
    if (Find(file, "FRMT") == format_at && Find(file, "DATA") == data_at) return file;
  }
  Fail("no marker-free noise found for " + std::string(name));
}

void WriteLibrary(const std::filesystem::path& folder, std::uint64_t count, std::uint64_t seed) {
  Dice dice(seed);
  MarkerFreeNoise noise(seed ^ 0xA5A5A5A5A5A5A5A5u);
  std::map<Layout, std::uint64_t> layouts;
  std::uint64_t total = 0;
  std::filesystem::path kit;
  for (std::uint64_t number = 0; number < count; ++number) {
    if (number % kFilesPerFolder == 0) {
      kit = folder / FolderName(dice, number / kFilesPerFolder + 1);
      std::error_code error;
      std::filesystem::create_directories(kit, error);
      if (error) Fail("cannot create " + kit.string() + ": " + error.message());
    }
    const std::string name = FileName(dice, number + 1);
    // About one file in 16 has chunks of other kinds, one in 32 has DATA first.
    const std::uint64_t roll = dice.Between(0, 31);
    const Layout layout = roll < 2 ? Layout::kExtraChunks : roll < 3 ? Layout::kDataFirst : Layout::kPlain;
    const Bytes file = LibraryFile(dice, noise, name, layout, dice.Between(kLibraryMinFile, kLibraryMaxFile));
    Sink sink((kit / name).string());
    sink.Write(file);
    sink.Close();
    ++layouts[layout];
    total += file.size();
  }
  std::cout << count << " sample files, " << total << " bytes (" << layouts[Layout::kExtraChunks]
            << " with other chunks, " << layouts[Layout::kDataFirst] << " with DATA first) in " << folder.string() << '\n';
}

std::uint64_t SizeArgument(int argc, char** argv, int index) {
  if (argc <= index) return 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(argv[index], &end, 10);
  if (end == argv[index] || *end != '\0') Fail(std::string("not a byte count: ") + argv[index]);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "library") {
    if (argc < 4 || argc > 5) Fail("usage: orvatel_bench_fixture library FOLDER FILE_COUNT [SEED]");
    WriteLibrary(argv[2], SizeArgument(argc, argv, 3), argc > 4 ? SizeArgument(argc, argv, 4) : kDefaultSeed);
    return 0;
  }
  if (argc < 4 || argc > 6) {
    Fail("usage: orvatel_bench_fixture KIND SAMPLE_FILE RAW_FILE [SAMPLE_BYTES [FOREIGN_BYTES]]\n"
         "       orvatel_bench_fixture library FOLDER FILE_COUNT [SEED]");
  }
  Sink sample(argv[2]);
  Sink raw(argv[3]);
  WriteFixture(argv[1], sample, raw, SizeArgument(argc, argv, 4), SizeArgument(argc, argv, 5));
  sample.Close();
  raw.Close();
  return 0;
}
