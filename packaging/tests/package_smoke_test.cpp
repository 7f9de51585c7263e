// The package as an operator gets it: unpacked in a folder of its own, its server and a screen
// run from there, and its sendkey presses the server's results hotkey.
//   package_smoke_tests PACKAGE.tar.gz FOLDER_NAME
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "access_setting.h"
#include "child_process.h"
#include "message_bytes.h"
#include "raw_peer.h"
#include "seat_polls.h"
#include "wait.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testsupport::bytes;
using testsupport::ChildProcess;
using testsupport::RawPeer;

constexpr std::uint16_t kPort = 6688;
const char* g_package = nullptr;
const char* g_folder_name = nullptr;

class UnpackedPackage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(g_package)) << g_package;
    ChildProcess tar({"/bin/tar", "-xzf", g_package, "-C", unpacked_.path()}, {}, {}, unpacked_ / "tar.log");
    ASSERT_EQ(tar.Wait(60s), 0) << testsupport::ReadFile(unpacked_ / "tar.log");
    folder_ = fs::path(unpacked_.path()) / g_folder_name;
    fs::create_directories(runtime_ / "rt");
  }

  // A program of the package, started from another folder: it must find what it needs beside itself.
  std::unique_ptr<ChildProcess> Start(const std::string& program, std::vector<std::string> args = {}) {
    args.insert(args.begin(), (folder_ / program).string());
    return std::make_unique<ChildProcess>(
        args,
        std::map<std::string, std::string>{
            {"DISPLAY", x_.display()}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", runtime_ / "rt"}},
        runtime_.path(), runtime_ / (program + ".log"));
  }

  std::string Log(const std::string& program) { return testsupport::ReadFile(runtime_ / (program + ".log")); }

  testsupport::TempDir unpacked_;
  testsupport::TempDir runtime_;
  fs::path folder_;
  testsupport::Xvfb x_;
};

TEST_F(UnpackedPackage, HoldsOneFolderWithTheProgramsTheLibraryTheReadmeAndASampleResultFile) {
  std::set<std::string> top;
  for (const auto& entry : fs::directory_iterator(unpacked_.path()))
    if (entry.path().filename() != "tar.log") top.insert(entry.path().filename().string());
  EXPECT_EQ(top, std::set<std::string>{g_folder_name});
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder_)) files.insert(entry.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"README.md", "操作手册.md", "libpublics.so", "scoreboard-client",
                                          "scoreboard-result1.txt", "scoreboard-server", "sendkey"}));
  for (const char* program : {"scoreboard-client", "scoreboard-server", "sendkey"})
    EXPECT_EQ(::access((folder_ / program).c_str(), X_OK), 0) << program;

  // The package's name carries the version that its server reports.
  ChildProcess version({(folder_ / "scoreboard-server").string(), "--version"},
                       {{"DISPLAY", testsupport::kUnset}}, runtime_.path(), runtime_ / "version.log");
  ASSERT_EQ(version.Wait(20s), 0) << Log("version");
  const std::string folder_name = g_folder_name;  // scoreboard-<version>-linux-<machine>
  const std::string package_version = folder_name.substr(11, folder_name.find("-linux-") - 11);
  EXPECT_EQ(Log("version"), "scoreboard-server " + package_version + "\n");
}

TEST_F(UnpackedPackage, ItsServerAndScreenRunFromWhereItWasUnpackedAndItsSendkeyDrivesThem) {
  const auto server = Start("scoreboard-server");
  RawPeer peer;
  ASSERT_TRUE(peer.Connect(kPort, 30s)) << Log("scoreboard-server");
  peer.Send(Register('2'));
  ASSERT_EQ(peer.ReceiveExactly(RosterHeader(1).size(), 10s), RosterHeader(1));
  // Polls as a screen does while the screen and sendkey start, however slowly: the server keeps
  // only seats that speak. They go unanswered until the hotkey and are found among what arrives.
  testsupport::SeatPolls polls(peer, Poll('2'));

  // The screen registers seat 1: every registered peer gets the roster of both seats.
  const auto screen = Start("scoreboard-client", {"--connect", "127.0.0.1", "--seat", "1"});
  std::string received;
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        received += peer.Receive(200ms, 20ms);
        return received.find(RosterHeader(2)) != std::string::npos;
      },
      30s))
      << Log("scoreboard-client");

  // The sample result file's second line, "上海蓝队<TAB>蓝队<TAB>87.25" in GBK, for seat 2.
  ChildProcess sendkey({(folder_ / "sendkey").string(), "Ctrl+Shift+Alt+R", publics::BuiltInAccessText()},
                       {{"DISPLAY", x_.display()}}, runtime_.path(), runtime_ / "sendkey.log");
  ASSERT_EQ(sendkey.Wait(30s), 0) << testsupport::ReadFile(runtime_ / "sendkey.log");
  const std::string expected = Reply('2', '\x0F', "\xC0\xB6\xB6\xD3,87.25");
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        peer.Send(Poll('2'));
        const std::string reply = peer.Receive(300ms, 100ms);
        return reply.find(expected) != std::string::npos;
      },
      30s, 0ms))
      << Log("scoreboard-server");
  EXPECT_TRUE(screen->Running()) << Log("scoreboard-client");
  EXPECT_TRUE(server->Running()) << Log("scoreboard-server");
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: package_smoke_tests PACKAGE.tar.gz FOLDER_NAME\n");
    return 2;
  }
  g_package = argv[1];
  g_folder_name = argv[2];
  return RUN_ALL_TESTS();
}
