# ORVATEL_SOURCE_DATE_EPOCH: the time that stands for "when this was made" in
# whatever the build dates (the packages' time stamps, the manual page's date),
# so that two builds of one commit give the same bytes: SOURCE_DATE_EPOCH from
# the environment where given, else the time of the checkout's last commit.
# Empty for sources outside git: the packages then carry the time they are
# made, and the manual page the date written in it.
#
# The value is taken at configure time; a new commit makes the build configure
# again (the reference log of HEAD changes), so the value never lags behind.
set(ORVATEL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(ORVATEL_SOURCE_DATE_EPOCH STREQUAL "")
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE ORVATEL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE asked ERROR_QUIET)
  if(NOT asked EQUAL 0)
    set(ORVATEL_SOURCE_DATE_EPOCH "")
  endif()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} rev-parse --path-format=absolute --git-path logs/HEAD
    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(head_log AND EXISTS ${head_log})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
  endif()
endif()
if(NOT ORVATEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]*$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${ORVATEL_SOURCE_DATE_EPOCH}', not a number of seconds")
endif()
