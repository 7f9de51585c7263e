# What both programs' Qt windows share: GBK texts shown and typed.
if(NOT WIN32)
  find_package(Qt6 REQUIRED COMPONENTS Core)
  add_library(platform_qt STATIC ${CMAKE_CURRENT_LIST_DIR}/qt/gbk_text.cpp)
  target_include_directories(platform_qt PUBLIC ${CMAKE_CURRENT_LIST_DIR}/qt)
  target_link_libraries(platform_qt PUBLIC Qt6::Core)
endif()
