# Login items for the current user: the Run key on Windows, a freedesktop autostart entry
# elsewhere; and the running program's own path, which the item starts.
if(WIN32)
  add_library(platform_autostart STATIC
    ${CMAKE_CURRENT_LIST_DIR}/autostart_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_path_win32.cpp)
  target_link_libraries(platform_autostart PRIVATE advapi32 shell32)
else()
  add_library(platform_autostart STATIC
    ${CMAKE_CURRENT_LIST_DIR}/autostart_xdg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_path_linux.cpp)
endif()
target_include_directories(platform_autostart PUBLIC ${CMAKE_CURRENT_LIST_DIR})
