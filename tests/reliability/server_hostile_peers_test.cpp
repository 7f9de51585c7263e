// The real server under load and abuse from the network: a crowd of connections that never
// register, and floods of garbage, of single bytes and of cut messages, while five registered
// screens poll. The screens must be answered throughout, and the server must hold no more
// memory than a handful of connections need.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "peer_messages.h"
#include "programs.h"
#include "raw_peer.h"
#include "seat_polls.h"
#include "server_suite.h"
#include "wait.h"
#include "x11_tools.h"
#include "xvfb.h"

namespace reliability {
namespace {

using namespace std::chrono_literals;
using testsupport::RawPeer;
using Clock = std::chrono::steady_clock;

// Far above what a screen ever waits for, so that a busy test machine never fails the test; a
// server that blocked on one peer would still miss it by seconds.
constexpr auto kReplyTimeout = 5s;
// The peers that send cut messages and single bytes check that each whole message counts once,
// not how fast: they wait for as long as a very busy machine may need.
constexpr auto kCountedReplyTimeout = 30s;

class ServerUnderAbuse : public ServerSuite {
 protected:
  // Five screens, registered as seats 1 to 5 in that order.
  void RegisterFiveSeats() {
    for (char seat = '1'; seat <= '5'; ++seat) {
      seats_.emplace_back();
      ASSERT_TRUE(seats_.back().Connect(kPort, 20s)) << server_->Log();
      seats_.back().Send(Register(std::string(1, seat)));
      inboxes_.push_back(std::make_unique<Inbox>(seats_.back()));
    }
    // Each screen's last roster lists all five.
    for (auto& inbox : inboxes_) ASSERT_TRUE(inbox->ExpectRoster({"1", "2", "3", "4", "5"}, 30s));
  }

  // One poll from every screen; the replies, if any, are left to the caller.
  void PollEverySeat() {
    for (std::size_t i = 0; i < seats_.size(); ++i)
      seats_[i].Send(Poll(std::string(1, static_cast<char>('1' + i))));
  }

  // Presses `keys` until a poll of seat 1 is answered with `reply`. Every screen polls meanwhile,
  // as screens do, or a slow press would leave them silent for longer than the server waits.
  void SwitchMode(const char* keys, const std::string& reply) {
    std::atomic<bool> pressed{false};
    std::thread press([&] { pressed = testsupport::PressKeys(display_->display(), keys); });
    const bool switched = testsupport::WaitUntil(
        [&] {
          PollEverySeat();
          return inboxes_[0]->Expect(reply, 300ms);
        },
        30s, 0ms);
    press.join();
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(switched) << server_->Log();
    // Replies to the polls that went unanswered before the switch may still come: let them land.
    std::this_thread::sleep_for(200ms);
    for (std::size_t i = 0; i < seats_.size(); ++i) {
      seats_[i].Receive(50ms, 50ms);
      inboxes_[i]->Drop();
    }
  }

  // One poll of every seat, each answered with its own reply; returns the slowest answer.
  std::chrono::microseconds PollRound(const std::function<std::string(char)>& reply_of) {
    std::chrono::microseconds slowest{0};
    for (std::size_t i = 0; i < seats_.size(); ++i) {
      const char seat = static_cast<char>('1' + i);
      const auto sent = Clock::now();
      seats_[i].Send(Poll(std::string(1, seat)));
      EXPECT_TRUE(inboxes_[i]->Expect(reply_of(seat), kReplyTimeout)) << "seat " << seat;
      slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent));
    }
    return slowest;
  }

  std::deque<RawPeer> seats_;  // never moves its peers: the inboxes hold on to them
  std::vector<std::unique_ptr<Inbox>> inboxes_;
};

std::string Percentiles(std::vector<std::chrono::microseconds> times) {
  std::sort(times.begin(), times.end());
  auto at = [&](double q) {
    return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))];
  };
  char text[128];
  std::snprintf(text, sizeof text, "median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms",
                static_cast<double>(at(0.5).count()) / 1000, static_cast<double>(at(0.99).count()) / 1000,
                static_cast<double>(times.back().count()) / 1000);
  return text;
}

