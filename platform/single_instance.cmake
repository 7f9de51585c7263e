# The machine-wide single-instance lock of the server program: a named mutex on Windows, an
# abstract Unix socket elsewhere.
if(WIN32)
  add_library(platform_single_instance STATIC ${CMAKE_CURRENT_LIST_DIR}/single_instance_win32.cpp)
  target_link_libraries(platform_single_instance PRIVATE kernel32)
else()
  add_library(platform_single_instance STATIC ${CMAKE_CURRENT_LIST_DIR}/single_instance_unix.cpp)
endif()
target_include_directories(platform_single_instance PUBLIC ${CMAKE_CURRENT_LIST_DIR})
