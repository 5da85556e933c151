/*
 * Works out from a sample's bytes alone which outcome, failure code and output file a conversion
 * must give. ModelConversion makes its checks in a fixed order and builds the output in stages, so
 * a failure part way carries the bytes that were in place by then. ReportsFor turns the outcome
 * into the reports a run makes.
 */
#include "conversion_model.hpp"

#include <cstdint>

#include "wave_header.hpp"

namespace orvatel::test_support {
namespace {

constexpr int kReadBeyondEnd = 100;
constexpr int kWaveTooLarge = 223;

ModelResult Failed(int code, std::optional<Bytes> output = std::nullopt) {
  return {ModelOutcome::Failure, code, std::move(output)};
}

}  // namespace

// Four bytes of marker are read whatever its length, so it must have at least four. A sample
// shorter than that gives nullopt.
std::optional<std::size_t> NaiveFind(std::span<const std::byte> sample, std::string_view marker) {
  for (std::size_t p = 0; p + 4 <= sample.size(); ++p) {
    bool same = true;
    for (std::size_t i = 0; i < 4; ++i) same = same && sample[p + i] == static_cast<std::byte>(marker[i]);
    if (same) return p;
  }
  return std::nullopt;
}

ModelResult ModelConversion(std::span<const std::byte> sample) {
  const std::size_t length = sample.size();
  if (length == 0) return {ModelOutcome::EmptyThenNotValid, 0, std::nullopt};
  if (length < 12) return Failed(kReadBeyondEnd);
  if (Bytes(sample.begin() + 8, sample.begin() + 12) != ToBytes("SAMP")) return {ModelOutcome::NotValid, 0, {}};

  const auto f = NaiveFind(sample, "FRMT");
  if (!f || *f + 8 >= length) return Failed(kReadBeyondEnd);
  if (sample[*f + 8] != std::byte{1}) return {ModelOutcome::NotPcm, 0, {}};

  // A WAVE file too large for its size fields is refused before the output is made.
  const auto d = NaiveFind(sample, "DATA");
  // Summed in 64 bits so that the total cannot wrap before it is compared.
  if (d && length > *d + 8 && std::uint64_t{44} + length - (*d + 8) > 0xFFFF'FFFFu) return Failed(kWaveTooLarge);

  Bytes out = WaveHeader{.format_length = 16}.ToBytes();
  std::size_t copied = 0;
  // With the marker at 12 and a sample of 30 bytes, 10 bytes are copied and the run fails with the
  // output begun.
  for (; copied < 16 && *f + 8 + copied < length; ++copied) out[20 + copied] = sample[*f + 8 + copied];
  if (copied < 16) return Failed(kReadBeyondEnd, out);

  if (!d) return Failed(kReadBeyondEnd, out);
  if (*d + 8 > length) return Failed(kReadBeyondEnd, out);

  out.insert(out.end(), sample.begin() + static_cast<std::ptrdiff_t>(*d + 8), sample.end());
  const Bytes riff_size = LittleEndian32(static_cast<std::uint32_t>(out.size() - 8));
  for (std::size_t i = 0; i < 4; ++i) {
    out[4 + i] = riff_size[i];
    // Reverses the four size bytes: out[40] gets sample[d + 7] and out[43] gets sample[d + 4].
    out[40 + i] = sample[*d + 7 - i];
  }
  return {ModelOutcome::Done, 0, std::move(out)};
}

std::vector<Outcome> ReportsFor(ModelOutcome outcome) {
  switch (outcome) {
    case ModelOutcome::EmptyThenNotValid: return {Outcome::Empty, Outcome::NotValid};
    case ModelOutcome::NotValid: return {Outcome::NotValid};
    case ModelOutcome::NotPcm: return {Outcome::NotPcm};
    case ModelOutcome::Done: return {Outcome::Done};
    case ModelOutcome::Failure: return {};
  }
  return {};
}

Bytes BeforeSizePatches(const Bytes& sample) {
  return ZeroedRange(ZeroedRange(ModelConversion(sample).output.value(), 4, 8), 40, 44);
}

}  // namespace orvatel::test_support
