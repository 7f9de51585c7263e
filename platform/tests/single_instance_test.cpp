/*
 * Tests the single-instance lock: a held name refuses a second holder but not another name, and is
 * freed when the holder releases it or its process is killed. Names end in the process id, so
 * concurrent runs do not collide.
 */
#include "single_instance.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string UniqueName(const char* what) {
  return std::string("scoreboard-test-") + what + std::to_string(::getpid());
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  const std::string name = UniqueName("a");
  auto first = platform::AcquireSingleInstance(name);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(platform::AcquireSingleInstance(name), nullptr);
  EXPECT_NE(platform::AcquireSingleInstance(name + "-other"), nullptr);
  first.reset();
  EXPECT_NE(platform::AcquireSingleInstance(name), nullptr);
}

TEST(SingleInstance, KilledHolderFreesTheName) {
  const std::string name = UniqueName("b");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child takes the lock, reports through the pipe, then waits to be killed; the parent checks
  // only after reading that report.
  if (child == 0) {
    auto lock = platform::AcquireSingleInstance(name);
    const char held = lock ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(2);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(held, 'y');
  EXPECT_EQ(platform::AcquireSingleInstance(name), nullptr);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_NE(platform::AcquireSingleInstance(name), nullptr);
}

}  // namespace
