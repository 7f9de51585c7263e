# Cross-builds publics.dll, sendkey.exe and the Wine test programs, once per architecture, into
# bin/windows/<arch>/ when SCOREBOARD_WINDOWS is on and the MinGW-w64 compilers are there. Only
# x86_64 runs here (under wine64); the i686 forms are built and their export table is checked.
set(SCOREBOARD_WINDOWS_ARCHES "" CACHE INTERNAL "architectures of the Windows cross build")
if(NOT SCOREBOARD_WINDOWS)
  return()
endif()

include(ExternalProject)
set(arches)
foreach(arch x86_64 i686)
  find_program(SCOREBOARD_MINGW_CXX_${arch} ${arch}-w64-mingw32-g++-posix)
  find_program(SCOREBOARD_MINGW_RC_${arch} ${arch}-w64-mingw32-windres)
  if(NOT SCOREBOARD_MINGW_CXX_${arch} OR NOT SCOREBOARD_MINGW_RC_${arch})
    message(STATUS "MinGW-w64 for ${arch} not found: no Windows build for it")
    continue()
  endif()
  set(wine_tests OFF)
  if(arch STREQUAL "x86_64")
    set(wine_tests ON)
  endif()
  set(binary_dir ${CMAKE_BINARY_DIR}/windows/${arch})
  ExternalProject_Add(publics_windows_${arch}
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${binary_dir}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/toolchain-${arch}.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DSCOREBOARD_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DPUBLICS_TEXTS_DIR=${CMAKE_BINARY_DIR}/generated/publics
      -DSCOREBOARD_WINDOWS_BIN=${CMAKE_BINARY_DIR}/bin/windows/${arch}
      -DSCOREBOARD_WINE_TESTS=${wine_tests}
    # The machine is shared: one cross build at a time, two jobs.
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${binary_dir} -j2
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON
    INSTALL_COMMAND ""
    DEPENDS publics_texts_gen)
  list(APPEND arches ${arch})
endforeach()
set(SCOREBOARD_WINDOWS_ARCHES ${arches} CACHE INTERNAL "architectures of the Windows cross build")
