#pragma once

#include <emscripten/val.h>

#include <map>
#include <string>

#include "file_system.hpp"

// The files of one conversion in the page, over the worker's own objects
// (web/page/page_files.js): the sample file, a SampleContents over the
// browser's File, and the WAVE files the run makes, WaveContents that
// make_wave gives. Their copy inside the system is WaveContents.refer: the
// WAVE file's sound becomes a slice of the sample's File, never copied.
namespace orvatel::web {

class PageFileSystem final : public FileSystem {
 public:
  PageFileSystem(std::string sample_name, emscripten::val sample, emscripten::val make_wave);

  // The WAVE file made under name, or undefined.
  emscripten::val Wave(const std::string& name) const;

  std::optional<FileKind> DeviceKind(const FileName& name) noexcept override;
  ErrorNumber OpenForReading(const FileName& name, std::unique_ptr<File>& file) noexcept override;
  ErrorNumber OpenForWriting(const FileName& name, std::unique_ptr<File>& file) noexcept override;
  Room RoomFor(const FileName& name) noexcept override;
  ErrorNumber InspectStandardStream(StandardStream stream, FileFacts& facts) noexcept override;

 private:
  std::string sample_name_;
  emscripten::val sample_;
  emscripten::val make_wave_;
  std::map<std::string, emscripten::val> waves_;
};

}  // namespace orvatel::web
