/*
 * Picks a message box's content by outcome and closes an error's words with a full stop.
 */
#include "box_texts.hpp"

#include "console_texts.hpp"

namespace orvatel::texts {

OutcomeBox OutcomeBoxFor(Outcome outcome) noexcept {
  switch (outcome) {
    case Outcome::Empty: return {"Empty file", "Error", BoxIcon::Warning};
    case Outcome::NotValid: return {"This is not a valid WAVE file", "Error", BoxIcon::Warning};
    case Outcome::NotPcm:
      return {"This is not an uncompressed WAVE file.  Use microsoft PCM encoding.", "Error", BoxIcon::Stop};
    case Outcome::Done: break;
  }
  return {kDone, "", BoxIcon::None};
}

std::string FailureText(std::string_view words) {
  std::string text(words);
  // Compared unsigned, a last byte of 0x80 or more sorts after '.' and gains the stop; "full!"
  // stays unchanged.
  if (!words.empty() && static_cast<unsigned char>(words.back()) > static_cast<unsigned char>('.')) text += '.';
  return text;
}

}  // namespace orvatel::texts
