# System-wide hotkeys: RegisterHotKey on Windows; on X11 key grabs on Qt's own connection
# (nothing happens without a display).
if(WIN32)
  add_library(platform_hotkeys STATIC ${CMAKE_CURRENT_LIST_DIR}/hotkeys_win32.cpp)
  target_link_libraries(platform_hotkeys PRIVATE user32 kernel32)
else()
  find_package(Qt6 REQUIRED COMPONENTS Gui)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
  add_library(platform_hotkeys STATIC ${CMAKE_CURRENT_LIST_DIR}/hotkeys_x11.cpp)
  target_link_libraries(platform_hotkeys PUBLIC Qt6::Gui PRIVATE platform_keysyms PkgConfig::XCB)
endif()
target_include_directories(platform_hotkeys PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(platform_hotkeys PUBLIC common PRIVATE platform_key_names)
