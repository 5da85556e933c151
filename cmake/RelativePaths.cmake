# Paths below the source folder are written relative to it into the objects: in
# debug information, and in the file names the compiler builtins give (from which
# an I/O error's site number is made). The build no longer depends on where the
# checkout lies, so the same sources built in another folder give the same
# objects, and a compiler cache shared by both folders serves either.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag("-ffile-prefix-map=a=b" ORVATEL_HAS_FILE_PREFIX_MAP)
if(ORVATEL_HAS_FILE_PREFIX_MAP)
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
endif()
