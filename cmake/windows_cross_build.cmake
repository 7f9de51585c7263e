# The Windows forms: this same source tree configured once per architecture with its MinGW-w64
# toolchain file, built into windows/<arch>/ with its programs in bin/windows/<arch>/. Only x86_64
# runs here (under wine64); the i686 forms are built and their export table is checked. The host's
# scramble_texts writes the stored-text headers of both builds.
set(SCOREBOARD_WINDOWS_ARCHES "" CACHE INTERNAL "architectures of the Windows cross build")
# What every architecture's sub-build makes for the halls' PCs, in bin/windows/<arch>/: what the
# Windows packages hold. The screen program joins once its Win32 front end is in the tree.
set(windows_deliverables scoreboard-server.exe sendkey.exe publics.dll)
if(EXISTS ${PROJECT_SOURCE_DIR}/client/windows/CMakeLists.txt)
  list(APPEND windows_deliverables scoreboard-client.exe)
endif()
set(SCOREBOARD_WINDOWS_DELIVERABLES ${windows_deliverables} CACHE INTERNAL "the Windows programs and DLL")
if(NOT SCOREBOARD_WINDOWS)
  return()
endif()

set(windows_off_hint "or configure with -DSCOREBOARD_WINDOWS=OFF to build for Linux alone")
find_program(SCOREBOARD_WINE wine)
find_program(SCOREBOARD_WINESERVER wineserver)
if(NOT SCOREBOARD_WINE OR NOT SCOREBOARD_WINESERVER)
  message(FATAL_ERROR "wine and wineserver run the Windows tests: install wine and wine64, ${windows_off_hint}")
endif()

include(ExternalProject)
set(arches x86_64 i686)
foreach(arch ${arches})
  foreach(tool g++-posix windres objdump strip)
    find_program(SCOREBOARD_MINGW_${tool}_${arch} ${arch}-w64-mingw32-${tool})
    if(NOT SCOREBOARD_MINGW_${tool}_${arch})
      message(FATAL_ERROR "${arch}-w64-mingw32-${tool} is missing: install the MinGW-w64 compilers "
                          "(tools/packages.txt), ${windows_off_hint}")
    endif()
  endforeach()
  set(wine_tests OFF)
  if(arch STREQUAL "x86_64")
    set(wine_tests ON)
  endif()
  set(binary_dir ${CMAKE_BINARY_DIR}/windows/${arch})
  ExternalProject_Add(windows_${arch}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${binary_dir}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-${arch}-w64-mingw32.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DSCOREBOARD_HOST_SCRAMBLE_TEXTS=$<TARGET_FILE:scramble_texts>
      -DSCOREBOARD_BIN_DIR=${CMAKE_BINARY_DIR}/bin/windows/${arch}
      -DSCOREBOARD_WINE_TESTS=${wine_tests}
    # The machine is shared: one cross build at a time, two jobs.
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${binary_dir} -j2
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON
    INSTALL_COMMAND ""
    STEP_TARGETS configure
    DEPENDS scramble_texts)
  # The programs alone, for the show (tools/demo --windows): the sub-build's tests and fuzz
  # replays are built by the whole windows_<arch> target, which tools/test builds.
  list(TRANSFORM windows_deliverables REPLACE "\\.(exe|dll)$" "" OUTPUT_VARIABLE program_targets)
  add_custom_target(windows_${arch}_programs
    COMMAND ${CMAKE_COMMAND} --build ${binary_dir} -j2 --target ${program_targets}
    DEPENDS windows_${arch}-configure
    USES_TERMINAL)
endforeach()
set(SCOREBOARD_WINDOWS_ARCHES ${arches} CACHE INTERNAL "architectures of the Windows cross build")
