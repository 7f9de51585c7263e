// The real screen program against a scripted server that misbehaves: garbage, rosters with
// absurd counts, replies cut and joined at every offset, a connection cut off. The screen must
// keep running, show that it is disconnected once the connection is gone, and connect again
// when the operator asks.
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "peer_messages.h"
#include "programs.h"
#include "raw_peer.h"
#include "screen_log.h"
#include "wait.h"
#include "xvfb.h"

namespace reliability {
namespace {

using namespace std::chrono_literals;
using testsupport::RawPeer;
using testsupport::WaitUntil;

class ScreenAgainstBadServer : public testing::Test {
 protected:
  void SetUp() override {
    screen_ = std::make_unique<Program>(SCOREBOARD_CLIENT_BINARY, display_.display());
    screen_->Start({"--connect", "127.0.0.1", "--seat", "1"});
    AcceptScreen();
  }

  // Takes the screen's connection and its register message.
  void AcceptScreen() {
    server_ = listener_.Accept(30s);
    ASSERT_GE(server_.fd(), 0) << screen_->Log();
    ASSERT_EQ(server_.ReceiveExactly(18, 30s), Register("1"));
    ASSERT_TRUE(WaitUntil([this] { return testsupport::ScreenRegistered(screen_->folder().path(), "1"); }, 30s));
  }

  // The screen still answers to its timer: a poll comes within a few intervals, once it has
  // worked through what it was sent (slowly on a busy machine).
  void ExpectStillPolling() {
    std::string got;
    EXPECT_TRUE(WaitUntil(
        [&] {
          got += server_.Receive(200ms, 0ms);
          return got.find(Poll("1")) != std::string::npos;
        },
        30s, 0ms))
        << screen_->Log();
    EXPECT_TRUE(screen_->Running()) << screen_->Log();
  }

  // After the connection is gone the screen shows it, keeps running, and, started unattended,
  // connects again by itself about a second later.
  void ExpectDisconnectedThenReconnect() {
    EXPECT_TRUE(WaitUntil([this] { return testsupport::ScreenDropped(screen_->folder().path()); }, 30s))
        << screen_->Log();
    ASSERT_TRUE(screen_->Running()) << screen_->Log();
    AcceptScreen();
    server_.Send(SplashReply('1'));
    ExpectStillPolling();
  }

  void SendAll(const std::string& bytes) {
    // The screen may drop the connection under some of this; that is its right.
    if (send(server_.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) return;
  }

  testsupport::Xvfb display_{1024, 768};
  testsupport::RawListener listener_{kPort};
  RawPeer server_;
  std::unique_ptr<Program> screen_;
};

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

TEST_F(ScreenAgainstBadServer, GarbageAndAbsurdRostersThenAClose) {
  // Garbage, alone and behind the signatures the screen looks for.
  const long resident_at_start = ResidentKib(screen_->pid());
  for (unsigned seed = 0; seed < 10; ++seed) SendAll(RandomBytes(1 << 20, seed));
  for (int i = 0; i < 50; ++i) {
    SendAll(Signature(10, 15) + RandomBytes(static_cast<std::size_t>(i * 37), static_cast<unsigned>(i)));
    SendAll(Signature(15, 10) +
            RandomBytes(static_cast<std::size_t>(i * 41), static_cast<unsigned>(i + 100)));
  }
  ExpectStillPolling();
  std::printf("screen resident %ld MiB before 10 MB of garbage, %ld MiB after\n", resident_at_start / 1024,
              ResidentKib(screen_->pid()) / 1024);
  EXPECT_LT(ResidentKib(screen_->pid()) - resident_at_start, 48 * 1024 + AllocatorSlackKib());

  // Rosters whose counts promise far more than they hold, or less than nothing.
  SendAll(Roster({}, 0x7FFFFFFF));
  SendAll(Roster({{"1", 7}, {"2", 8}}, 0x7FFFFFFF));
  SendAll(Roster({{"1", 7}}, -1));
  SendAll(Roster({{std::string(300, 'x'), 1}, {"3", 9}}, 2));
  SendAll(Roster({{"1", 7}}, 3).substr(0, 23));  // cut inside its handle
  const long resident_before = ResidentKib(screen_->pid());
  std::string many;
  for (int i = 0; i < 1000000; ++i) many += {'5', '\0', '\1', '\0', '\0', '\0'};
  SendAll(Roster({}, 0x7FFFFFFF) + many);
  ExpectStillPolling();
  // A roster is five bytes an entry on the wire; the screen keeps no more than a few hundred.
  const long resident_after = ResidentKib(screen_->pid());
  std::printf("screen resident %ld MiB before a 6 MB roster, %ld MiB after, peak %ld MiB\n",
              resident_before / 1024, resident_after / 1024, PeakResidentKib(screen_->pid()) / 1024);
  EXPECT_LT(resident_after - resident_before, 48 * 1024 + AllocatorSlackKib());

  server_.Close();
  ExpectDisconnectedThenReconnect();
}

TEST_F(ScreenAgainstBadServer, RepliesCutAndJoinedAtEveryOffsetThenAReset) {
  const std::string replies[] = {ResultReply('1', "Team A,95"), ResultReply('1', "-1,7"), SplashReply('1'),
                                 EmptyReply('1'), Roster({{"1", 12}}, 1)};
  for (const std::string& reply : replies) {
    for (std::size_t k = 1; k < reply.size(); ++k) {
      SendAll(reply.substr(0, k));
      std::this_thread::sleep_for(2ms);
      // The rest of this one, joined to a whole one and the start of a third.
      SendAll(reply.substr(k) + reply + reply.substr(0, k));
      std::this_thread::sleep_for(2ms);
    }
  }
  ExpectStillPolling();

  // The connection is reset rather than closed, in the middle of a roster.
  SendAll(Roster({{"1", 7}, {"2", 8}}, 2).substr(0, 25));
  const linger abort_on_close{1, 0};
  setsockopt(server_.fd(), SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
  server_.Close();
  ExpectDisconnectedThenReconnect();
}

}  // namespace
}  // namespace reliability
