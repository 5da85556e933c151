#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "expected_texts.hpp"
#include "process_runner.hpp"

// What the suites that run the built program check of a run, and how they run
// it as an ordinary user; kept once here.
namespace orvatel::test_support {

// A failed run: exit code 217, standard output `before` followed by exactly one
// "Runtime error 217 at XXXXXXXX" line, and standard error exactly `error_line`.
inline void ExpectFailure(const ProcessResult& result, const std::string& before, const std::string& error_line) {
  EXPECT_EQ(result.exit_code, 217) << Describe(result);
  ASSERT_TRUE(result.out.starts_with(before)) << Describe(result);
  EXPECT_TRUE(expected::IsRuntimeErrorLine(result.out.substr(before.size()))) << Describe(result);
  EXPECT_EQ(result.err, error_line);
}

// For a run as an ordinary user (ProcessOptions::unprivileged, nobody when the
// tests run as root, since root ignores permissions): a copy of program in
// folder, which that user may execute, the folder opened to that user to read;
// the build folder may be closed to it.
inline std::filesystem::path ProgramForUnprivileged(const std::filesystem::path& program,
                                                    const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  constexpr fs::perms kOpenToAll = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(folder, kOpenToAll);
  const fs::path copy = folder / "orvatel";
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, kOpenToAll);
  return copy;
}

}  // namespace orvatel::test_support
