# Names of keys outside the shortcut notation's fixed table, from the keyboard layout: the key-name
# text of the key's scan code on Windows, the display's keyboard mapping on X11.
if(WIN32)
  add_library(platform_key_names STATIC ${CMAKE_CURRENT_LIST_DIR}/layout_key_names_win32.cpp)
  target_link_libraries(platform_key_names PUBLIC common PRIVATE user32)
else()
  find_package(X11 REQUIRED)
  add_library(platform_key_names STATIC ${CMAKE_CURRENT_LIST_DIR}/layout_key_names_x11.cpp)
  target_link_libraries(platform_key_names PUBLIC common PRIVATE platform_keysyms X11::X11)
endif()
target_include_directories(platform_key_names PUBLIC ${CMAKE_CURRENT_LIST_DIR})
