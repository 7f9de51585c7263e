# System-wide hotkeys: key grabs on Qt's own X connection (nothing happens without a display).
find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

add_library(platform_hotkeys STATIC ${CMAKE_CURRENT_LIST_DIR}/hotkeys_x11.cpp)
target_include_directories(platform_hotkeys PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(platform_hotkeys PUBLIC Qt6::Gui PRIVATE platform_keysyms PkgConfig::XCB)

if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tests/hotkeys/CMakeLists.txt)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests/hotkeys ${CMAKE_CURRENT_BINARY_DIR}/tests/hotkeys)
endif()
