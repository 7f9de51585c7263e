# UDP broadcasts and datagrams on the event loop, for finding the server: Winsock reported to a
# window's message loop on Windows, a QSocketNotifier on Qt's elsewhere.
if(WIN32)
  add_library(platform_udp STATIC ${CMAKE_CURRENT_LIST_DIR}/udp_port_win32.cpp)
  target_link_libraries(platform_udp PUBLIC ws2_32 PRIVATE user32 kernel32)
else()
  find_package(Qt6 REQUIRED COMPONENTS Core)
  add_library(platform_udp STATIC ${CMAKE_CURRENT_LIST_DIR}/udp_port_posix.cpp)
  target_link_libraries(platform_udp PRIVATE Qt6::Core platform_unique_fd)
endif()
target_include_directories(platform_udp PUBLIC ${CMAKE_CURRENT_LIST_DIR})
