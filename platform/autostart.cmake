# Login items for the current user: the Run key on Windows, a freedesktop autostart entry
# elsewhere. The item starts the running program, whose path comes with it.
if(WIN32)
  add_library(platform_autostart STATIC ${CMAKE_CURRENT_LIST_DIR}/autostart_win32.cpp)
  target_link_libraries(platform_autostart PRIVATE advapi32 shell32)
else()
  add_library(platform_autostart STATIC
    ${CMAKE_CURRENT_LIST_DIR}/autostart_xdg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cpp)
endif()
target_include_directories(platform_autostart PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(platform_autostart PUBLIC platform_program_path)
