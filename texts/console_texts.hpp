#pragma once

#include <array>
#include <string>
#include <string_view>

#include "outcome.hpp"

// Every line the console writes, as the user sees it (line ends apart). The page
// shows the same lines.
namespace orvatel::texts {

// The program's name and version, which the banner and the window's caption show.
inline constexpr char kProgramTitle[] = "Orvatel v0.2 by Quellmor";
inline constexpr std::string_view kBanner = kProgramTitle;
inline constexpr std::string_view kLaunchingWindow = "Launching window...";
// How a run that converted ends, on the console and in the window's box.
inline constexpr char kDone[] = "Done !";
// The console's default output name (the usage text and the window say "out.wav").
inline constexpr std::string_view kDefaultOutputName = "out.iff";

inline constexpr std::array<std::string_view, 13> kUsageText = {
    "Usage:  ORVATEL /?",
    "        ORVATEL [IFF filename]",
    "        ORVATEL [IFF filename] [WAV filename]",
    "",
    "         /?              shows this help",
    "        [IFF filename]   IFF audio format file you want to convert.",
    "        [WAV filename]   target name for the converted file.",
    "                         Will be \"out.wav\" if not supplied.",
    "        no parameters :  launched windowed",
    "",
    "Example: ORVATEL /?",
    "               or",
    "         ORVATEL BLOOP.IFF BLOOP.WAV",
};

std::string ConvertingLine(std::string_view input_name, std::string_view output_name);

std::string_view OutcomeLine(Outcome outcome) noexcept;

// Standard error's lines begin with the program's name.
inline constexpr std::string_view kErrorLinePrefix = "orvatel: ";
inline constexpr std::string_view kOutOfMemory = "out of memory";

// The line on standard error when the window cannot open, and when it fails
// once open.
std::string NoWindowLine(std::string_view reason);
std::string WindowFailedLine(std::string_view reason);

}  // namespace orvatel::texts
