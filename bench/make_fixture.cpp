// Writes one benchmark fixture: a sample file and, beside it, the same sample
// bytes as a raw file for the tools that wrap raw samples. The noise streams to
// disk block by block, so a 512 MiB fixture needs no 512 MiB of memory.
//
//   orvatel_bench_fixture KIND SAMPLE_FILE RAW_FILE [SAMPLE_BYTES [FOREIGN_BYTES]]
//
// KIND: std  (FRMT and DATA near the start, then the sample bytes)
//       far  (FRMT, then a chunk of another kind of FOREIGN_BYTES, then DATA)
//       last (DATA first, FRMT as the very last chunk)
//       tiny (the 48-byte example; the sizes are ignored)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "marker_free_noise.hpp"
#include "sample_builder.hpp"

namespace {

using namespace orvatel::testing;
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
    Fail("unknown fixture kind '" + std::string(kind) + "' (std, far, last or tiny)");
  }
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
  if (argc < 4 || argc > 6) Fail("usage: orvatel_bench_fixture KIND SAMPLE_FILE RAW_FILE [SAMPLE_BYTES [FOREIGN_BYTES]]");
  Sink sample(argv[2]);
  Sink raw(argv[3]);
  WriteFixture(argv[1], sample, raw, SizeArgument(argc, argv, 4), SizeArgument(argc, argv, 5));
  sample.Close();
  raw.Close();
  return 0;
}
