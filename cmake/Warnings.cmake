# Warnings for our own code; third-party headers come in as SYSTEM and stay quiet.
# They are errors only where asked for (CI and scripts/run-tests): a user's build
# with another compiler version must not stop at a new warning.
option(ORVATEL_WERROR "Treat warnings in our own code as errors" OFF)

add_library(orvatel_warnings INTERFACE)
target_compile_options(orvatel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${ORVATEL_WERROR}>:-Werror>)
