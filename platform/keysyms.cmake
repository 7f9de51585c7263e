# The virtual-key to keysym table of the X11 backends: Qt-free, shared by the hotkey grabs and the
# key synthesis. Windows takes virtual keys as they are.
if(NOT WIN32)
  add_library(platform_keysyms STATIC ${CMAKE_CURRENT_LIST_DIR}/vk_keysyms.cpp)
  target_include_directories(platform_keysyms PUBLIC ${CMAKE_CURRENT_LIST_DIR})
endif()
