#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "file_system.hpp"
#include "sample_builder.hpp"

// Files in memory, for running the conversion in the test's own process over
// files the test controls: any call can fail with any error number from any
// count on, reads and writes can move fewer bytes than asked, a file can change
// between calls, and its identity, time and kind are whatever the test says.
namespace orvatel::test_support {

// The calls of a FileSystem and its files, by name.
enum class FileCall { OpenForReading, OpenForWriting, Inspect, ReadAt, WriteAt, Empty, Close, CopyInsideTo };

// One file: its bytes, then zeros_after zero bytes that take no memory (as a
// sparse file's hole: a file of gigabytes costs nothing while its tail stays
// zeros), and what it says of itself. Names that share one are links to one file.
struct MemoryFile {
  Bytes bytes;
  std::uint64_t zeros_after = 0;
  FileKind kind = FileKind::Regular;
  FileIdentity identity;
  FileTime modified;
  bool layered = false;
  int readers = 0;      // claims held for reading
  bool written = false;  // a claim held for writing

  std::uint64_t size() const noexcept { return bytes.size() + zeros_after; }
  // All its bytes; for a file whose zeros are few enough to hold.
  Bytes Contents() const;
};

class MemoryFileSystem final : public FileSystem {
 public:
  // A regular file of these bytes under name, or another kind of thing.
  MemoryFile& Add(const FileName& name, Bytes bytes = {});
  MemoryFile& AddKind(const FileName& name, FileKind kind);
  // Another name for the file that name holds.
  void Link(const FileName& name, const FileName& other_name);
  bool Exists(const FileName& name) const { return files_.count(name) != 0; }
  // The file under name; it must exist.
  MemoryFile& operator[](const FileName& name) const;

  // From the count-th call of that kind on (1 is the first), or only at that
  // one when once, the call fails with error; where name is given, only its
  // calls count. Opening, reading and writing count per call, not per byte.
  void Fail(FileCall call, ErrorNumber error, int count = 1, std::optional<FileName> name = std::nullopt,
            bool once = false);
  // Every read or write of name that reaches offset or beyond fails with error.
  void FailFrom(FileCall call, const FileName& name, std::uint64_t offset, ErrorNumber error);
  // Reads and writes move at most this many bytes per call.
  std::size_t most_per_call = SIZE_MAX;
  // Reads and writes of more than a cache line whose bytes lay at another
  // distance into one than their offset in the file (lined_up.hpp).
  int transfers_not_lined_up = 0;
  // Writes store nothing past this offset of any file, as a device that is full.
  std::uint64_t capacity = UINT64_MAX;
  // Runs before every call of the file system and of its files, with the call
  // and the name of its file, to change files between calls.
  std::function<void(FileCall, const FileName&)> before_call;
  // Whether the copy inside the system takes place; when it does, it moves up
  // to copy_inside_most bytes, then stops with copy_inside_error if there is one.
  bool copy_inside = false;
  std::uint64_t copy_inside_most = UINT64_MAX;
  std::optional<ErrorNumber> copy_inside_error;
  // What the system tells of the room, names kept for devices, and the files
  // behind the standard streams (none when unset).
  Room room;
  std::set<FileName> device_names;
  std::optional<FileName> standard_output;
  std::optional<FileName> standard_error;

  // How many calls of that kind were made.
  int Calls(FileCall call) const;

  std::optional<FileKind> DeviceKind(const FileName& name) noexcept override;
  ErrorNumber OpenForReading(const FileName& name, std::unique_ptr<File>& file) noexcept override;
  ErrorNumber OpenForWriting(const FileName& name, std::unique_ptr<File>& file) noexcept override;
  Room RoomFor(const FileName& name) noexcept override;
  ErrorNumber InspectStandardStream(StandardStream stream, FileFacts& facts) noexcept override;

  // The call's fault, if any, after counting it and running before_call; for
  // the files too, with the offset a read or write starts at.
  ErrorNumber Count(FileCall call, const FileName& name, std::uint64_t offset = 0);
  // Counts a read or write in transfers_not_lined_up where it belongs there.
  void CountLineUp(std::uint64_t offset, const std::byte* bytes, std::size_t count);
  // Numbers a new file and marks a change of one.
  FileIdentity NewIdentity() { return {1, ++files_made_}; }
  FileTime NextTime() { return {1'700'000'000, ++changes_}; }

 private:
  struct Fault {
    FileCall call;
    ErrorNumber error;
    int count;
    std::optional<FileName> name;
    bool once;
    std::uint64_t from_offset = 0;
  };

  std::map<FileName, std::shared_ptr<MemoryFile>> files_;
  std::vector<Fault> faults_;
  std::map<FileCall, int> calls_;
  std::map<std::pair<FileCall, FileName>, int> calls_by_name_;
  std::uint64_t files_made_ = 0;
  std::uint32_t changes_ = 0;

  friend class MemoryOpenFile;
};

// Causes the tests fail calls with, by the platform's own number for each
// (tests/support/posix/, windows/), with the code the program gives it.
struct Cause {
  ErrorNumber number;
  int code;
};
namespace causes {
Cause NotFound();
Cause AccessDenied();
Cause TooManyOpenFiles();
Cause DiskFull();
Cause ReadFault();   // on a read
Cause WriteFault();  // on a write
Cause NetworkDown();
Cause NotImplemented();
}  // namespace causes

}  // namespace orvatel::test_support
