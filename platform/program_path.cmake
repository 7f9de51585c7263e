# The running program's own file and arguments: where the login items start it from, and where
# the programs find the files that lie beside them.
if(WIN32)
  add_library(platform_program_path STATIC ${CMAKE_CURRENT_LIST_DIR}/program_path_win32.cpp)
  target_link_libraries(platform_program_path PRIVATE shell32)
else()
  add_library(platform_program_path STATIC ${CMAKE_CURRENT_LIST_DIR}/program_path_linux.cpp)
endif()
