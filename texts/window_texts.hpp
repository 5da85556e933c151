#pragma once

#include "console_texts.hpp"

// Every text the window shows apart from the message boxes, as the user sees it,
// the same for every window toolkit.
namespace orvatel::texts {

inline constexpr char kApplicationTitle[] = "Orvatel";
// The form carries the console's banner as its caption.
inline constexpr const char* kFormCaption = kProgramTitle;
inline constexpr char kQuitCaption[] = "Quit";
inline constexpr char kConvertCaption[] = "Select and convert";

// A file dialog's title, its one filter (a description and a pattern) and the
// extension it puts on a name typed without one, as the form hands them over.
struct FileDialogTexts {
  const char* title;
  const char* filter_description;
  const char* filter_pattern;
  const char* default_extension;
};

inline constexpr FileDialogTexts kOpenDialogTexts{"Select the IFF file ...", "Interchange File Format (audio)",
                                                  "*.iff", "*.iff"};
inline constexpr FileDialogTexts kSaveDialogTexts{"Save as...", "WAV audio", "*.wav", ".wav"};

// Proposed by the save dialog on every click, whatever was chosen before.
inline constexpr char kProposedOutputName[] = "out.wav";

}  // namespace orvatel::texts
