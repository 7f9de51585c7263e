# scoreboard_add_test(): the one way a test joins the suite, in three shapes.
#
#   scoreboard_add_test(GTEST <target> [PREFIX <prefix>] [PRE_TEST] [DISCOVERY_TIMEOUT <seconds>]
#                       [PROPERTIES <name> <value>...])
#     every case of a googletest program as a test of its own, listed once the program is built
#     (PRE_TEST: when the tests start, for a program that needs what only the run provides).
#   scoreboard_add_test(NAME <name> [ISOLATED] COMMAND <command>... [WORKING_DIRECTORY <folder>]
#                       [PROPERTIES <name> <value>...])
#     one command as one test.
#   scoreboard_add_test(NAME <name> [ISOLATED] WINE_TESTS <program.exe> [X11] [COMMAND <argument>...]
#                       [PROPERTIES ...])
#     a googletest program of the x86_64 Windows build, run under Wine from the folder it was built
#     into; X11 gives Wine an X display of its own (its null driver makes no top-level windows).
#
# ISOLATED runs the command in a network and mount namespace of its own (tests/support/isolate):
# what binds the fixed port or starts a display never meets another test doing the same.
function(scoreboard_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "ISOLATED;PRE_TEST;X11"
                        "GTEST;NAME;PREFIX;DISCOVERY_TIMEOUT;WINE_TESTS;WORKING_DIRECTORY"
                        "COMMAND;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "scoreboard_add_test: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()

  if(arg_GTEST)
    set(discovery NO_PRETTY_VALUES)
    if(arg_PREFIX)
      list(APPEND discovery TEST_PREFIX ${arg_PREFIX})
    endif()
    if(arg_PRE_TEST)
      list(APPEND discovery DISCOVERY_MODE PRE_TEST)
    endif()
    if(arg_DISCOVERY_TIMEOUT)
      list(APPEND discovery DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
    endif()
    if(arg_PROPERTIES)
      list(APPEND discovery PROPERTIES ${arg_PROPERTIES})
    endif()
    gtest_discover_tests(${arg_GTEST} ${discovery})
    return()
  endif()

  if(NOT arg_NAME)
    message(FATAL_ERROR "scoreboard_add_test: a test needs GTEST <target> or NAME <name>")
  endif()
  set(command ${arg_COMMAND})
  if(arg_WINE_TESTS)
    set(program ${CMAKE_BINARY_DIR}/bin/windows/x86_64/${arg_WINE_TESTS})
    if(arg_X11)
      set(command ${SCOREBOARD_WINE_ENV} ${PROJECT_SOURCE_DIR}/tests/support/windows/run_wine_tests_x11.sh
                  ${program} ${arg_COMMAND})
    else()
      set(command ${SCOREBOARD_RUN_WINE_TESTS} ${program} ${arg_COMMAND})
    endif()
  endif()
  if(arg_ISOLATED)
    set(command ${SCOREBOARD_ISOLATE} ${command})
  endif()
  set(where)
  if(arg_WORKING_DIRECTORY)
    set(where WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${command} ${where})
  if(arg_PROPERTIES)
    set_tests_properties(${arg_NAME} PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()
