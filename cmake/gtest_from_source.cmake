# GoogleTest for the Windows test programs, built from the Debian sources (/usr/src/googletest):
# the host's packaged libraries are Linux ones. Gives GTest::gtest and GTest::gtest_main.
set(gtest_root /usr/src/googletest/googletest)
if(NOT EXISTS ${gtest_root}/src/gtest-all.cc)
  message(FATAL_ERROR "GoogleTest sources not found in ${gtest_root} (Debian package googletest)")
endif()
add_library(gtest_from_source STATIC ${gtest_root}/src/gtest-all.cc)
add_library(gtest_main_from_source STATIC ${gtest_root}/src/gtest_main.cc)
# The test framework's speed does not matter; its optimised compile is the slowest step here.
set_source_files_properties(${gtest_root}/src/gtest-all.cc ${gtest_root}/src/gtest_main.cc
                            PROPERTIES COMPILE_OPTIONS -O0)
target_include_directories(gtest_from_source PUBLIC ${gtest_root}/include PRIVATE ${gtest_root})
target_link_libraries(gtest_main_from_source PUBLIC gtest_from_source)
add_library(GTest::gtest ALIAS gtest_from_source)
add_library(GTest::gtest_main ALIAS gtest_main_from_source)
