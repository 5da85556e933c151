/*
 * Builds the console's lines: the fixed ones are views of string literals that last for the whole
 * run, the ones carrying a name or reason are new strings the caller owns.
 */
#include "console_texts.hpp"

namespace orvatel::texts {

std::string ConvertingLine(std::string_view input_name, std::string_view output_name) {
  std::string line = "Converting ";
  line.append(input_name).append(" into ").append(output_name).append(" ...");
  return line;
}

std::string_view OutcomeLine(Outcome outcome) noexcept {
  switch (outcome) {
    case Outcome::Empty: return "Error: Empty file !";
    case Outcome::NotValid: return "Error !  This is not a valid WAVE file";
    case Outcome::NotPcm: return "Error !  This is not an uncompressed IFF audio file.";
    case Outcome::Done: return kDone;
  }
  // Reached only by a value outside the four cases, which gives an empty line.
  return {};
}

std::string NoWindowLine(std::string_view reason) {
  return std::string(kErrorLinePrefix).append("cannot open the window: ").append(reason);
}

std::string WindowFailedLine(std::string_view reason) {
  return std::string(kErrorLinePrefix).append("the window failed: ").append(reason);
}

}  // namespace orvatel::texts
