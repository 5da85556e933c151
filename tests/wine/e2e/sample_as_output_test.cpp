// The sample file named again as the output, in the ways Windows has of naming
// one file: refused with the system's sharing violation (I/O error 32) before
// one byte of it changes, since the run holds it open with sharing for reading
// only.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "console_fixture.hpp"
#include "expected_texts.hpp"
#include "system_text.hpp"

namespace orvatel::e2e {
namespace {

using namespace test_support::expected;

struct SpellingCase {
  const char* name;
  // Makes what it needs in the folder and says how to name the sample file
  // there; nothing when this system has no such name.
  std::optional<std::wstring> (*spell)(const std::filesystem::path& folder, const std::wstring& sample);
};

// Names the case in test listings.
void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.name; }

std::optional<std::wstring> ShortName(const std::filesystem::path& folder, const std::wstring& sample) {
  std::wstring short_path(32768, L'\0');
  const DWORD length =
      ::GetShortPathNameW((folder / sample).c_str(), short_path.data(), static_cast<DWORD>(short_path.size()));
  if (length == 0 || length >= short_path.size()) return std::nullopt;
  short_path.resize(length);
  const std::wstring short_name = std::filesystem::path(short_path).filename().wstring();
  if (short_name == sample) return std::nullopt;
  return short_name;
}

std::optional<std::wstring> HardLink(const std::filesystem::path& folder, const std::wstring& sample) {
  if (!::CreateHardLinkW((folder / L"link.iff").c_str(), (folder / sample).c_str(), nullptr)) {
    throw std::runtime_error("CreateHardLinkW failed: error " + std::to_string(::GetLastError()));
  }
  return L"link.iff";
}

class SampleAsOutputTest : public ConsoleTest, public ::testing::WithParamInterface<SpellingCase> {};

TEST_P(SampleAsOutputTest, IsRefusedBeforeOneByteChanges) {
  const std::wstring sample = L"Long Sample Name.iff";  // too long for 8.3: it has a short name of its own
  PutFile(sample, example);
  const std::optional<std::wstring> spelling = GetParam().spell(dir.path(), sample);
  if (!spelling) GTEST_SKIP() << "this system gives the sample file no such name";
  const FolderContents before = Contents();
  const auto result = Run(L"orvatel \"" + sample + L"\" \"" + *spelling + L"\"");
  ExpectFailure(result, kBanner + Converting(Utf8(sample), Utf8(*spelling)),
                "orvatel: cannot create '" + Utf8(*spelling) + "': I/O error 32 (" +
                    SystemText(ERROR_SHARING_VIOLATION) + ")\r\n");
  EXPECT_EQ(Contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, SampleAsOutputTest,
    ::testing::Values(
        SpellingCase{"SameName", [](const auto&, const std::wstring& sample) { return std::optional(sample); }},
        SpellingCase{"OtherCase",
                     [](const auto&, const std::wstring&) {
                       return std::optional<std::wstring>(L"LONG sample NAME.IFF");
                     }},
        SpellingCase{"ThroughTheParentFolder",
                     [](const std::filesystem::path& folder, const std::wstring& sample) {
                       return std::optional(L"..\\" + folder.filename().wstring() + L"\\" + sample);
                     }},
        SpellingCase{"FullPath",
                     [](const std::filesystem::path& folder, const std::wstring& sample) {
                       return std::optional((folder / sample).wstring());
                     }},
        SpellingCase{"ForwardSlashes",
                     [](const auto&, const std::wstring& sample) { return std::optional(L"./" + sample); }},
        // Windows drops dots and blanks at the end of a name.
        SpellingCase{"TrailingDotsAndBlanks",
                     [](const auto&, const std::wstring& sample) { return std::optional(sample + L". ."); }},
        SpellingCase{"ShortName", ShortName},
        SpellingCase{"HardLink", HardLink}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvatel::e2e
