# The client's settings file (profile format, GBK bytes) and the colour texts stored in it. Qt-free.
add_library(platform_settings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/profile_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colour_text.cpp)
target_include_directories(platform_settings PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_executable(platform_settings_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/profile_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/colour_text_test.cpp)
target_link_libraries(platform_settings_tests PRIVATE platform_settings GTest::gtest_main)
gtest_discover_tests(platform_settings_tests NO_PRETTY_VALUES)
