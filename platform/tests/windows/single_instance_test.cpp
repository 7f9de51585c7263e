// The named-mutex lock across processes.
#include <gtest/gtest.h>

#include "single_instance.h"
#include "wine_support.h"

namespace {

std::string ProbeCommand(const std::string& name) {
  std::string command(1, '"');  // appended, not "\"" + ...: g++ 12 warns falsely on that at -O2
  command += (wine_test::ProgramFolder() / "platform_wine_tests.exe").string();
  command += "\" --probe-mutex ";
  command += name;
  return command;
}

TEST(SingleInstance, ASecondProcessFindsTheLockTakenUntilItIsReleased) {
  const std::string name = "ScoreboardWineTest" + std::to_string(GetCurrentProcessId());
  auto lock = platform::AcquireSingleInstance(name);
  ASSERT_TRUE(lock);
  EXPECT_EQ(wine_test::Run(ProbeCommand(name)), 3);
  // In this process too: a second take of the held name is refused.
  EXPECT_EQ(platform::AcquireSingleInstance(name), nullptr);
  lock.reset();
  EXPECT_EQ(wine_test::Run(ProbeCommand(name)), 0);
}

}  // namespace
