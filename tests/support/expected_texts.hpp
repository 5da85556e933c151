#pragma once

#include <string>
#include <string_view>

// What the console program prints, byte for byte, with its CR LF line ends. Written
// out here rather than taken from the program's own texts: an expectation copied
// from the code under test would pass whatever that code said.
namespace orvatel::test_support::expected {

inline const std::string kBanner = "Orvatel v0.2 by Quellmor\r\n\r\n";
inline const std::string kUsage =
    "Usage:  ORVATEL /?\r\n"
    "        ORVATEL [IFF filename]\r\n"
    "        ORVATEL [IFF filename] [WAV filename]\r\n"
    "\r\n"
    "         /?              shows this help\r\n"
    "        [IFF filename]   IFF audio format file you want to convert.\r\n"
    "        [WAV filename]   target name for the converted file.\r\n"
    "                         Will be \"out.wav\" if not supplied.\r\n"
    "        no parameters :  launched windowed\r\n"
    "\r\n"
    "Example: ORVATEL /?\r\n"
    "               or\r\n"
    "         ORVATEL BLOOP.IFF BLOOP.WAV\r\n";
inline const std::string kLaunchingWindow = "Launching window...\r\n";

// The outcomes of a conversion that did not fail. An empty sample file gets
// kEmptyFile and then kNotValid.
inline const std::string kDone = "Done !\r\n";
inline const std::string kEmptyFile = "Error: Empty file !\r\n";
inline const std::string kNotValid = "Error !  This is not a valid WAVE file\r\n";
inline const std::string kNotPcm = "Error !  This is not an uncompressed IFF audio file.\r\n";

// Ends the error line when a missing sample file's name is one that other tools
// take for an option.
inline const std::string kForHelp = " (for help: orvatel /?)";

// "Converting in.iff into out.wav ..." with its line end, the names as given.
std::string Converting(std::string_view input, std::string_view output);

// True when text is exactly one "Runtime error 217 at XXXXXXXX" line, the last
// line of a failed run: X are the upper-case hexadecimal digits of an address
// that differs from run to run.
bool IsRuntimeErrorLine(const std::string& text);

}  // namespace orvatel::test_support::expected
