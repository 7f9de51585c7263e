// The test helpers themselves: if these fail, every black-box test would fail for the wrong reason.
#include <gtest/gtest.h>

#include "child_process.h"
#include "raw_peer.h"
#include "wait.h"
#include "x11_tools.h"
#include "xvfb.h"

using namespace testsupport;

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
