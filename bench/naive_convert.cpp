// The straightforward converter, kept only to show what it costs: every marker
// search seeks and reads four single bytes at each position from offset 0, and
// the sample bytes move through a 2048-byte buffer. It writes the same WAVE file
// as orvatel; on any failure it names it and exits with 217.
//
//   orvatel_naive SAMPLE_FILE WAVE_FILE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Ends the program on the spot with status 217. The reason printed comes from errno, so a caller
// whose failure may leave errno unset has to clear it first, as ReadByte does.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "orvatel_naive: %s: %s\n", what, errno != 0 ? std::strerror(errno) : "short read");
  std::exit(217);
}

void SeekTo(int fd, std::uint64_t offset) {
  if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) Fail("seek");
}

// At the end of the file read returns 0 and leaves errno alone. Clearing it beforehand makes Fail
// report a short read there instead of some earlier error.
unsigned char ReadByte(int fd) {
  unsigned char byte = 0;
  errno = 0;
  if (::read(fd, &byte, 1) != 1) Fail("read");
  return byte;
}

void WriteByte(int fd, unsigned char byte) {
  if (::write(fd, &byte, 1) != 1) Fail("write");
}

std::array<unsigned char, 4> ReadFourAt(int fd, std::uint64_t offset) {
  SeekTo(fd, offset);
  std::array<unsigned char, 4> bytes{};
  for (unsigned char& byte : bytes) byte = ReadByte(fd);
  return bytes;
}

// Has no bound of its own: without a marker, the read past the end of the file ends the program
// through ReadByte. Each position costs one seek and four reads, so a marker at offset 12 takes 13
// rounds, or 65 system calls.
std::uint64_t FindMarker(int fd, const char* marker) {
  for (std::uint64_t at = 0;; ++at) {
    const auto window = ReadFourAt(fd, at);
    if (std::memcmp(window.data(), marker, window.size()) == 0) return at;
  }
}

int OpenOutput(const char* name, int flags) {
  const int fd = ::open(name, flags, 0666);
  if (fd < 0) Fail("open output");
  return fd;
}

void CloseFile(int fd) {
  if (::close(fd) != 0) Fail("close");
}

void WriteLittleEndian32(int fd, std::uint64_t offset, std::uint32_t value) {
  SeekTo(fd, offset);
  for (int shift = 0; shift < 32; shift += 8) WriteByte(fd, static_cast<unsigned char>(value >> shift));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orvatel_naive SAMPLE_FILE WAVE_FILE\n");
    return 2;
  }
  const int sample = ::open(argv[1], O_RDONLY);
  if (sample < 0) Fail("open sample file");
  const auto signature = ReadFourAt(sample, 8);
  if (std::memcmp(signature.data(), "SAMP", 4) != 0) Fail("not a sample file");
  const std::uint64_t format_marker = FindMarker(sample, "FRMT");
  SeekTo(sample, format_marker + 8);
  if (ReadByte(sample) != 1) Fail("not PCM");

  // The 44 header bytes with lengths and format still zero; the count passed to write leaves out
  // the literal's closing null.
  static constexpr char kTemplate[] = "RIFF\0\0\0\0WAVEfmt \0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0data\0\0\0\0";
  int output = OpenOutput(argv[2], O_WRONLY | O_CREAT | O_TRUNC);
  if (::write(output, kTemplate, 44) != 44) Fail("write");
  CloseFile(output);

  // Opened without O_TRUNC this time, so the header just written stays and is patched in place.
  output = OpenOutput(argv[2], O_RDWR);
  SeekTo(output, 16);
  WriteByte(output, 16);
  // The PCM check has already consumed the first format byte, so the sample file goes back to it
  // before all 16 are copied.
  SeekTo(sample, format_marker + 8);
  SeekTo(output, 20);
  for (int i = 0; i < 16; ++i) WriteByte(output, ReadByte(sample));

  const std::uint64_t data_marker = FindMarker(sample, "DATA");
  const auto length = ReadFourAt(sample, data_marker + 4);
  SeekTo(sample, data_marker + 8);
  SeekTo(output, 44);
  std::array<unsigned char, 2048> block{};
  for (;;) {
    const ssize_t got = ::read(sample, block.data(), block.size());
    if (got < 0) Fail("read");
    if (got == 0) break;
    if (::write(output, block.data(), static_cast<std::size_t>(got)) != got) Fail("write");
  }
  // The RIFF length leaves out its own first 8 bytes: 4 sample bytes make a 48-byte file and a
  // length of 40.
  struct stat info {};
  if (::fstat(output, &info) != 0) Fail("stat");
  WriteLittleEndian32(output, 4, static_cast<std::uint32_t>(info.st_size - 8));
  SeekTo(output, 40);
  // Big-endian in the sample file, little-endian in the WAVE file, hence last byte first: 00 00 01
  // 00 becomes 00 01 00 00.
  for (int i = 3; i >= 0; --i) WriteByte(output, length[static_cast<std::size_t>(i)]);
  CloseFile(output);
  CloseFile(sample);
  return 0;
}
