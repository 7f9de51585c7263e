# The client's settings file (profile format, GBK bytes) and the colour texts stored in it. Qt-free;
# the file's atomic replace is POSIX, so this builds where the client does.
if(NOT WIN32)
  add_library(platform_settings STATIC
    ${CMAKE_CURRENT_LIST_DIR}/profile_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/colour_text.cpp)
  target_include_directories(platform_settings PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(platform_settings PUBLIC common)
endif()
