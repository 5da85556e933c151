// The entry the page's worker calls: one conversion by the same RunConversion as
// the console's, with its outcome in the console's own words.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "console_texts.hpp"
#include "io_error.hpp"
#include "page_files.hpp"
#include "run_conversion.hpp"
#include "wave_summary.hpp"

namespace orvatel::web {
namespace {

using emscripten::val;

class PageHooks final : public ConversionHooks {
 public:
  explicit PageHooks(val on_progress) : on_progress_(std::move(on_progress)) {}

  void Report(Outcome outcome) override {
    lines_.call<void>("push", val(std::string(texts::OutcomeLine(outcome))));
    if (outcome == Outcome::Done) done_ = true;
  }
  void SetProgress(int /*position*/) override {}
  void SampleBytesCopied(std::uint64_t copied, std::uint64_t total) override {
    on_progress_(static_cast<double>(copied), static_cast<double>(total));
  }

  const val& lines() const { return lines_; }
  bool done() const { return done_; }

 private:
  val on_progress_;
  val lines_ = val::array();
  bool done_ = false;
};

val Summary(const WaveSummary& summary) {
  val format = val::object();
  format.set("channels", summary.channels);
  format.set("sampleRate", summary.sample_rate);
  format.set("bitsPerSample", summary.bits_per_sample);
  format.set("byteRate", summary.byte_rate);
  format.set("sampleBytes", static_cast<double>(summary.sample_bytes));
  return format;
}

val Failure(const IoError& failure) {
  val described = val::object();
  described.set("code", static_cast<int>(failure.code()));
  described.set("words", failure.words());
  described.set("explanation", failure.explanation());
  // The line the console writes on standard error, without the program's name.
  described.set("message", std::string(failure.what()));
  return described;
}

// Converts the sample file, a SampleContents under sample_name, into a WAVE
// file under wave_name, which make_wave() gives. The result holds the outcome
// lines, the failure if a file operation failed, and for a converted file its
// format and the WaveContents. on_progress(copied, total) hears the copy of the
// sample bytes.
val ConvertSampleFile(const std::string& sample_name, val sample, const std::string& wave_name, val make_wave,
                      val on_progress) {
  PageFileSystem files(sample_name, std::move(sample), std::move(make_wave));
  PageHooks hooks(std::move(on_progress));
  val result = val::object();
  result.set("failure", val::null());
  result.set("format", val::null());
  result.set("wave", val::null());
  try {
    RunConversion(files, {.sample = sample_name, .wave = wave_name}, hooks);
  } catch (const IoError& failure) {
    result.set("failure", Failure(failure));
  }
  result.set("lines", hooks.lines());
  std::unique_ptr<File> wave;
  if (hooks.done() && !files.OpenForWriting(wave_name, wave)) {
    if (const auto summary = SummarizeWave(*wave)) {
      result.set("format", Summary(*summary));
      result.set("wave", files.Wave(wave_name));
    }
  }
  return result;
}

EMSCRIPTEN_BINDINGS(orvatel_page) { emscripten::function("convertSampleFile", &ConvertSampleFile); }

}  // namespace
}  // namespace orvatel::web
