# Key synthesis on X11 (XTest): the system key input behind key_sink.h. The Windows form
# (key_sink_win32.cpp) is built by the publics library's cross build.
find_package(X11 REQUIRED)
if(NOT TARGET X11::Xtst)
  message(FATAL_ERROR "the XTest library (libxtst-dev) is missing")
endif()
add_library(platform_keysend STATIC ${CMAKE_CURRENT_LIST_DIR}/key_sink_xtest.cpp)
target_include_directories(platform_keysend PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(platform_keysend PUBLIC platform_keysyms PRIVATE X11::X11 X11::Xtst)
