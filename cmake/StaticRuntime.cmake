# orvatel_link_runtime_statically(target): links the C++ runtime into target.
#
# A short conversion costs little more than starting the program, and a folder
# of samples starts it once per file. With the runtime inside, no libstdc++ and
# libgcc_s are mapped and relocated at each start, and --gc-sections keeps only
# the parts the program uses (a release executable grows from about 100 to
# 240 KiB, where the whole runtime would make 1.7 MiB). The window module, and
# Qt with it, load the shared runtime when the window opens; the program hands
# the module only argc and argv and gets back an int, so the two copies share no
# object. A fully static program is no option: Qt, loaded into it with dlopen,
# crashes at its first thread-local variable. Sanitizer builds keep the shared
# runtime, which their own runtime expects.
#
# On Windows (MinGW-w64) every program the build makes, the tests included, is
# linked fully static. The window there is part of the program and loads no Qt,
# so nothing stands against it, and the compiler's runtime DLLs (libgcc,
# libstdc++, winpthread) lie in no folder that Windows or Wine searches: with
# them inside, a program imports only the system's own DLLs and runs anywhere,
# under Wine with no path to set.
if(MINGW)
  add_link_options(-static)
endif()

function(orvatel_link_runtime_statically target)
  if(ORVATEL_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    return()
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-libstdc++ -static-libgcc LINKER:--gc-sections)
  check_cxx_source_compiles([[
    #include <stdexcept>
    #include <string>
    int main(int argc, char**) {
      try {
        if (argc > 0) throw std::runtime_error(std::string("linked"));
      } catch (const std::exception& failure) {
        return static_cast<int>(std::string(failure.what()).size()) - 6;
      }
      return 1;
    }]] ORVATEL_CAN_LINK_RUNTIME_STATICALLY)
  if(ORVATEL_CAN_LINK_RUNTIME_STATICALLY)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc LINKER:--gc-sections)
  endif()
endfunction()
