# Warnings for our own code; third-party headers come in as SYSTEM and stay quiet.
# They are errors only where asked for: a user's build with another compiler
# version must not stop at a new warning. The test command (scripts/run-tests)
# asks through the environment, so that every build of its run, the README's
# blocks included, has the same flags and the compiler cache serves them all.
option(ORVATEL_WERROR "Treat warnings in our own code as errors" "$ENV{ORVATEL_WERROR}")

add_library(orvatel_warnings INTERFACE)
target_compile_options(orvatel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${ORVATEL_WERROR}>:-Werror>)
