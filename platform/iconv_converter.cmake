# The owner of an iconv converter, for the units on Linux that convert texts with iconv. Header only.
if(NOT WIN32)
  add_library(platform_iconv INTERFACE)
  target_include_directories(platform_iconv INTERFACE ${CMAKE_CURRENT_LIST_DIR})
endif()
