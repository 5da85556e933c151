#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvatel::startup {

// Splits a whole command line, as Windows hands it to a program, into its
// arguments, and drops the first (the program's own name):
// - every run of characters 1 to 32 (blank, tab and the other control characters)
//   separates arguments;
// - a double quote starts a quoted stretch that runs to the next double quote or
//   to the end of the line; blanks inside it belong to the argument, the quotes
//   themselves are dropped, and quoted and unquoted pieces join: ab"c d"e is the
//   one argument abc de;
// - an empty pair of double quotes at the start of an argument is skipped like a
//   separator, and an argument that comes out empty is dropped, so no argument
//   is ever empty;
// - there is no escape character, and no length limit.
template <class Char>
std::vector<std::basic_string<Char>> SplitCommandLine(std::basic_string_view<Char> line) {
  const auto separates = [](Char c) { return c != Char(0) && static_cast<unsigned long>(c) <= 32; };
  const Char quote = Char('"');
  std::vector<std::basic_string<Char>> tokens;
  std::size_t at = 0;
  for (;;) {
    for (;;) {
      while (at < line.size() && separates(line[at])) ++at;
      if (at + 1 < line.size() && line[at] == quote && line[at + 1] == quote) {
        at += 2;
      } else {
        break;
      }
    }
    if (at >= line.size() || line[at] == Char(0)) break;
    std::basic_string<Char> token;
    while (at < line.size() && line[at] != Char(0) && !separates(line[at])) {
      if (line[at] == quote) {
        ++at;
        while (at < line.size() && line[at] != Char(0) && line[at] != quote) token += line[at++];
        if (at < line.size() && line[at] == quote) ++at;
      } else {
        token += line[at++];
      }
    }
    tokens.push_back(std::move(token));
  }
  if (!tokens.empty()) tokens.erase(tokens.begin());  // the program's own name
  std::erase_if(tokens, [](const std::basic_string<Char>& token) { return token.empty(); });
  return tokens;
}

}  // namespace orvatel::startup
