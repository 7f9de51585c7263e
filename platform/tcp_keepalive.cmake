#TCP keepalive on connected sockets, for the server 's accepted connections and the screens'.
add_library(platform_keepalive STATIC ${CMAKE_CURRENT_LIST_DIR} / tcp_keepalive_posix.cpp)
    target_include_directories(platform_keepalive PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_executable(platform_keepalive_tests ${CMAKE_CURRENT_LIST_DIR}/tests/tcp_keepalive_test.cpp)
target_link_libraries(platform_keepalive_tests PRIVATE platform_keepalive GTest::gtest_main)
gtest_discover_tests(platform_keepalive_tests)
