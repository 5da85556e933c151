// Failed file operations: exit code 217, the runtime error line on standard
// output, one line on standard error that names the code's words and the
// system's own text (ended with CR LF, as every line the program writes), and
// the files as they were.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "console_fixture.hpp"
#include "expected_texts.hpp"
#include "system_text.hpp"

namespace orvatel::e2e {
namespace {

using namespace test_support::expected;

struct FailureCase {
  const char* name;
  std::wstring line;
  std::string converting;                    // the names as the "Converting" line shows them
  std::string what;                          // the error line up to the cause
  std::optional<unsigned long> system_error;  // the cause is the system's text for this number
  std::string after = "";                    // what the line says after the cause
};

// Names the case in test listings instead of dumping its texts.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

std::string ErrorLine(const FailureCase& c) {
  std::string line = "orvatel: " + c.what;
  if (c.system_error) line += " (" + SystemText(*c.system_error) + ")";
  return line + c.after + "\r\n";
}

class FailureTest : public ConsoleTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, EndsWithRuntimeErrorAndChangesNothing) {
  PutFile(L"in.iff", example);
  PutFile(L"tiny.iff", test_support::ToBytes("F"));
  std::filesystem::create_directory(At(L"folder"));
  const FolderContents before = Contents();
  const auto result = Run(GetParam().line);
  ExpectFailure(result, kBanner + GetParam().converting, ErrorLine(GetParam()));
  EXPECT_EQ(Contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    ::testing::Values(
        FailureCase{"MissingSample", L"orvatel x.iff out.wav", Converting("x.iff", "out.wav"),
                    "cannot open 'x.iff': File not found", ERROR_FILE_NOT_FOUND},
        FailureCase{"MissingFolderForTheOutput", L"orvatel in.iff nowhere\\out.wav",
                    Converting("in.iff", "nowhere\\out.wav"), "cannot create 'nowhere\\out.wav': Invalid filename",
                    ERROR_PATH_NOT_FOUND},
        FailureCase{"SampleIsAFolder", L"orvatel folder out.wav", Converting("folder", "out.wav"),
                    "cannot open 'folder': File access denied", ERROR_ACCESS_DENIED},
        FailureCase{"OutputIsAFolder", L"orvatel in.iff folder", Converting("in.iff", "folder"),
                    "cannot create 'folder': File access denied", ERROR_ACCESS_DENIED},
        // A number without words of its own is shown as it is.
        FailureCase{"WildcardInTheOutputName", L"orvatel in.iff a*b.wav", Converting("in.iff", "a*b.wav"),
                    "cannot create 'a*b.wav': I/O error 123", ERROR_INVALID_NAME},
        // Windows keeps these names for its devices in every folder, whatever the
        // extension or case: refused before the device is opened, so nothing waits
        // on a serial port and nothing is written to a printer (the trace in
        // devices_never_opened.sh shows that no device is opened).
        FailureCase{"OutputIsASerialPort", L"orvatel in.iff COM1", Converting("in.iff", "COM1"),
                    "cannot create 'COM1': I/O error 123 (it is a device, not a file)", std::nullopt},
        FailureCase{"OutputIsNulWithAnExtension", L"orvatel in.iff nul.wav", Converting("in.iff", "nul.wav"),
                    "cannot create 'nul.wav': I/O error 123 (it is a device, not a file)", std::nullopt},
        FailureCase{"OutputIsAuxInAFolder", L"orvatel in.iff \"folder\\Aux .WAV\"",
                    Converting("in.iff", "folder\\Aux .WAV"),
                    "cannot create 'folder\\Aux .WAV': I/O error 123 (it is a device, not a file)", std::nullopt},
        FailureCase{"OutputIsAPrinterPort", L"orvatel in.iff lpt9", Converting("in.iff", "lpt9"),
                    "cannot create 'lpt9': I/O error 123 (it is a device, not a file)", std::nullopt},
        // The name ends at a colon as at a dot; the console has names of its own;
        // superscript one to three count as port digits.
        FailureCase{"OutputIsASerialPortWithAColon", L"orvatel in.iff COM1:", Converting("in.iff", "COM1:"),
                    "cannot create 'COM1:': I/O error 123 (it is a device, not a file)", std::nullopt},
        FailureCase{"OutputIsNulWithAColon", L"orvatel in.iff NUL:", Converting("in.iff", "NUL:"),
                    "cannot create 'NUL:': I/O error 123 (it is a device, not a file)", std::nullopt},
        FailureCase{"OutputIsTheConsoleBeforeAColon", L"orvatel in.iff con:x.wav", Converting("in.iff", "con:x.wav"),
                    "cannot create 'con:x.wav': I/O error 123 (it is a device, not a file)", std::nullopt},
        FailureCase{"OutputIsConsoleOutput", L"orvatel in.iff CONOUT$", Converting("in.iff", "CONOUT$"),
                    "cannot create 'CONOUT$': I/O error 123 (it is a device, not a file)", std::nullopt},
        FailureCase{"OutputIsConsoleInputWithAnExtension", L"orvatel in.iff conin$.wav",
                    Converting("in.iff", "conin$.wav"),
                    "cannot create 'conin$.wav': I/O error 123 (it is a device, not a file)", std::nullopt},
        FailureCase{"OutputIsASerialPortWithASuperscript", L"orvatel in.iff COM\u00B9.wav",
                    Converting("in.iff", "COM\xC2\xB9.wav"),
                    "cannot create 'COM\xC2\xB9.wav': I/O error 123 (it is a device, not a file)", std::nullopt},
        // The sample's name is asked the same before it is opened.
        FailureCase{"SampleIsASerialPort", L"orvatel COM1 out.wav", Converting("COM1", "out.wav"),
                    "cannot open 'COM1': File access denied (not a regular file)", std::nullopt},
        FailureCase{"SampleIsNulWithAnExtension", L"orvatel nul.iff out.wav", Converting("nul.iff", "out.wav"),
                    "cannot open 'nul.iff': File access denied (not a regular file)", std::nullopt},
        FailureCase{"SampleIsConsoleInput", L"orvatel CONIN$ out.wav", Converting("CONIN$", "out.wav"),
                    "cannot open 'CONIN$': File access denied (not a regular file)", std::nullopt},
        FailureCase{"SampleIsAPrinterPortWithASuperscript", L"orvatel \"folder\\lpt\u00B2 .iff\" out.wav",
                    Converting("folder\\lpt\xC2\xB2 .iff", "out.wav"),
                    "cannot open 'folder\\lpt\xC2\xB2 .iff': File access denied (not a regular file)", std::nullopt},
        FailureCase{"SampleEndsBeforeItsSignature", L"orvatel tiny.iff out.wav", Converting("tiny.iff", "out.wav"),
                    "cannot read 'tiny.iff': Read beyond end of file (the file holds 1 byte; bytes 8 to 11 were asked "
                    "for)",
                    std::nullopt},
        // Names that other tools take for options: only a missing one points at the help.
        FailureCase{"MissingDashDashHelp", L"orvatel --help", Converting("--help", "out.iff"),
                    "cannot open '--help': File not found", ERROR_FILE_NOT_FOUND, kForHelp},
        FailureCase{"MissingDashH", L"orvatel -h x.wav", Converting("-h", "x.wav"), "cannot open '-h': File not found",
                    ERROR_FILE_NOT_FOUND, kForHelp},
        FailureCase{"MissingDashDashVersion", L"orvatel \"--version\"", Converting("--version", "out.iff"),
                    "cannot open '--version': File not found", ERROR_FILE_NOT_FOUND, kForHelp}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvatel::e2e
