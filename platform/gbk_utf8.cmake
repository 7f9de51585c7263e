# GBK and UTF-8 one into the other without a toolkit: iconv, or code page 936 on Windows.
if(WIN32)
  add_library(platform_gbk_utf8 STATIC ${CMAKE_CURRENT_LIST_DIR}/gbk_utf8_win32.cpp)
else()
  add_library(platform_gbk_utf8 STATIC ${CMAKE_CURRENT_LIST_DIR}/gbk_utf8_iconv.cpp)
  target_link_libraries(platform_gbk_utf8 PRIVATE platform_iconv)
endif()
target_link_libraries(platform_gbk_utf8 PRIVATE common)
target_include_directories(platform_gbk_utf8 PUBLIC ${CMAKE_CURRENT_LIST_DIR})
