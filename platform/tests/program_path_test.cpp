// The running program's own path: the 8-bit text the programs build paths from agrees with the
// system's full path, and its folder is what lies before the file name, separator included.
#include <gtest/gtest.h>

#include <string>

#include "platform/program_path.h"

namespace {

TEST(ProgramPathText, NamesTheRunningProgramAndSplitsAfterTheLastSeparator) {
  const std::string path = platform::ProgramPathText();
  const std::string folder = platform::ProgramFolderText();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.back() == '/' || folder.back() == '\\') << folder;
  ASSERT_EQ(path.compare(0, folder.size(), folder), 0) << path;
  const std::string name = path.substr(folder.size());
  EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << name;
  // The test programs' names are plain ASCII, the same in every code page.
  EXPECT_EQ(name, platform::ProgramPath().filename().string());
}

}  // namespace
