# The hardening that Debian builds its packages with (dpkg-buildflags under
# DEB_BUILD_MAINT_OPTIONS=hardening=+all), for every Linux build, each flag
# where the compiler and linker take it:
#   -fstack-protector-strong   a canary in every frame that holds an array or
#                              takes a local's address, checked on return
#   -fstack-clash-protection   large frames probed page by page
#   -fcf-protection            x86 landing pads (CET) and return checks
#   -D_FORTIFY_SOURCE=2        glibc's checked copies of memcpy, read and the
#                              like, where the size is known; needs optimising,
#                              so not in a Debug build
#   -z relro -z now            relocations resolved at start, then read-only
# Position-independent executables, which Debian's compilers make by default,
# are asked for where a compiler does not.
#
# Sanitizer builds keep their own runtime's checks instead of glibc's fortified
# functions, which hide accesses from AddressSanitizer.
#
# Not elsewhere: the page's WebAssembly has none of these. On Windows the
# program has ASLR (high-entropy) and NX from MinGW-w64's defaults; its stack
# protector would come from libssp, whose start-up code seeds the canary with
# CryptGenRandom, so every start would load ADVAPI32.dll and what it pulls in.
option(ORVATEL_HARDENING "Build with the stack protector, fortified functions, RELRO and BIND_NOW" ON)
if(NOT ORVATEL_HARDENING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR EMSCRIPTEN)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Adds each compile option that the compiler accepts.
function(orvatel_add_supported_compile_options)
  foreach(flag IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "ORVATEL_HAS${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
      add_compile_options(${flag})
    endif()
  endforeach()
endfunction()

orvatel_add_supported_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection)
if(NOT ORVATEL_SANITIZE)
  # Replaces whatever level the compiler may define by itself.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
foreach(flag IN ITEMS relro now)
  check_linker_flag(CXX LINKER:-z,${flag} ORVATEL_HAS_Z_${flag})
  if(ORVATEL_HAS_Z_${flag})
    add_link_options(LINKER:-z,${flag})
  endif()
endforeach()

include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
  #ifndef __PIE__
  #error not position-independent by default
  #endif
  int main() { return 0; }]] ORVATEL_PIE_BY_DEFAULT)
if(NOT ORVATEL_PIE_BY_DEFAULT)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