TEST_F(ServerUnderAbuse, FiveHundredUnregisteredConnectionsDoNotHoldUpTheScreens) {
  RegisterFiveSeats();
  SwitchMode(kSplashKeys, SplashReply('1'));

  // Each of the crowd polls once, unregistered (which splash mode answers), so that the test
  // knows the server took it in before the next one knocks: the listener's queue is short. Then
  // it falls silent; some leave the first bytes of a message hanging, as a peer cut off mid-send.
  // The screens poll meanwhile, a round every two seconds: on a busy machine the crowd takes long
  // enough to come that silent screens would be let go.
  std::vector<RawPeer> crowd(500);
  auto last_round = Clock::now();
  for (std::size_t i = 0; i < crowd.size(); ++i) {
    if (Clock::now() - last_round > 2s) {
      PollRound(SplashReply);
      last_round = Clock::now();
    }
    ASSERT_TRUE(crowd[i].Connect(kPort, 20s)) << "connection " << i;
    crowd[i].Send(Poll("9"));
    ASSERT_EQ(crowd[i].ReceiveExactly(19, kReplyTimeout), SplashReply('9')) << "connection " << i;
    if (i % 5 == 0) crowd[i].Send(Poll("1").substr(0, 1 + i % 17));
  }

  std::vector<std::chrono::microseconds> times;
  for (int round = 0; round < 40; ++round) {
    for (std::size_t i = 0; i < seats_.size(); ++i) {
      const char seat = static_cast<char>('1' + i);
      const auto sent = Clock::now();
      seats_[i].Send(Poll(std::string(1, seat)));
      ASSERT_TRUE(inboxes_[i]->Expect(SplashReply(seat), kReplyTimeout))
          << "round " << round << " seat " << seat;
      times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent));
    }
  }
  const std::string summary = Percentiles(times);
  RecordProperty("reply_times", summary);
  std::printf("replies to 5 seats beside 500 unregistered connections: %s\n", summary.c_str());

  // A newcomer still gets in, and the silent crowd holds no seat.
  RawPeer newcomer;
  ASSERT_TRUE(newcomer.Connect(kPort, 10s));
  newcomer.Send(Register("4"));
  Inbox newcomer_inbox(newcomer);
  EXPECT_TRUE(newcomer_inbox.ExpectRoster({"1", "2", "3", "4", "4", "5"}, 10s));
  crowd.clear();
  PollRound(SplashReply);
  EXPECT_TRUE(server_->Running());
}

TEST_F(ServerUnderAbuse, APeerThatRegistersOverAndOverDoesNotLockTheScreensOut) {
  RegisterFiveSeats();
  // One connection registers seat 1 again and again, until the seat list would be full.
  RawPeer greedy;
  ASSERT_TRUE(greedy.Connect(kPort, 10s));
  std::string registrations;
  for (std::size_t i = seats_.size(); i < 64; ++i) registrations += Register("1");
  greedy.Send(registrations);
  // A screen that comes now still gets its seat, and the five are still served.
  RawPeer late;
  ASSERT_TRUE(late.Connect(kPort, 10s));
  std::this_thread::sleep_for(200ms);  // lets the server take in the registrations first
  late.Send(Register("2"));
  Inbox late_inbox(late);
  EXPECT_TRUE(late_inbox.ExpectRoster({"1", "2", "2", "3", "4", "5"}, 10s))
      << "rosters seen: " << late_inbox.rosters_seen().size()
      << (late.WaitClosed(0ms) ? ", then closed" : "");
  PollEverySeat();  // unanswered, with no mode chosen yet
  EXPECT_TRUE(greedy.WaitClosed(10s));
  SwitchMode(kSplashKeys, SplashReply('1'));
  PollRound(SplashReply);
  EXPECT_TRUE(server_->Running());
}

