// The platform's Wine test program. Besides the tests it plays a second process for them:
//   platform_wine_tests --probe-mutex NAME   exits 3 when another process holds the lock NAME,
//                                            0 when it could take it.
#include <gtest/gtest.h>

#include <cstring>

#include "single_instance.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--probe-mutex") == 0)
    return platform::AcquireSingleInstance(argv[2]) ? 0 : 3;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
