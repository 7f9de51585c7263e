# TCP keepalive on connected sockets: the server's accepted connections and the screens'.
if(WIN32)
  add_library(platform_keepalive STATIC ${CMAKE_CURRENT_LIST_DIR}/tcp_keepalive_win32.cpp)
  target_link_libraries(platform_keepalive PUBLIC ws2_32)
else()
  add_library(platform_keepalive STATIC ${CMAKE_CURRENT_LIST_DIR}/tcp_keepalive_posix.cpp)
endif()
target_include_directories(platform_keepalive PUBLIC ${CMAKE_CURRENT_LIST_DIR})
