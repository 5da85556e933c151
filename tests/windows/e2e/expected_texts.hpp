#pragma once

#include <string>
#include <string_view>

// What orvatel.exe prints, byte for byte, with its CR LF line ends.
namespace orvatel::e2e {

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
inline const std::string kDone = "Done !\r\n";

// "Converting in.iff into out.wav ...", names in UTF-8 as the program shows them.
inline std::string Converting(std::string_view input, std::string_view output) {
  return "Converting " + std::string(input) + " into " + std::string(output) + " ...\r\n";
}

// The system's own text for an error number as the program quotes it: without
// the closing period and line end. Wine has texts of its own ("Access denied"
// where Windows says "Access is denied", "Sharing violation" where it explains
// at length), so the tests ask the system they run on rather than spell them
// out. Empty when the system has none.
std::string SystemText(unsigned long error);

}  // namespace orvatel::e2e
