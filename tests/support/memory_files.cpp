/*
 * Implements a file system whose files live in memory and whose calls can be made to fail. Names
 * map to shared MemoryFile objects, and opening one gives a MemoryOpenFile that holds the file and
 * a reference to the system, which must therefore outlive it. The calls listed in FileCall ask
 * Count for a fault, and Count also runs the test's hook. Reading, writing and copying treat a
 * file as real bytes followed by zeros that are merely counted.
 */
#include "memory_files.hpp"

#include <algorithm>
#include <stdexcept>

#include "lined_up.hpp"

namespace orvatel::test_support {
namespace {

// Makes the first end bytes of file real bytes (they may lie in its zeros).
void Materialize(MemoryFile& file, std::uint64_t end) {
  // With 10 real bytes and 90 zeros, an end of 30 gives 30 real bytes and 70 zeros, while an end
  // of 120 gives 120 real bytes and no zeros. The size is taken before the resize because size()
  // depends on bytes.
  if (end <= file.bytes.size()) return;
  const std::uint64_t size = file.size();
  file.bytes.resize(static_cast<std::size_t>(end));
  file.zeros_after = size > end ? size - end : 0;
}

bool AllZeros(std::span<const std::byte> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::byte b) { return b == std::byte{0}; });
}

// Writes in at offset: zeros past the real bytes only lengthen the zeros.
void Store(MemoryFile& file, std::uint64_t offset, std::span<const std::byte> in) {
  // Writing 5 zeros at offset 20 of a file with 10 real bytes and no zeros makes its size 25, so
  // zeros_after becomes 15. A file that already reaches further keeps its size.
  if (offset >= file.bytes.size() && AllZeros(in)) {
    file.zeros_after = std::max(file.size(), offset + in.size()) - file.bytes.size();
    return;
  }
  Materialize(file, offset + in.size());
  std::copy(in.begin(), in.end(), file.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Reads up to out.size() bytes at offset.
std::size_t Load(const MemoryFile& file, std::uint64_t offset, std::span<std::byte> out) {
  // Also keeps the subtraction below from wrapping.
  if (offset >= file.size()) return 0;
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), file.size() - offset));
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t at = offset + i;
    out[i] = at < file.bytes.size() ? file.bytes[static_cast<std::size_t>(at)] : std::byte{0};
  }
  return count;
}

FileFacts FactsOf(const MemoryFile& file) {
  return FileFacts{.kind = file.kind,
                   .size = file.size(),
                   .identity = file.identity,
                   .modified = file.modified,
                   .layered = file.layered};
}

}  // namespace

Bytes MemoryFile::Contents() const {
  Bytes all = bytes;
  all.resize(static_cast<std::size_t>(size()));
  return all;
}

// An open file of a MemoryFileSystem. Its claims end when it closes.
class MemoryOpenFile final : public File {
 public:
  MemoryOpenFile(MemoryFileSystem& files, FileName name, std::shared_ptr<MemoryFile> file, bool writable)
      : files_(files), name_(std::move(name)), file_(std::move(file)), writable_(writable) {}
  ~MemoryOpenFile() override { Release(); }

  MemoryFile& data() const { return *file_; }

  ErrorNumber Inspect(FileFacts& facts) noexcept override {
    if (const ErrorNumber error = files_.Count(FileCall::Inspect, name_)) return error;
    facts = FactsOf(*file_);
    return {};
  }

