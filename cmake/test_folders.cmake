# add_test_folders(<linux folder> <windows folder>): a unit's tests. On Linux its Linux tests; in
# a Windows configuration its Wine test programs when they are wanted (SCOREBOARD_WINE_TESTS),
# which the Linux build then runs.
function(add_test_folders linux_folder windows_folder)
  if(NOT WIN32)
    add_subdirectory(${linux_folder})
  elseif(SCOREBOARD_WINE_TESTS)
    add_subdirectory(${windows_folder})
  endif()
endfunction()
