# Warnings for our own code; third-party headers come in as SYSTEM and stay quiet.
# They stop no build: a user's build with another compiler version must not stop
# at a new warning. The test command fails on them instead, after each build,
# from what cmake/compile-launcher kept of each compile
# (scripts/lib/compiler-warnings.sh): the flags stay the same for every build of
# a folder, whoever starts it, and ninja and the compiler cache see one build.
# ORVATEL_WERROR makes the compiler stop at the first one, for whoever wants it.
option(ORVATEL_WERROR "Treat warnings in our own code as errors" OFF)

add_library(orvatel_warnings INTERFACE)
target_compile_options(orvatel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${ORVATEL_WERROR}>:-Werror>)