  ErrorNumber ReadAt(std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept override {
    got = 0;
    if (const ErrorNumber error = files_.Count(FileCall::ReadAt, name_, offset)) return error;
    // Judged by the length asked for, before most_per_call shortens the read.
    files_.CountLineUp(offset, out.data(), out.size());
    got = Load(*file_, offset, out.first(std::min(out.size(), files_.most_per_call)));
    return {};
  }

  ErrorNumber WriteAt(std::uint64_t offset, std::span<const std::byte> in, std::size_t& put) noexcept override {
    put = 0;
    if (const ErrorNumber error = files_.Count(FileCall::WriteAt, name_, offset)) return error;
    if (!writable_) return causes::AccessDenied().number;
    files_.CountLineUp(offset, in.data(), in.size());
    // A full device shows as success with nothing put, not as an error. With a capacity of 100,
    // writing 20 bytes at 90 puts 10, and the next write at 100 puts none.
    if (offset >= files_.capacity) return {};
    put = static_cast<std::size_t>(std::min<std::uint64_t>({in.size(), files_.most_per_call, files_.capacity - offset}));
    Store(*file_, offset, in.first(put));
    file_->modified = files_.NextTime();
    return {};
  }

  ErrorNumber Empty() noexcept override {
    if (const ErrorNumber error = files_.Count(FileCall::Empty, name_)) return error;
    file_->bytes.clear();
    file_->zeros_after = 0;
    file_->modified = files_.NextTime();
    return {};
  }

  bool Claim(ClaimFor purpose) noexcept override {
    // Readers may share a file, but a writer needs it alone. The claims are kept in the
    // MemoryFile, so they also hold between two names linked to it, and a handle's own reading
    // claim bars it from writing.
    if (purpose == ClaimFor::Reading ? file_->written : file_->written || file_->readers > 0) return false;
    (purpose == ClaimFor::Reading ? reading_ : writing_) = true;
    if (reading_) ++file_->readers;
    if (writing_) file_->written = true;
    return true;
  }

  ErrorNumber CopyInsideTo(File& to, const CopyPlan& plan, const CopiedSoFar& copied_so_far,
                           std::uint64_t& copied) override;

  ErrorNumber Close() noexcept override {
    // A second Close does nothing and is not counted. The claims are released before Count is
    // asked, so a Close that is made to fail still gives them up.
    if (closed_) return {};
    closed_ = true;
    Release();
    return files_.Count(FileCall::Close, name_);
  }

 private:
  void Release() noexcept {
    if (reading_) --file_->readers;
    if (writing_) file_->written = false;
    // Cleared so that the destructor, which runs Release again after Close, does not give up a
    // claim twice.
    reading_ = writing_ = false;
  }

  MemoryFileSystem& files_;
  FileName name_;
  // Held by pointer, not looked up by name: if Add later puts another file under the name, this
  // handle stays with the old one.
  std::shared_ptr<MemoryFile> file_;
  bool writable_;
  bool reading_ = false;
  bool writing_ = false;
  bool closed_ = false;
};

MemoryFile& MemoryFileSystem::Add(const FileName& name, Bytes bytes) {
  auto file = std::make_shared<MemoryFile>();
  file->bytes = std::move(bytes);
  file->identity = NewIdentity();
  file->modified = NextTime();
  files_[name] = file;
  return *file;
}

MemoryFile& MemoryFileSystem::AddKind(const FileName& name, FileKind kind) {
  MemoryFile& file = Add(name);
  file.kind = kind;
  return file;
}

// A count of 1 without once matches from the first call on, which leaves the choice to the offset.
// Count compares it with the offset at which a call starts.
void MemoryFileSystem::FailFrom(FileCall call, const FileName& name, std::uint64_t offset, ErrorNumber error) {
  faults_.push_back({call, error, 1, name, false, offset});
}

// Copies the pointer, so both names see the same bytes, facts and claims. The name must exist, or
// at() throws.
void MemoryFileSystem::Link(const FileName& name, const FileName& other_name) { files_[other_name] = files_.at(name); }

MemoryFile& MemoryFileSystem::operator[](const FileName& name) const { return *files_.at(name); }

void MemoryFileSystem::Fail(FileCall call, ErrorNumber error, int count, std::optional<FileName> name, bool once) {
  faults_.push_back({call, error, count, std::move(name), once});
}

int MemoryFileSystem::Calls(FileCall call) const {
  const auto found = calls_.find(call);
  return found == calls_.end() ? 0 : found->second;
}

void MemoryFileSystem::CountLineUp(std::uint64_t offset, const std::byte* bytes, std::size_t count) {
  const bool lined_up = (offset - reinterpret_cast<std::uintptr_t>(bytes)) % kCacheLine == 0;
  if (count > kCacheLine && !lined_up) ++transfers_not_lined_up;
}

ErrorNumber MemoryFileSystem::Count(FileCall call, const FileName& name, std::uint64_t offset) {
  // Both numbers are kept in locals, so calls that the hook makes itself do not change which
  // number this call has.
  const int all = ++calls_[call];
  const int of_name = ++calls_by_name_[{call, name}];
  if (before_call) before_call(call, name);
  // Runs after the hook, so a fault that the hook adds can already hit this call. Where several
  // match, the one added first gives the error.
  for (const Fault& fault : faults_) {
    if (fault.call != call || (fault.name && *fault.name != name)) continue;
    // For a fault on the second write of b, the writes a, b, b fail at the third: it is the third
    // of its kind but the second for that name.
    const int count = fault.name ? of_name : all;
    if (offset < fault.from_offset) continue;
    if (fault.once ? count == fault.count : count >= fault.count) return fault.error;
  }
  return {};
}

std::optional<FileKind> MemoryFileSystem::DeviceKind(const FileName& name) noexcept {
  if (device_names.count(name) != 0) return FileKind::Device;
  return std::nullopt;
}

ErrorNumber MemoryFileSystem::OpenForReading(const FileName& name, std::unique_ptr<File>& file) noexcept {
  if (const ErrorNumber error = Count(FileCall::OpenForReading, name)) return error;
  const auto found = files_.find(name);
  if (found == files_.end()) return causes::NotFound().number;
  if (found->second->kind == FileKind::Folder) return causes::AccessDenied().number;
  file = std::make_unique<MemoryOpenFile>(*this, name, found->second, false);
  return {};
}

ErrorNumber MemoryFileSystem::OpenForWriting(const FileName& name, std::unique_ptr<File>& file) noexcept {
  if (const ErrorNumber error = Count(FileCall::OpenForWriting, name)) return error;
  // A missing file is created, while an existing one keeps its bytes until Empty or a write
  // changes them.
  if (!Exists(name)) Add(name);
  const std::shared_ptr<MemoryFile>& found = files_.at(name);
  if (found->kind == FileKind::Folder) return causes::AccessDenied().number;
  file = std::make_unique<MemoryOpenFile>(*this, name, found, true);
  return {};
}

Room MemoryFileSystem::RoomFor(const FileName& /*name*/) noexcept { return room; }

ErrorNumber MemoryFileSystem::InspectStandardStream(StandardStream stream, FileFacts& facts) noexcept {
  const std::optional<FileName>& name = stream == StandardStream::Output ? standard_output : standard_error;
  facts = FileFacts{};
  if (!name) return {};
  // A name set for a stream must exist: at() would otherwise throw out of a noexcept function,
  // which ends the program.
  facts = FactsOf((*this)[*name]);
  return {};
}

ErrorNumber MemoryOpenFile::CopyInsideTo(File& to, const CopyPlan& plan, const CopiedSoFar& copied_so_far,
                                          std::uint64_t& copied) {
  copied = 0;
  if (const ErrorNumber error = files_.Count(FileCall::CopyInsideTo, name_)) return error;
  if (!files_.copy_inside) return causes::NotImplemented().number;
  const MemoryFile& sample = *file_;
  // The target must be a MemoryOpenFile too; for another kind of File the cast throws.
  MemoryFile& wave = dynamic_cast<MemoryOpenFile&>(to).data();
  const std::uint64_t there = sample.size() > plan.from ? sample.size() - plan.from : 0;
  copied = std::min({plan.limit, there, files_.copy_inside_most});
  // The real bytes one by one, then the zeros after them at once.
  const std::uint64_t real = sample.bytes.size() > plan.from ? std::min(copied, sample.bytes.size() - plan.from) : 0;
  Store(wave, plan.to, std::span(sample.bytes).subspan(static_cast<std::size_t>(plan.from), static_cast<std::size_t>(real)));
  // Zeros must overwrite the real bytes already in their way; past those, the count of zeros
  // grows. Take 10 real bytes and 90 zeros, copied from 4 with a limit of 50 to the end of a
  // 44-byte file: 6 real bytes and 44 zeros move, and the file ends at 94 bytes.
  if (copied > real) {
    const std::uint64_t start = plan.to + real;
    const std::uint64_t end = plan.to + copied;
    if (start < wave.bytes.size()) {
      std::fill(wave.bytes.begin() + static_cast<std::ptrdiff_t>(start),
                wave.bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(end, wave.bytes.size())),
                std::byte{0});
    }
    if (end > wave.size()) wave.zeros_after += end - wave.size();
  }
  wave.modified = files_.NextTime();
  if (copied > 0) copied_so_far(copied);
  // The error can come with copied above 0, which is how a copy that stops part way looks to the
  // caller.
  return files_.copy_inside_error.value_or(ErrorNumber());
}

}  // namespace orvatel::test_support
