// The entry the page's worker calls: one conversion by the same RunConversion as
// the console's, with its outcome in the console's own words.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "io_error.hpp"
#include "run_conversion.hpp"
#include "console_texts.hpp"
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
  described.set("code", failure.code());
  described.set("words", failure.words());
  described.set("explanation", failure.explanation());
  // The line the console writes on standard error, without the program's name.
  described.set("message", std::string(failure.what()));
  return described;
}

// Converts the sample file at input_path into output_path. The result holds the
// outcome lines, the failure if a file operation failed, and the format of a
// converted file. on_progress(copied, total) hears the copy of the sample bytes.
val ConvertSampleFile(const std::string& input_path, const std::string& output_path, val on_progress) {
  PageHooks hooks(std::move(on_progress));
  val result = val::object();
  result.set("failure", val::null());
  result.set("format", val::null());
  try {
    RunConversion(input_path, output_path, hooks);
  } catch (const IoError& failure) {
    result.set("failure", Failure(failure));
  }
  result.set("lines", hooks.lines());
  if (hooks.done()) {
    if (const auto summary = SummarizeWave(output_path)) result.set("format", Summary(*summary));
  }
  return result;
}

EMSCRIPTEN_BINDINGS(orvatel_page) { emscripten::function("convertSampleFile", &ConvertSampleFile); }

}  // namespace
}  // namespace orvatel::web
