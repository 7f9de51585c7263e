# Command-line answers and errors for the person at a console: UTF-8 on a terminal, and on
# Windows the parent's console borrowed by a GUI program, written in UTF-16.
if(WIN32)
  add_library(platform_console STATIC ${CMAKE_CURRENT_LIST_DIR}/console_text_win32.cpp)
else()
  add_library(platform_console STATIC ${CMAKE_CURRENT_LIST_DIR}/console_text_posix.cpp)
endif()
target_include_directories(platform_console PUBLIC ${CMAKE_CURRENT_LIST_DIR})
