// The page's copy inside the system: the WAVE file, in the page's own file
// system (web/page/page_fs.js), records that its bytes from `to` on are the
// sample file's from `from` on, and its Blob reads them from the sample's File
// when it is read. No byte of sound passes through the worker.
#include <emscripten.h>

#include "kernel_copy.hpp"
#include "output_file.hpp"
#include "sample_file.hpp"

namespace orvatel {
namespace {

// Bytes taken by reference, or -1 where either file is not the page's (the
// copy through memory then does it all). 64-bit sizes travel as doubles: exact
// to 2^53, far beyond the size fields' 4 GiB.
// clang-format off
EM_JS(double, ReferToSampleBytes, (int sample, double from, int output, double to, double limit), {
  const contents = (fd) => { try { return FS.getStream(fd).node.contents; } catch (e) { return null; } };
  const wave = contents(output);
  return wave && typeof wave.refer === 'function' ? wave.refer(contents(sample), from, to, limit) : -1;
});
// clang-format on

}  // namespace

KernelCopy CopyInKernel(const SampleFile& sample, std::uint64_t from, OutputFile& output, std::uint64_t to,
                        std::uint64_t limit, const CopiedSoFar& copied_so_far) {
  const double referred = ReferToSampleBytes(sample.handle(), static_cast<double>(from), output.handle(),
                                             static_cast<double>(to), static_cast<double>(limit));
  if (referred < 0) return {0, false};
  const auto copied = static_cast<std::uint64_t>(referred);
  copied_so_far(copied);
  // Fewer than the limit: the sample file ends there.
  return {copied, copied < limit};
}

}  // namespace orvatel
