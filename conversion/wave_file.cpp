#include "output_file.hpp"

#include <string>
#include <string_view>

#include "file_io.hpp"
#include "io_error.hpp"
#include "same_file.hpp"
#include "sample_file.hpp"
#include "system_error.hpp"

namespace orvatel {
namespace {

std::string_view KindWords(file_io::FileKind kind) {
  switch (kind) {
    case file_io::FileKind::Regular: return "a file";
    case file_io::FileKind::Folder: return "a folder";
    case file_io::FileKind::Fifo: return "a FIFO";
    case file_io::FileKind::Socket: return "a socket";
    case file_io::FileKind::CharacterDevice: return "a character device";
    case file_io::FileKind::BlockDevice: return "a block device";
    case file_io::FileKind::Device: return "a device";
    case file_io::FileKind::LinkToNothing: return "a link to nothing";
    case file_io::FileKind::Other: break;
  }
  return "a special file";
}

// A WAVE file is written, patched and read back at offsets: a device, a FIFO or
// a socket takes none of that, and writing to it can wait forever or act on
// whatever it is attached to. It is refused before a byte goes to it. A link
// to nothing is refused as cp refuses it: a file made through it would land
// wherever the link points, which whoever planted it chose.
[[noreturn]] void RefuseNotAFile(const std::string& name, file_io::FileKind kind) {
  if (kind == file_io::FileKind::LinkToNothing) {
    throw IoError(io_code::kAccessDenied, io_action::kCreating, name,
                  "it is a link to a file that does not exist, and no file is made through one");
  }
  throw IoError(CodeForSystemError(NotAFileError(), SystemCall::Other), io_action::kCreating, name,
                "it is " + std::string(KindWords(kind)) + ", not a file");
}

// A file that would pass the process's file-size limit, or not fit in its file
// system, is known before the output is touched; writing it would only leave an
// existing output cut short. Where the system does not tell, the writes do.
void RefuseIfNoRoom(const std::string& name, const file_io::Room& room, std::uint64_t size) {
  if (room.file_size_limit && size > *room.file_size_limit) {
    throw IoError(io_code::kDiskFull, io_action::kCreating, name,
                  "the WAVE file would be " + CountOfBytes(size) + "; the file-size limit is " +
                      CountOfBytes(*room.file_size_limit));
  }
  const std::uint64_t unit = room.allocation_unit;
  const std::uint64_t taken = (size + unit - 1) / unit * unit;
  if (room.free_bytes && taken > *room.free_bytes) {
    throw IoError(io_code::kDiskFull, io_action::kCreating, name,
                  "the WAVE file needs " + CountOfBytes(taken) + "; its file system has " +
                      CountOfBytes(*room.free_bytes) + " free");
  }
}

// Another file the process holds that must not become the WAVE file: its
// standard output or error, where the lines of the run would land in the sound.
void RefuseStandardStream(const std::string& name, const file_io::FileFacts& output) {
  struct Stream {
    file_io::StandardStream stream;
    const char* words;
  };
  for (const Stream s : {Stream{file_io::StandardStream::Output, "it is the program's standard output"},
                         Stream{file_io::StandardStream::Error, "it is the program's standard error"}}) {
    file_io::FileFacts facts;
    if (file_io::InspectStandardStream(s.stream, facts) == 0 && facts.regular() && IsSameFile(output, facts)) {
      throw IoError(io_code::kSharingViolation, io_action::kCreating, name, s.words);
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
OutputFile OutputFile::Create(const FileName& file_name, const SampleFile& sample, std::uint64_t size) {
  const std::string name = DisplayName(file_name);
  if (const auto kind = file_io::DeviceKind(file_name)) RefuseNotAFile(name, *kind);
  RefuseIfNoRoom(name, file_io::RoomFor(file_name), size);
  FileHandle handle;
  if (const int error = file_io::OpenForWriting(file_name, handle)) {
    ThrowOpenFailure(error, io_action::kCreating, file_name, OpenPurpose::Creating);
  }
  file_io::FileFacts facts;
  if (const int error = file_io::Inspect(handle.get(), facts)) {
    ThrowSystemError(error, SystemCall::Other, io_action::kCreating, name);
  }
  if (!facts.regular()) RefuseNotAFile(name, facts.kind);
  if (IsSameFile(facts, sample.Facts())) {
    throw IoError(io_code::kSharingViolation, io_action::kCreating, name, "it is the sample file itself");
  }
  RefuseStandardStream(name, facts);
  if (!file_io::Claim(handle.get(), file_io::ClaimFor::Writing)) {
    throw IoError(io_code::kSharingViolation, io_action::kCreating, name, "another program is using it");
  }
  // An empty file is left alone: emptying it changes nothing, but on ext4 it marks
  // the file as replaced, and closing it then forces the whole output to disk.
  if (facts.size != 0) {
    if (const int error = file_io::Empty(handle.get())) {
      ThrowSystemError(error, SystemCall::Other, io_action::kCreating, name);
    }
  }
  return OutputFile(OpenFile(name, std::move(handle)));
}

void OutputFile::ReadExactly(std::uint64_t offset, std::span<std::byte> out) const {
  if (file_.ReadSome(offset, out) < out.size()) {
    throw IoError(io_code::kReadBeyondEnd, io_action::kReading, name(), "the file holds " + CountOfBytes(Size()));
  }
}

}  // namespace orvatel
