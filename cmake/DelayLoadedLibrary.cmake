# orvatel_delay_loaded_library(NAME DEF): an interface library NAME through which
# a target imports the Windows DLL that DEF describes (its name and the
# functions used), delay-loaded: the DLL is loaded at the first call into it,
# by MinGW-w64's helper, instead of by the loader when the program starts. So
# it, and whatever it loads, comes after what the program does first.
function(orvatel_delay_loaded_library name def)
  set(archive ${CMAKE_CURRENT_BINARY_DIR}/lib${name}.a)
  # dlltool names the archive's symbols after the path it writes to: a path
  # relative to the build folder keeps the checkout's out of the program.
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --output-delaylib lib${name}.a
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS ${def}
    COMMENT "Delay-loaded imports from ${def}"
    VERBATIM)
  add_custom_target(${name}_archive DEPENDS ${archive})
  add_library(${name} INTERFACE)
  add_dependencies(${name} ${name}_archive)
  target_link_libraries(${name} INTERFACE ${archive})
endfunction()
