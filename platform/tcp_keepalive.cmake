#TCP keepalive on connected sockets, for the server 's accepted connections and the screens'.
add_library(platform_keepalive STATIC ${CMAKE_CURRENT_LIST_DIR} / tcp_keepalive_posix.cpp)
    target_include_directories(platform_keepalive PUBLIC ${CMAKE_CURRENT_LIST_DIR})
