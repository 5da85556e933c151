#include "page_files.hpp"

#include <cerrno>

namespace orvatel::web {
namespace {

using emscripten::val;

// What the worker's objects give for a call that failed (page_files.js).
constexpr double kUnreadable = -1;
constexpr double kNoRoom = -2;

// A count from the worker, or the error number of what went wrong. Counts
// travel as doubles: exact to 2^53, far beyond the size fields' 4 GiB.
ErrorNumber Counted(double result, std::size_t& count) noexcept {
  count = 0;
  if (result == kUnreadable) return ErrorNumber(EIO);
  if (result == kNoRoom) return ErrorNumber(ENOSPC);
  count = static_cast<std::size_t>(result);
  return {};
}

val HeapView(std::span<const std::byte> bytes) {
  return val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

// An open sample or WAVE file: the worker's object, which is never closed.
// Its identity tells the two apart (the WAVE file is never the sample file
// here); its time of change is the WAVE file's count of changes.
class PageFile final : public File {
 public:
  PageFile(val contents, bool wave) : contents_(std::move(contents)), wave_(wave) {}

  ErrorNumber Inspect(FileFacts& facts) noexcept override {
    facts = FileFacts{.kind = FileKind::Regular,
                      .size = static_cast<std::uint64_t>(contents_["size"].as<double>()),
                      .identity = FileIdentity{.volume = 1, .file = wave_ ? 2u : 1u},
                      .modified = FileTime{.seconds = wave_ ? static_cast<std::int64_t>(contents_["changes"].as<double>()) : 0}};
    return {};
  }

  ErrorNumber ReadAt(std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept override {
    return Counted(contents_.call<double>("read", HeapView(out), 0, static_cast<double>(out.size()),
                                          static_cast<double>(offset)),
                   got);
  }

  ErrorNumber WriteAt(std::uint64_t offset, std::span<const std::byte> bytes, std::size_t& put) noexcept override {
    if (!wave_) return ErrorNumber(EPERM);
    return Counted(contents_.call<double>("write", HeapView(bytes), 0, static_cast<double>(bytes.size()),
                                          static_cast<double>(offset)),
                   put);
  }

  ErrorNumber Empty() noexcept override {
    if (!wave_) return ErrorNumber(EPERM);
    contents_.call<void>("truncate", 0);
    return {};
  }

  bool Claim(ClaimFor /*purpose*/) noexcept override { return true; }

  // The WAVE file's sound becomes a slice of the sample's File (refer).
  ErrorNumber CopyInsideTo(File& to, const CopyPlan& plan, const CopiedSoFar& copied_so_far,
                           std::uint64_t& copied) override {
    copied = 0;
    const auto* wave = dynamic_cast<const PageFile*>(&to);
    if (wave == nullptr) return ErrorNumber(EXDEV);
    const double referred = wave->contents_.call<double>("refer", contents_, static_cast<double>(plan.from),
                                                         static_cast<double>(plan.to), static_cast<double>(plan.limit));
    if (referred < 0) return ErrorNumber(ENOTSUP);
    copied = static_cast<std::uint64_t>(referred);
    copied_so_far(copied);
    return {};
  }

  ErrorNumber Close() noexcept override { return {}; }

 private:
  val contents_;
  bool wave_;
};

}  // namespace

PageFileSystem::PageFileSystem(std::string sample_name, val sample, val make_wave)
    : sample_name_(std::move(sample_name)), sample_(std::move(sample)), make_wave_(std::move(make_wave)) {}

val PageFileSystem::Wave(const std::string& name) const {
  const auto found = waves_.find(name);
  return found == waves_.end() ? val::undefined() : found->second;
}

// The page has no devices, links or other programs, no standard streams that
// are files, and no limit on size but the memory the browser grants, which
// shows as a full disk.
std::optional<FileKind> PageFileSystem::DeviceKind(const FileName& /*name*/) noexcept { return std::nullopt; }

ErrorNumber PageFileSystem::OpenForReading(const FileName& name, std::unique_ptr<File>& file) noexcept {
  if (name.native() != sample_name_) return ErrorNumber(ENOENT);
  file = std::make_unique<PageFile>(sample_, false);
  return {};
}

ErrorNumber PageFileSystem::OpenForWriting(const FileName& name, std::unique_ptr<File>& file) noexcept {
  auto [wave, made] = waves_.try_emplace(name.native(), val::undefined());
  if (made) wave->second = make_wave_();
  file = std::make_unique<PageFile>(wave->second, true);
  return {};
}

Room PageFileSystem::RoomFor(const FileName& /*name*/) noexcept { return {}; }

ErrorNumber PageFileSystem::InspectStandardStream(StandardStream /*stream*/, FileFacts& facts) noexcept {
  facts = FileFacts{};
  return {};
}

}  // namespace orvatel::web
