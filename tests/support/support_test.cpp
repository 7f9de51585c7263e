// The test helpers themselves: if these fail, every black-box test would fail for the wrong reason.
#include <gtest/gtest.h>

#include "child_process.h"
#include <signal.h>

#include "raw_peer.h"
#include "screen_log.h"
#include "seat_polls.h"
#include "wait.h"
#include "x11_tools.h"
#include "xvfb.h"

using namespace testsupport;
using namespace std::chrono_literals;

TEST(TestSupport, XvfbGivesADisplayOfTheAskedSize) {
  Xvfb x(640, 480);
  const QImage shot = Screenshot(x.display());
  EXPECT_EQ(shot.size(), QSize(640, 480));
}

TEST(TestSupport, PeerAndListenerCarryBytesBothWays) {
  RawListener listener(45678);
  RawPeer client;
  ASSERT_TRUE(client.Connect(45678));
  RawPeer server = listener.Accept();
  client.Send(std::string("ab\0c", 4));
  EXPECT_EQ(server.ReceiveExactly(4), std::string("ab\0c", 4));
  server.Close();
  EXPECT_TRUE(client.WaitClosed());
}

TEST(TestSupport, ChildProcessReportsExitStatusAndEnvironment) {
  ChildProcess ok({"/bin/sh", "-c", "test \"$X\" = 1"}, {{"X", "1"}});
  EXPECT_EQ(ok.Wait(std::chrono::seconds(10)), 0);
  ChildProcess sleeper({"/bin/sleep", "60"});
  EXPECT_TRUE(sleeper.Running());
  EXPECT_EQ(sleeper.Stop(), 128 + 15);
}

TEST(TestSupport, SeatPollsKeepPollingUntilThePeerHasGone) {
  RawListener listener(45679);
  RawPeer client;
  ASSERT_TRUE(client.Connect(45679));
  RawPeer server = listener.Accept();
  SeatPolls polls(client, "poll", 20ms);
  EXPECT_EQ(server.ReceiveExactly(12, 10s), "pollpollpoll");
  EXPECT_FALSE(polls.failed());
  // The other side closes: a later poll fails, quietly.
  server.Close();
  EXPECT_TRUE(WaitUntil([&] { return polls.failed(); }, 10s));
}

// A screen's log read for its last connection event, as a day of connections, drops and a
// registration on another seat leave it.
TEST(TestSupport, ScreenLogTellsTheLastConnectionEvent) {
  struct Case {
    std::string log;
    bool registered_as_2;
    bool dropped;
  };
  const std::string registered_2 = "10:00:00.001 已连上服务器 127.0.0.1:6688，并以座号 2 注册\n";
  const std::string registered_3 = "10:00:00.001 已连上服务器 127.0.0.1:6688，并以座号 3 注册\n";
  const std::string dropped = "10:00:01.002 与服务器 127.0.0.1:6688 的连线已中断\n";
  const std::vector<Case> cases{
      {"", false, false},
      {"10:00:00.000 以座号 2 连线服务器 127.0.0.1:6688\n", false, false},
      {registered_2, true, false},
      {registered_2 + dropped, false, true},
      {registered_2 + dropped + registered_2, true, false},
      {registered_2 + dropped + registered_3, false, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "scoreboard-client.log", c.log);
    EXPECT_EQ(ScreenRegistered(dir.path(), "2"), c.registered_as_2) << c.log;
    EXPECT_EQ(ScreenDropped(dir.path()), c.dropped) << c.log;
  }
  TempDir dir;
  WriteFile(dir / "scoreboard-client.log", registered_3);
  EXPECT_TRUE(ScreenRegistered(dir.path()));
}

// A process the isolated command leaves behind holds a lock on a file; the lock is free again
// once that process has been ended.
class IsolateEndsEverything : public testing::Test {
 protected:
  bool LockFree() { return ChildProcess({"/usr/bin/flock", "-n", lock_, "true"}).Wait(10s) == 0; }
  TempDir dir_;
  std::string lock_ = dir_ / "held";
  // In a session of its own, as a daemon (a wineserver, say) is: out of reach of its group.
  std::string leave_behind_ = "/usr/bin/setsid /usr/bin/flock " + lock_ + " /bin/sleep 300 &";
};

TEST_F(IsolateEndsEverything, WhenTheCommandEnds) {
  ChildProcess isolated({SCOREBOARD_ISOLATE_SCRIPT, "/bin/sh", "-c",
                         leave_behind_ + " while /usr/bin/flock -n " + lock_ + " true; do sleep 0.05; done; exit 3"});
  EXPECT_EQ(isolated.Wait(30s), 3);
  EXPECT_TRUE(WaitUntil([&] { return LockFree(); }, 10s));
}

TEST_F(IsolateEndsEverything, WhenItIsKilled) {
  ChildProcess isolated({SCOREBOARD_ISOLATE_SCRIPT, "/bin/sh", "-c", leave_behind_ + " wait"});
  ASSERT_TRUE(WaitUntil([&] { return !LockFree(); }, 30s));
  // As a test's timeout does: the wrapper alone, not its process group.
  isolated.Signal(SIGKILL);
  EXPECT_TRUE(WaitUntil([&] { return LockFree(); }, 10s));
}
