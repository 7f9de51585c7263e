# What the system measures on a connected TCP socket: the server's control room reads it.
if(WIN32)
  add_library(platform_tcp_line STATIC ${CMAKE_CURRENT_LIST_DIR}/tcp_line_win32.cpp)
  target_link_libraries(platform_tcp_line PUBLIC ws2_32)
else()
  add_library(platform_tcp_line STATIC ${CMAKE_CURRENT_LIST_DIR}/tcp_line_linux.cpp)
endif()
target_include_directories(platform_tcp_line PUBLIC ${CMAKE_CURRENT_LIST_DIR})
