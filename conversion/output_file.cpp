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

// A WAVE file is written, patched and read back at offsets: a device, a FIFO or
// a socket takes none of that, and writing to it can wait forever or act on
// whatever it is attached to. It is refused before a byte goes to it.
[[noreturn]] void RefuseNotAFile(const std::string& name, std::string_view kind) {
  throw IoError(CodeForSystemError(NotAFileError(), SystemCall::Other), io_action::kCreating, name,
                "it is " + std::string(kind) + ", not a file");
}

}  // namespace

// The file is emptied only once it is known not to be the sample file. Where the
// platform has share modes, asking for write access to the sample file under any
// name already fails with the system's sharing violation; elsewhere the two open
// handles tell, whatever names or mounts reached them (same_file.hpp). Both
// are asked after the opening, so that no name can be swapped for another file
// between the question and the answer.
OutputFile OutputFile::Create(const FileName& file_name, const SampleFile& sample) {
  const std::string name = DisplayName(file_name);
  if (const auto kind = file_io::DeviceKind(file_name)) RefuseNotAFile(name, *kind);
  FileHandle handle;
  if (const int error = file_io::OpenForWriting(file_name, handle)) {
    ThrowOpenFailure(error, io_action::kCreating, file_name, OpenPurpose::Creating);
  }
  file_io::FileFacts facts;
  if (const int error = file_io::Inspect(handle.get(), facts)) {
    ThrowSystemError(error, SystemCall::Other, io_action::kCreating, name);
  }
  // A name can change between the question and the opening.
  if (!facts.regular) RefuseNotAFile(name, "a device");
  if (IsSameFile(facts, sample.Facts())) {
    throw IoError(io_code::kSharingViolation, io_action::kCreating, name, "it is the sample file itself");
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
