#include "wave_file.hpp"

#include <string>
#include <string_view>

#include "io_error.hpp"
#include "same_file.hpp"
#include "sample_file.hpp"
#include "system_error.hpp"

namespace orvatel {
namespace {

std::string_view KindWords(FileKind kind) {
  switch (kind) {
    case FileKind::Regular: return "a file";
    case FileKind::Folder: return "a folder";
    case FileKind::Fifo: return "a FIFO";
    case FileKind::Socket: return "a socket";
    case FileKind::CharacterDevice: return "a character device";
    case FileKind::BlockDevice: return "a block device";
    case FileKind::Device: return "a device";
    case FileKind::LinkToNothing: return "a link to nothing";
    case FileKind::Other: break;
  }
  return "a special file";
}

// A WAVE file is written, patched and read back at offsets: a device, a FIFO or
// a socket takes none of that, and writing to it can wait forever or act on
// whatever it is attached to. It is refused before a byte goes to it. A link
// to nothing is refused as cp refuses it: a file made through it would land
// wherever the link points, which whoever planted it chose.
[[noreturn]] void RefuseNotAFile(const std::string& name, FileKind kind) {
  if (kind == FileKind::LinkToNothing) {
    throw IoError(IoCode::AccessDenied, IoAction::Creating, name,
                  "it is a link to a file that does not exist, and no file is made through one");
  }
  throw IoError(CodeForSystemError(NotAFileError(), SystemCall::Other), IoAction::Creating, name,
                "it is " + std::string(KindWords(kind)) + ", not a file");
}

// A file that would pass the process's file-size limit, or not fit in its file
// system, is known before the output is touched; writing it would only leave an
// existing output cut short. Where the system does not tell, the writes do.
void RefuseIfNoRoom(const std::string& name, const Room& room, std::uint64_t size) {
  if (room.file_size_limit && size > *room.file_size_limit) {
    throw IoError(IoCode::DiskFull, IoAction::Creating, name,
                  "the WAVE file would be " + CountOfBytes(size) + "; the file-size limit is " +
                      CountOfBytes(*room.file_size_limit));
  }
  const std::uint64_t unit = room.allocation_unit;
  const std::uint64_t taken = (size + unit - 1) / unit * unit;
  if (room.free_bytes && taken > *room.free_bytes) {
    throw IoError(IoCode::DiskFull, IoAction::Creating, name,
                  "the WAVE file needs " + CountOfBytes(taken) + "; its file system has " +
                      CountOfBytes(*room.free_bytes) + " free");
  }
}

// Another file the process holds that must not become the WAVE file: its
// standard output or error, where the lines of the run would land in the sound.
void RefuseStandardStream(FileSystem& files, const std::string& name, const FileFacts& output) {
  struct Stream {
    StandardStream stream;
    const char* words;
  };
  for (const Stream s : {Stream{StandardStream::Output, "it is the program's standard output"},
                         Stream{StandardStream::Error, "it is the program's standard error"}}) {
    FileFacts facts;
    if (!files.InspectStandardStream(s.stream, facts) && facts.regular() && IsSameFile(output, facts)) {
      throw IoError(IoCode::SharingViolation, IoAction::Creating, name, s.words);
    }
  }
}

}  // namespace

// The file is emptied only once it is known not to be the sample file, nor a
// file another program is using. Where the platform has share modes, asking for
// write access to the sample file under any name already fails with the
// system's sharing violation; elsewhere the two open handles tell, whatever
// names or mounts reached them (same_file.hpp). Both are asked after the
// opening, so that no name can be swapped for another file between the question
// and the answer.
WaveFile WaveFile::Create(FileSystem& files, const FileName& file_name, const SampleFile& sample,
                          std::uint64_t size) {
  const std::string name = DisplayName(file_name);
  if (const auto kind = files.DeviceKind(file_name)) RefuseNotAFile(name, *kind);
  RefuseIfNoRoom(name, files.RoomFor(file_name), size);
  std::unique_ptr<File> file = Opened(files, file_name, OpenPurpose::Creating);
  const FileFacts facts = FactsOf(*file, IoAction::Creating, name);
  if (!facts.regular()) RefuseNotAFile(name, facts.kind);
  if (IsSameFile(facts, sample.Facts())) {
    throw IoError(IoCode::SharingViolation, IoAction::Creating, name, "it is the sample file itself");
  }
  RefuseStandardStream(files, name, facts);
  if (!file->Claim(ClaimFor::Writing)) {
    throw IoError(IoCode::SharingViolation, IoAction::Creating, name, "another program is using it");
  }
  // An empty file is left alone: emptying it changes nothing, but on ext4 it marks
  // the file as replaced, and closing it then forces the whole output to disk.
  if (facts.size != 0) {
    if (const ErrorNumber error = file->Empty()) ThrowSystemError(error, SystemCall::Other, IoAction::Creating, name);
  }
  return WaveFile(name, std::move(file));
}

void WaveFile::WriteAll(std::uint64_t offset, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t put = 0;
    if (const ErrorNumber error = file().WriteAt(offset + done, bytes.subspan(done), put)) {
      ThrowSystemError(error, SystemCall::Writing, IoAction::Writing, name());
    }
    if (put == 0) throw IoError(IoCode::DiskFull, IoAction::Writing, name(), "the device stored no more bytes");
    done += put;
  }
}

}  // namespace orvatel
