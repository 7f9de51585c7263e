# The virtual-key to keysym table and the keyboard mapping of the X11 backends: Qt-free, shared by
# the hotkey grabs, the key synthesis and the key names. Windows takes virtual keys as they are.
if(NOT WIN32)
  add_library(platform_keysyms STATIC
    ${CMAKE_CURRENT_LIST_DIR}/vk_keysyms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_keyboard_map.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_keyboard_map_xlib.cpp)
  target_include_directories(platform_keysyms PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  find_package(X11 REQUIRED)
  target_link_libraries(platform_keysyms PRIVATE X11::X11)
endif()
