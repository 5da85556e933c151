# The Windows linker writes the time of each link into the program's header;
# a program that two builds of one commit link alike needs none there.
if(MINGW)
  include(CheckLinkerFlag)
  check_linker_flag(CXX LINKER:--no-insert-timestamp ORVATEL_HAS_NO_INSERT_TIMESTAMP)
  if(ORVATEL_HAS_NO_INSERT_TIMESTAMP)
    add_link_options(LINKER:--no-insert-timestamp)
  endif()
endif()
