#pragma once

// Every text the window shows apart from the message boxes, as the user sees it.
namespace orvatel::window {

inline constexpr char kApplicationTitle[] = "Orvatel";
inline constexpr char kFormCaption[] = "Orvatel v0.2 by Quellmor";
inline constexpr char kQuitCaption[] = "Quit";
inline constexpr char kConvertCaption[] = "Select and convert";

inline constexpr char kOpenDialogTitle[] = "Select the IFF file ...";
inline constexpr char kOpenDialogFilter[] = "Interchange File Format (audio) (*.iff)";
inline constexpr char kOpenDialogDefaultExtension[] = "*.iff";

inline constexpr char kSaveDialogTitle[] = "Save as...";
inline constexpr char kSaveDialogFilter[] = "WAV audio (*.wav)";
inline constexpr char kSaveDialogDefaultExtension[] = ".wav";
// Proposed by the save dialog on every click, whatever was chosen before.
inline constexpr char kProposedOutputName[] = "out.wav";

}  // namespace orvatel::window
