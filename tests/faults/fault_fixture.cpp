#include "fault_fixture.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "conversion_model.hpp"

namespace orvatel::faults {

std::string ConvertingOutput(const std::string& input, const std::string& output) {
  return test_support::expected::kBanner + test_support::expected::Converting(input, output);
}

Bytes LargeSample(std::uint32_t declared_length) {
  Bytes samples(300'000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::byte>(i * 7 % 251);
  const test_support::FormatRecord format{.channels = 1, .sample_rate = 22050};
  return test_support::SampleContainer(
      {test_support::Chunk("FRMT", format.ToBytes()), test_support::ChunkDeclaring("DATA", declared_length, samples)});
}

Bytes ZeroedRange(Bytes bytes, std::size_t from, std::size_t to) {
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to),
            std::byte{0});
  return bytes;
}

Bytes Prefix(const Bytes& bytes, std::size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

Bytes BeforeSizePatches(const Bytes& sample) {
  return ZeroedRange(ZeroedRange(test_support::ModelConversion(sample).output.value(), 4, 8), 40, 44);
}

void FaultTest::SetUp() { PutSample(sample); }

void FaultTest::TearDown() {
  // Some tests lock folders away from the program; give them back for cleaning up.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (entry.is_directory() && !entry.is_symlink()) ::chmod(entry.path().c_str(), 0755);
  }
  EXPECT_EQ(test_support::ReadFile(Path("in.iff")), sample) << "the sample file changed";
}

void FaultTest::PutSample(const Bytes& bytes) {
  sample = bytes;
  test_support::WriteFile(Path("in.iff"), sample);
  ASSERT_EQ(::chmod(Path("in.iff").c_str(), 0644), 0);
}

ProcessResult FaultTest::Run(const std::vector<std::string>& arguments, ProcessOptions options) {
  if (options.working_directory.empty()) options.working_directory = dir.path();
  return test_support::RunProcess(ORVATEL_PROGRAM, arguments, options);
}

ProcessResult FaultTest::RunUnprivileged(const std::vector<std::string>& arguments, ProcessOptions options) {
  if (::chmod(dir.path().c_str(), 0755) != 0) throw std::runtime_error("chmod failed");
  const std::string program = Path("orvatel");
  std::filesystem::copy_file(ORVATEL_PROGRAM, program, std::filesystem::copy_options::overwrite_existing);
  ::chmod(program.c_str(), 0755);
  if (options.working_directory.empty()) options.working_directory = dir.path();
  options.unprivileged = true;
  return test_support::RunProcess(program, arguments, options);
}

void FaultTest::ExpectFailure(const ProcessResult& result, const std::string& before, const std::string& error_line) {
  EXPECT_EQ(result.exit_code, 217) << Describe(result);
  ASSERT_TRUE(result.out.starts_with(before)) << Describe(result);
  EXPECT_TRUE(test_support::expected::IsRuntimeErrorLine(result.out.substr(before.size()))) << Describe(result);
  EXPECT_EQ(result.err, error_line);
}

bool FaultTest::Exists(const std::string& name) const {
  return std::filesystem::exists(std::filesystem::symlink_status(dir.path() / name));
}

}  // namespace orvatel::faults
