# The PC's own IPv4 addresses, for the server's status line and its log.
add_library(platform_local_addresses STATIC)
target_include_directories(platform_local_addresses PUBLIC ${CMAKE_CURRENT_LIST_DIR})
if(WIN32)
  target_sources(platform_local_addresses PRIVATE ${CMAKE_CURRENT_LIST_DIR}/local_addresses_win32.cpp)
  target_link_libraries(platform_local_addresses PRIVATE iphlpapi ws2_32)
else()
  target_sources(platform_local_addresses PRIVATE ${CMAKE_CURRENT_LIST_DIR}/local_addresses_posix.cpp)
endif()
