# Warnings for our own code; third-party headers come in as SYSTEM and stay quiet.
add_library(orvatel_warnings INTERFACE)
target_compile_options(orvatel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Werror)
