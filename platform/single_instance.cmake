# The machine-wide single-instance lock of the server program.
add_library(platform_single_instance STATIC ${CMAKE_CURRENT_LIST_DIR}/single_instance_unix.cpp)
target_include_directories(platform_single_instance PUBLIC ${CMAKE_CURRENT_LIST_DIR})
