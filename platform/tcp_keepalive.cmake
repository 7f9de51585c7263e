# TCP keepalive on connected sockets: the server's accepted connections and the screens'.
if(NOT WIN32)
  add_library(platform_keepalive STATIC ${CMAKE_CURRENT_LIST_DIR}/tcp_keepalive_posix.cpp)
  target_include_directories(platform_keepalive PUBLIC ${CMAKE_CURRENT_LIST_DIR})
endif()
