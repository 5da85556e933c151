#pragma once

#include <utility>

#include "file_system.hpp"
#include "native_handle.hpp"

// The files of the operating system: posix/ (Linux) or windows/, as CMake
// chooses; the page has its own (web/core/page_files.hpp).
namespace orvatel {

// An open file of the system, which it owns.
class SystemFile final : public File {
 public:
  explicit SystemFile(NativeHandle handle) noexcept : handle_(handle) {}
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;
  ~SystemFile() override { Close(); }

  NativeHandle handle() const noexcept { return handle_; }
  bool is_open() const noexcept { return handle_ != kNoHandle; }

  ErrorNumber Inspect(FileFacts& facts) noexcept override;
  ErrorNumber ReadAt(std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept override;
  ErrorNumber WriteAt(std::uint64_t offset, std::span<const std::byte> bytes, std::size_t& put) noexcept override;
  ErrorNumber Empty() noexcept override;
  bool Claim(ClaimFor purpose) noexcept override;
  // Inside the kernel where the platform can (copy_file_range), else not at all.
  ErrorNumber CopyInsideTo(File& to, const CopyPlan& plan, const CopiedSoFar& copied_so_far,
                           std::uint64_t& copied) override;
  // Releases the handle, even when it reports a failure.
  ErrorNumber Close() noexcept override;

 private:
  NativeHandle handle_;
};

class SystemFileSystem final : public FileSystem {
 public:
  std::optional<FileKind> DeviceKind(const FileName& name) noexcept override;
  ErrorNumber OpenForReading(const FileName& name, std::unique_ptr<File>& file) noexcept override;
  ErrorNumber OpenForWriting(const FileName& name, std::unique_ptr<File>& file) noexcept override;
  Room RoomFor(const FileName& name) noexcept override;
  ErrorNumber InspectStandardStream(StandardStream stream, FileFacts& facts) noexcept override;
};

}  // namespace orvatel
