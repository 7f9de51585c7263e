# The owner of a POSIX file descriptor, for the units that open files themselves. Header only.
if(NOT WIN32)
  add_library(platform_unique_fd INTERFACE)
  target_include_directories(platform_unique_fd INTERFACE ${CMAKE_CURRENT_LIST_DIR})
endif()
