#include "console_hooks.hpp"

#include "texts.hpp"

namespace orvatel::startup {

void ConsoleHooks::Report(Outcome outcome) { console_.WriteLine(OutcomeLine(outcome)); }

}  // namespace orvatel::startup
