# Settings files in the profile (INI) format, shared by the server's and the screens' settings.
# On Windows the system's profile functions read and write them.
add_library(platform_profile_file STATIC)
target_include_directories(platform_profile_file PUBLIC ${CMAKE_CURRENT_LIST_DIR})
if(WIN32)
  target_sources(platform_profile_file PRIVATE ${CMAKE_CURRENT_LIST_DIR}/profile_file_win32.cpp)
  target_link_libraries(platform_profile_file PRIVATE kernel32)
else()
  target_sources(platform_profile_file PRIVATE ${CMAKE_CURRENT_LIST_DIR}/profile_file_posix.cpp
                                               ${CMAKE_CURRENT_LIST_DIR}/file_replace_posix.cpp)
  target_link_libraries(platform_profile_file PRIVATE platform_unique_fd)
endif()