TEST_F(ServerUnderAbuse, AScreenThatNeverReadsCostsTheServerLittle) {
  RegisterFiveSeats();
  SwitchMode(kSplashKeys, SplashReply('1'));
  // A registered screen that takes nothing off its connection, with the smallest buffer it may have.
  RawPeer deaf;
  const int small = 1;
  ASSERT_TRUE(deaf.Connect(kPort, 10s));
  setsockopt(deaf.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  deaf.Send(Register("5"));
  // It polls all the same, or the server would let it go as silent before the test is through.
  testsupport::SeatPolls polls(deaf, Poll("5"));
  // Another comes and goes thousands of times: each time every registered screen is sent a roster.
  RawPeer churn;
  ASSERT_TRUE(churn.Connect(kPort, 10s));
  std::string comings_and_goings;
  for (int i = 0; i < 200; ++i) comings_and_goings += Register("4") + Leave("4");
  auto churn_for = [&](int batches) {
    for (int batch = 0; batch < batches; ++batch) {
      churn.Send(comings_and_goings);
      churn.Receive(1ms, 1ms);
      PollRound(SplashReply);
    }
  };
  // The first thousand fill whatever the server may rightly hold for the deaf screen (and, in a
  // sanitizer build, its quarantine of freed memory); the next four thousand must add nothing.
  churn_for(5);
  const long resident_before = ResidentKib(server_->pid());
  churn_for(20);
  const long resident_after = ResidentKib(server_->pid());
  std::printf("resident %ld MiB after 1000 rosters to a screen that never reads, %ld MiB after 4000 more\n",
              resident_before / 1024, resident_after / 1024);
  EXPECT_LT(resident_after - resident_before, 8 * 1024 + AllocatorSlackKib());
  EXPECT_TRUE(server_->Running());
}

// Sends `bytes` one at a time, each in its own segment.
void SendByteByByte(RawPeer& peer, const std::string& bytes) {
  for (char c : bytes) {
    peer.Send(std::string(1, c));
    std::this_thread::sleep_for(100us);
  }
}

TEST_F(ServerUnderAbuse, FloodsOfGarbageSingleBytesAndCutMessagesLeaveTheScreensServed) {
  testsupport::WriteFile(server_->folder() / kResultFile,
                         "U1\tS1\t11\r\nU2\tS2\t22\r\nU3\tS3\t33\r\nU4\tS4\t44\r\nU5\tS5\t55\r\n");
  RegisterFiveSeats();
  SwitchMode(kResultKeys, ResultReply('1', "S1,11"));
  auto result_of = [](char seat) { return ResultReply(seat, std::string("S") + seat + "," + seat + seat); };
  const long resident_before = ResidentKib(server_->pid());

  // 10 MB of random bytes on one connection, from a thread of its own.
  std::atomic<bool> flood_done{false};
  std::atomic<std::size_t> flood_sent{0};
  std::thread flood([&] {
    RawPeer peer;
    if (peer.Connect(kPort, 10s)) {
      std::mt19937 random(8);
      std::string chunk(64 * 1024, '\0');
      while (flood_sent < 10 * 1024 * 1024) {
        for (char& c : chunk) c = static_cast<char>(random());
        if (send(peer.fd(), chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) break;  // dropped: fine
        flood_sent += chunk.size();
      }
    }
    flood_done = true;
  });

  // Every helper thread counts itself out when it ends, however it ends.
  std::atomic<int> helpers_running{2};
  struct CountOut {
    std::atomic<int>& running;
    ~CountOut() { --running; }
  };

  // One byte at a time on another: garbage between whole messages, which must still count. It
  // registers a second screen for seat 3 and polls as it.
  std::atomic<int> trickle_answers{0};
  std::thread trickling([&] {
    CountOut count_out{helpers_running};
    RawPeer trickle;
    if (!trickle.Connect(kPort, 10s)) return;
    Inbox inbox(trickle);
    SendByteByByte(trickle, "xyz" + Register("3") + "\x01\x02garbage");
    for (int i = 0; i < 20; ++i) {
      SendByteByByte(trickle, "noise" + Poll("3"));
      if (!inbox.Expect(result_of('3'), kCountedReplyTimeout)) {
        ADD_FAILURE() << "the trickling screen's poll " << i << " went unanswered; it had "
                      << Hex(inbox.pending());
        return;
      }
      ++trickle_answers;
    }
    trickle.Send(Leave("3"));  // waits for the server to read it before the peer goes
    std::this_thread::sleep_for(100ms);
  });

  // Messages cut at every offset on a third: each whole message counts once.
  std::atomic<int> cut_answers{0};
  std::thread cutting([&] {
    CountOut count_out{helpers_running};
    RawPeer cutter;
    if (!cutter.Connect(kPort, 10s)) return;
    Inbox inbox(cutter);
    const std::string reg = Register("2");
    for (std::size_t k = 1; k < reg.size(); ++k) {
      if (k > 1) cutter.Send(Leave("2"));
      cutter.Send(reg.substr(0, k));
      std::this_thread::sleep_for(10ms);
      cutter.Send(reg.substr(k));
    }
    const std::string poll = Poll("2");
    for (std::size_t k = 1; k < poll.size(); ++k) {
      cutter.Send(poll.substr(0, k));
      std::this_thread::sleep_for(10ms);
      cutter.Send(poll.substr(k));
      if (!inbox.Expect(result_of('2'), kCountedReplyTimeout)) {
        ADD_FAILURE() << "the poll cut at " << k << " went unanswered; the cutter had "
                      << Hex(inbox.pending());
        return;
      }
      ++cut_answers;
    }
    cutter.Send(Leave("2"));
    std::this_thread::sleep_for(100ms);
  });

  // Meanwhile every screen is answered with its own line, and after.
  std::vector<std::chrono::microseconds> slowest;
  while (!flood_done || helpers_running > 0) {
    slowest.push_back(PollRound(result_of));
    if (HasFailure()) break;
  }
  flood.join();
  trickling.join();
  cutting.join();
  EXPECT_EQ(trickle_answers, 20);
  EXPECT_EQ(cut_answers, 17);
  for (int round = 0; round < 5; ++round) slowest.push_back(PollRound(result_of));
  EXPECT_GE(flood_sent.load(), std::size_t{1024 * 1024}) << "the flood hardly started";

  // The seat list holds the five screens and nothing from the floods (the two extra screens have
  // left): a newcomer's roster says so.
  RawPeer newcomer;
  ASSERT_TRUE(newcomer.Connect(kPort, 10s));
  newcomer.Send(Register("4"));
  Inbox newcomer_inbox(newcomer);
  EXPECT_TRUE(newcomer_inbox.ExpectRoster({"1", "2", "3", "4", "4", "5"}, 10s))
      << "last roster had "
      << (newcomer_inbox.rosters_seen().empty() ? 0 : newcomer_inbox.rosters_seen().back().size());

  const long resident_after = ResidentKib(server_->pid());
  const std::string summary = "resident " + std::to_string(resident_before / 1024) + " MiB before, " +
                              std::to_string(resident_after / 1024) + " MiB after, peak " +
                              std::to_string(PeakResidentKib(server_->pid()) / 1024) +
                              " MiB; slowest round " + Percentiles(slowest);
  RecordProperty("memory", summary);
  std::printf("after %zu flood bytes: %s (%zu rounds)\n", flood_sent.load(), summary.c_str(), slowest.size());
  // What the floods brought is not kept: the server holds no more than a little over what it held.
  EXPECT_LT(resident_after - resident_before, 48 * 1024 + AllocatorSlackKib()) << summary;
  EXPECT_TRUE(server_->Running());
}

}  // namespace
}  // namespace reliability
