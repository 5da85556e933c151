#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "file_name.hpp"
#include "system_files.hpp"

namespace orvatel {
namespace {

struct NameCase {
  std::wstring name;
  bool device;
};

// The names in UTF-8 in failure messages.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << DisplayName(c.name) << (c.device ? " (a device)" : " (not a device)");
}

// The case's number and its name's letters and digits: test names take no others.
std::string CaseName(const ::testing::TestParamInfo<NameCase>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (const wchar_t c : info.param.name) {
    if (c < 0x80 && std::isalnum(static_cast<unsigned char>(c))) name += static_cast<char>(c);
  }
  return name;
}

class DeviceNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeviceNameTest, KnowsWhatWindowsOpensAsADevice) {
  EXPECT_EQ(SystemFileSystem().DeviceKind(GetParam().name).has_value(), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceNameTest,
    ::testing::Values(
        // The plain names, in any case, in any folder.
        NameCase{L"CON", true}, NameCase{L"prn", true}, NameCase{L"Aux", true}, NameCase{L"nUl", true},
        NameCase{L"COM1", true}, NameCase{L"com9", true}, NameCase{L"LPT1", true}, NameCase{L"lpt9", true},
        NameCase{L"C:\\music\\NUL", true}, NameCase{L"C:NUL", true}, NameCase{L"sub/nul", true},
        NameCase{L"\\\\.\\COM1", true},
        // The device namespace reaches every device, whatever its name.
        NameCase{L"\\\\.\\COM10", true}, NameCase{L"//./com10", true}, NameCase{L"\\\\?\\COM10", true},
        NameCase{L"\\??\\COM10", true}, NameCase{L"\\\\.\\pipe\\take", true},
        NameCase{L"\\\\.\\PhysicalDrive0", true}, NameCase{L"\\\\.\\C:", true}, NameCase{L"\\\\?\\C:", true},
        NameCase{L"\\\\?\\GLOBALROOT\\Device\\Serial0", true},
        NameCase{L"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}", true},
        // The name ends at the first dot or colon, and blanks before them do not count.
        NameCase{L"nul.wav", true}, NameCase{L"NUL.tar.gz", true}, NameCase{L"Aux .WAV", true},
        NameCase{L"nul...", true}, NameCase{L"nul . .", true}, NameCase{L"COM1 ", true}, NameCase{L"COM1:", true},
        NameCase{L"NUL:", true}, NameCase{L"con:x.wav", true}, NameCase{L"COM1 :", true}, NameCase{L"nul:.wav", true},
        // The console's own names.
        NameCase{L"CONIN$", true}, NameCase{L"conout$", true}, NameCase{L"CONOUT$.wav", true},
        NameCase{L"CONIN$:", true},
        // Superscript one to three count as port digits.
        NameCase{L"COM\u00B9", true}, NameCase{L"com\u00B2.wav", true}, NameCase{L"LPT\u00B3", true},
        NameCase{L"lpt\u00B9:", true}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Files, DeviceNameTest,
    ::testing::Values(
        NameCase{L"in.iff", false}, NameCase{L"CONSOLE.wav", false}, NameCase{L"NULL", false},
        NameCase{L"nul-x.wav", false}, NameCase{L"x.nul", false}, NameCase{L"take.CON", false},
        // A device name as a folder: the file below it is a file.
        NameCase{L"nul\\x.wav", false}, NameCase{L"COM1/x.wav", false},
        // A colon after another name starts a stream of that file.
        NameCase{L"foo:con", false}, NameCase{L"x.wav:COM1", false},
        // No port 0 or 10, and no superscript beyond 3.
        NameCase{L"COM0", false}, NameCase{L"LPT0", false}, NameCase{L"COM10", false}, NameCase{L"COM", false},
        NameCase{L"COM\u2074", false}, NameCase{L"COM1x", false},
        NameCase{L"CONIN", false}, NameCase{L"CONOUT", false}, NameCase{L"CON$", false},
        NameCase{L"", false}, NameCase{L"C:\\music\\", false},
        // Paths of files behind the device namespace's prefixes.
        NameCase{L"\\\\?\\C:\\music\\take.wav", false}, NameCase{L"\\\\.\\c:\\music\\take.wav", false},
        NameCase{L"\\??\\C:\\take.wav", false}, NameCase{L"\\\\?\\UNC\\server\\share\\take.wav", false},
        NameCase{L"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\take.wav", false}),
    CaseName);

}  // namespace
}  // namespace orvatel
