/*
 * Turns the error numbers of single File calls into thrown I/O errors that carry the file's name,
 * and joins short reads into full ones. ReadExactly builds on ReadSome and asks for the size only
 * once a read has fallen short. Opened and FactsOf are static, so they can serve before an
 * OpenFile exists.
 */
#include "open_file.hpp"

#include "io_error.hpp"

namespace orvatel {

FileFacts OpenFile::FactsOf(File& file, IoAction action, const std::string& name) {
  FileFacts facts;
  if (const ErrorNumber error = file.Inspect(facts)) ThrowSystemError(error, SystemCall::Other, action, name);
  return facts;
}

FileFacts OpenFile::Facts() const { return FactsOf(*file_, IoAction::Reading, name_); }

std::size_t OpenFile::ReadSome(std::uint64_t offset, std::span<std::byte> out) const {
  std::size_t total = 0;
  while (total < out.size()) {
    std::size_t got = 0;
    if (const ErrorNumber error = file_->ReadAt(offset + total, out.subspan(total), got)) {
      ThrowSystemError(error, SystemCall::Reading, IoAction::Reading, name_);
    }
    // Only 0 bytes means the end; a short read just goes on: 60 of 100 got, the next call asks for
    // 40 at offset + 60.
    if (got == 0) break;
    total += got;
  }
  return total;
}

void OpenFile::ReadExactly(std::uint64_t offset, std::span<std::byte> out) const {
  if (ReadSome(offset, out) < out.size()) {
    // An empty out never gets here (0 < 0 is false), so the - 1 cannot wrap; 8 bytes at 40 read as
    // "40 to 47".
    throw IoError(IoCode::ReadBeyondEnd, IoAction::Reading, name_,
                  "the file holds " + CountOfBytes(Size()) + "; bytes " + std::to_string(offset) + " to " +
                      std::to_string(offset + out.size() - 1) + " were asked for");
  }
}

void OpenFile::Close() {
  if (const ErrorNumber error = file_->Close()) ThrowSystemError(error, SystemCall::Other, IoAction::Closing, name_);
}

std::unique_ptr<File> OpenFile::Opened(FileSystem& files, const FileName& name, OpenPurpose purpose,
                                       const char* source, unsigned line) {
  std::unique_ptr<File> file;
  const ErrorNumber error =
      purpose == OpenPurpose::Reading ? files.OpenForReading(name, file) : files.OpenForWriting(name, file);
  if (error) {
    throw IoError(CodeForFailedOpen(error, name, purpose),
                  purpose == OpenPurpose::Reading ? IoAction::Opening : IoAction::Creating, DisplayName(name),
                  DescribeSystemError(error), source, line);
  }
  return file;
}

}  // namespace orvatel
