# Windows reads an image's load configuration (startup/windows/library_search.cpp:
# the DLL search kept to the system's folder before the program's first line)
# only through entry 10 of the image's data directory. GNU ld 2.40, Debian 12's,
# leaves that entry empty although the structure is linked in. A small program
# linked at configure time tells whether this linker fills it; where it does
# not, a step after linking does (point_to_load_config.py), and with a linker
# that does, the step is not run at all.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(orvatel_fill_load_config_entry target)
  if(NOT DEFINED CACHE{ORVATEL_LINKER_FILLS_LOAD_CONFIG})
    set(probe ${CMAKE_BINARY_DIR}/load_config_probe)
    try_compile(linked ${probe}
      SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/load_config_probe.cpp
      COPY_FILE ${probe}/probe.exe)
    if(NOT linked)
      message(FATAL_ERROR "cannot link the load-configuration probe (${CMAKE_CURRENT_FUNCTION_LIST_DIR}/load_config_probe.cpp)")
    endif()
    execute_process(
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/point_to_load_config.py
              --check ${probe}/probe.exe ${CMAKE_NM}
      RESULT_VARIABLE unfilled)
    if(unfilled EQUAL 0)
      set(fills ON)
    elseif(unfilled EQUAL 1)
      set(fills OFF)
    else()
      message(FATAL_ERROR "cannot read the load-configuration probe's entry")
    endif()
    set(ORVATEL_LINKER_FILLS_LOAD_CONFIG ${fills} CACHE INTERNAL "The linker points the image at _load_config_used")
    message(STATUS "The linker fills the load-configuration entry: ${fills}")
  endif()
  if(NOT ORVATEL_LINKER_FILLS_LOAD_CONFIG)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND Python3::Interpreter ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/point_to_load_config.py
              $<TARGET_FILE:${target}> ${CMAKE_NM}
      VERBATIM)
  endif()
endfunction()
