#include "system_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "sample_builder.hpp"
#include "temp_dir.hpp"

namespace orvatel {
namespace {

std::optional<FileFacts> FactsOf(const FileName& name) {
  SystemFileSystem files;
  std::unique_ptr<File> file;
  if (files.OpenForReading(name, file)) return std::nullopt;
  FileFacts facts;
  if (file->Inspect(facts)) return std::nullopt;
  return facts;
}

std::optional<FileIdentity> IdentityOf(const FileName& name) {
  const auto facts = FactsOf(name);
  return facts ? facts->identity : std::nullopt;
}

// The rule "the output is not the sample file" rests on identities: every name of
// one file gives the same, another file another.
TEST(FileIdentityTest, SameForEveryNameOfAFileAndDifferentForAnother) {
  test_support::TempDir dir;
  test_support::WriteFile(dir / "a.iff", test_support::ToBytes("the same bytes"));
  test_support::WriteFile(dir / "b.iff", test_support::ToBytes("the same bytes"));
  std::filesystem::create_hard_link(dir / "a.iff", dir / "link.iff");
  std::filesystem::create_directory(dir / "sub");

  const auto a = IdentityOf(dir / "a.iff");
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(IdentityOf(dir / "a.iff"), a);
  EXPECT_EQ(IdentityOf(dir / "link.iff"), a);
  EXPECT_EQ(IdentityOf(dir / "sub/../a.iff"), a);
  EXPECT_NE(IdentityOf(dir / "b.iff"), a);
}

// Where the identities differ, the size and the time of the last change tell
// (same_file.hpp): every name gives the same ones.
TEST(FileIdentityTest, SizeAndTimeOfChangeTheSameForEveryName) {
  test_support::TempDir dir;
  test_support::WriteFile(dir / "a.iff", test_support::ToBytes("fourteen bytes"));
  std::filesystem::create_hard_link(dir / "a.iff", dir / "link.iff");

  const auto a = FactsOf(dir / "a.iff");
  const auto link = FactsOf(dir / "link.iff");
  ASSERT_TRUE(a && link);
  EXPECT_EQ(a->size, 14u);
  ASSERT_TRUE(a->modified.has_value());
  EXPECT_GT(a->modified->seconds, 0);
  EXPECT_LT(a->modified->nanoseconds, 1'000'000'000u);
  EXPECT_EQ(link->size, a->size);
  EXPECT_EQ(link->modified, a->modified);
}

}  // namespace
}  // namespace orvatel
