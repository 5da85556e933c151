/*
 * Runs the program on a sample file, in.iff, whose bytes the member sample mirrors. PutSample sets
 * both together, the two run methods start the program in the test's folder unless told otherwise,
 * and TearDown checks that the file still equals sample. A test that changes the file on purpose
 * therefore has to update sample as well.
 */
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

void FaultTest::SetUp() { PutSample(sample); }

void FaultTest::TearDown() {
  // Some tests lock folders away from the program; give them back for cleaning up.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    // Done before the iterator steps into the folder, so that a locked one can be entered. Links
    // are left out because chmod would follow them.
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
  if (options.working_directory.empty()) options.working_directory = dir.path();
  options.unprivileged = true;
  return test_support::RunProcess(test_support::ProgramForUnprivileged(ORVATEL_PROGRAM, dir.path()), arguments, options);
}

bool FaultTest::Exists(const std::string& name) const {
  // symlink_status does not follow links, so a dangling one counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(dir.path() / name));
}

}  // namespace orvatel::faults
