// The real server against peers that die without a word: screens that fall silent, a pulled
// cable (its packets dropped, no FIN or RST), and a crowd of idle connections that fills the
// server's descriptor table.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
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

constexpr auto kPollInterval = 900ms;
constexpr int kDescriptorLimit = 64;
constexpr const char* kShortageNote = "文件描述符已用完";

std::uint16_t LocalPort(const RawPeer& peer) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(peer.fd(), reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// True while the kernel holds the server's end of the connection from `peer_port` (an IPv4 peer
// of the server's dual-stack socket is listed among the IPv6 connections).
bool ServerEndExists(std::uint16_t peer_port) {
  char wanted_local[8], wanted_remote[8];
  std::snprintf(wanted_local, sizeof wanted_local, ":%04X", kPort);
  std::snprintf(wanted_remote, sizeof wanted_remote, ":%04X", peer_port);
  for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream table(path);
    std::string line;
    std::getline(table, line);  // the header
    while (std::getline(table, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote;
      fields >> slot >> local >> remote;
      if (local.ends_with(wanted_local) && remote.ends_with(wanted_remote)) return true;
    }
  }
  return false;
}

// From now on every packet to or from `peer_port` on the loopback leaves by a virtual link whose
// other end takes no frame addressed as loopback frames are: sent without any local error, and
// lost on the way, as behind a pulled cable. No FIN or RST ever passes.
void PullCable(std::uint16_t peer_port) {
  static bool prepared = false;
  if (!prepared) {
    ASSERT_EQ(std::system("ip link add cable0 type veth peer name cable1 && ip link set cable0 up && "
                          "ip link set cable1 up && "
                          "tc qdisc add dev lo clsact"),
              0);
    prepared = true;
  }
  for (const char* direction : {"sport", "dport"}) {
    const std::string command = "tc filter add dev lo egress protocol ip prio 1 u32 match ip " +
                                std::string(direction) + " " + std::to_string(peer_port) +
                                " 0xffff action mirred egress redirect dev cable0";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
}

// Connections opened without waiting for the server to take them, and never used.
class IdleCrowd {
 public:
  ~IdleCrowd() { Leave(); }
  void Join(int count) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count; ++i) {
      const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      fds_.push_back(fd);
    }
  }
  void Leave() {
    for (int fd : fds_) close(fd);
    fds_.clear();
  }

 private:
  std::vector<int> fds_;
};

// Processor time the process has used, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

class ServerDeadPeers : public ServerSuite {
 protected:
  RawPeer Connect() {
    RawPeer peer;
    EXPECT_TRUE(peer.Connect(kPort, 20s)) << server_->Log();
    return peer;
  }
};

// One minute of a polling screen beside a seat that falls silent and a connection that never
// says anything: the seat goes after ten seconds, the stranger after sixty, the screen stays.
// Times count from before the silent peers were last heard, so that they are never short however
// slowly the test runs; the upper bounds leave room for a busy machine and still tell the seat's
// limit from the stranger's and either from never.
TEST_F(ServerDeadPeers, SilentPeersAreDroppedAndAPollingScreenStays) {
  RawPeer screen = Connect();
  screen.Send(Register("1"));
  Inbox screen_inbox(screen);
  const auto start = Clock::now();
  RawPeer stranger = Connect();
  RawPeer silent = Connect();
  silent.Send(Register("2"));
  ASSERT_TRUE(screen_inbox.ExpectRoster({"1", "2"}, 10s));

  std::optional<Clock::duration> silent_closed, roster_without_it, stranger_closed;
  auto next_poll = start;
  while (Clock::now() - start < 80s && !(stranger_closed && roster_without_it && silent_closed)) {
    if (Clock::now() >= next_poll) {
      screen.Send(Poll("1"));  // no mode yet: unanswered, but a sign of life
      next_poll += kPollInterval;
    }
    if (!roster_without_it && screen_inbox.ExpectRoster({"1"}, 50ms))
      roster_without_it = Clock::now() - start;
    if (!silent_closed && silent.WaitClosed(10ms)) silent_closed = Clock::now() - start;
    if (!stranger_closed && stranger.WaitClosed(10ms)) stranger_closed = Clock::now() - start;
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(silent_closed) << "the silent seat was never dropped";
  ASSERT_TRUE(roster_without_it) << "the screen never heard that the silent seat left";
  ASSERT_TRUE(stranger_closed) << "the silent connection without a seat was never dropped";
  EXPECT_GE(*silent_closed, 10s);
  EXPECT_LE(*silent_closed, 20s);
  EXPECT_LE(*roster_without_it, 20s);
  EXPECT_GE(*stranger_closed, 60s);
  EXPECT_LE(*stranger_closed, 75s);

  // The screen that kept polling is still there and still listed.
  EXPECT_FALSE(screen.WaitClosed(10ms));
  RawPeer newcomer = Connect();
  newcomer.Send(Register("3"));
  Inbox newcomer_inbox(newcomer);
  EXPECT_TRUE(newcomer_inbox.ExpectRoster({"1", "3"}, 10s));
}

TEST_F(ServerDeadPeers, APulledCableCostsTheScreenItsSeatAndTheServerNothing) {
  RawPeer screen = Connect();
  screen.Send(Register("1"));
  Inbox screen_inbox(screen);
  RawPeer cut = Connect();
  cut.Send(Register("2"));
  // Both screens poll (unanswered, no mode yet) until the cable is pulled, however long it takes
  // to get there: the cut one must lose its seat to the pulled cable, not to a slow test.
  std::optional<testsupport::SeatPolls> screen_polls(std::in_place, screen, Poll("1"));
  std::optional<testsupport::SeatPolls> cut_polls(std::in_place, cut, Poll("2"));
  ASSERT_TRUE(screen_inbox.ExpectRoster({"1", "2"}, 10s));
  RawPeer stranger = Connect();  // never registers and never sends: only keepalive can tell
  ASSERT_TRUE(testsupport::WaitUntil([&] { return ServerEndExists(LocalPort(stranger)); }));

  PullCable(LocalPort(cut));
  PullCable(LocalPort(stranger));
  const auto pulled = Clock::now();
  cut_polls.reset();
  screen_polls.reset();

  std::optional<Clock::duration> roster_without_it, stranger_gone;
  auto next_poll = pulled;
  while (Clock::now() - pulled < 35s && !(roster_without_it && stranger_gone)) {
    if (Clock::now() >= next_poll) {
      screen.Send(Poll("1"));
      // The cut screen goes on polling into the void, until its own side gives up on the
      // connection.
      try {
        if (cut.fd() >= 0) cut.Send(Poll("2"));
      } catch (const std::runtime_error&) {
        cut.Close();
      }
      next_poll += kPollInterval;
    }
    if (!roster_without_it && screen_inbox.ExpectRoster({"1"}, 50ms))
      roster_without_it = Clock::now() - pulled;
    if (!stranger_gone && !ServerEndExists(LocalPort(stranger))) stranger_gone = Clock::now() - pulled;
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(roster_without_it) << server_->Log();
  EXPECT_LE(*roster_without_it, 20s);
  std::printf("seat of the cut screen dropped after %.1f s\n",
              std::chrono::duration<double>(*roster_without_it).count());
  // Idle 5 s, then 3 probes 2 s apart: about 11 s after the connection last carried anything.
  ASSERT_TRUE(stranger_gone) << "the server still holds a connection whose cable was pulled";
  std::printf("idle connection behind the pulled cable gone after %.1f s\n",
              std::chrono::duration<double>(*stranger_gone).count());
  EXPECT_LE(*stranger_gone, 25s);
}

TEST_F(ServerDeadPeers, AFullDescriptorTableLeavesTheServerIdleAndServing) {
  std::vector<RawPeer> seats;
  std::vector<std::unique_ptr<Inbox>> inboxes;
  seats.reserve(5);
  for (char seat = '1'; seat <= '5'; ++seat) {
    seats.push_back(Connect());
    seats.back().Send(Register(std::string(1, seat)));
  }
  for (RawPeer& seat : seats) inboxes.push_back(std::make_unique<Inbox>(seat));
  for (auto& inbox : inboxes) ASSERT_TRUE(inbox->ExpectRoster({"1", "2", "3", "4", "5"}, 10s));
  // The screens poll in the background too, as screens do, through every slow step that follows
  // (filling the table takes a while on a busy machine); their replies are all alike, and each
  // check below looks for one among them.
  std::vector<std::unique_ptr<testsupport::SeatPolls>> polls;
  for (std::size_t i = 0; i < seats.size(); ++i)
    polls.push_back(
        std::make_unique<testsupport::SeatPolls>(seats[i], Poll(std::string(1, static_cast<char>('1' + i)))));
  ASSERT_TRUE(testsupport::PressKeys(display_->display(), kSplashKeys));
  for (std::size_t i = 0; i < seats.size(); ++i) {
    const char seat = static_cast<char>('1' + i);
    ASSERT_TRUE(inboxes[i]->Expect(SplashReply(seat), 10s)) << server_->Log();
  }

  const std::string limit = "prlimit --pid " + std::to_string(server_->pid()) +
                            " --nofile=" + std::to_string(kDescriptorLimit) + ":" +
                            std::to_string(kDescriptorLimit);
  ASSERT_EQ(std::system(limit.c_str()), 0);
  // More idle connections than the server has descriptors left.
  // A few at a time, so that none waits long for the server to take it, until the table is full;
  // then more, which wait in the listening queue.
  IdleCrowd crowd;
  ASSERT_TRUE(testsupport::WaitUntil(
      [&] {
        crowd.Join(5);
        return server_->Log().find(kShortageNote) != std::string::npos;
      },
      30s, 100ms))
      << server_->Log();
  crowd.Join(20);

  const long ticks_before = CpuTicks(server_->pid());
  const auto measured_from = Clock::now();
  while (Clock::now() - measured_from < 5s) {
    for (std::size_t i = 0; i < seats.size(); ++i) {
      const char seat = static_cast<char>('1' + i);
      seats[i].Send(Poll(std::string(1, seat)));
      EXPECT_TRUE(inboxes[i]->Expect(SplashReply(seat), 5s)) << "seat " << seat;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - measured_from).count();
  const double busy = static_cast<double>(CpuTicks(server_->pid()) - ticks_before) /
                      static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  std::printf("server busy %.1f%% of one core over %.1f s with its descriptor table full\n", busy * 100,
              seconds);
  EXPECT_LT(busy, 0.10) << "share of one core used while the descriptor table was full";

  // The table is full, yet the loading hotkey still reads its result file.
  testsupport::WriteFile(server_->folder() / kResultFile, "Unit\tU1\t11\n");
  ASSERT_TRUE(testsupport::PressKeys(display_->display(), kResultKeys));
  EXPECT_TRUE(inboxes[0]->Expect(ResultReply('1', "U1,11"), 30s)) << server_->Log();

  // Descriptors come free: the next screen gets its seat.
  crowd.Leave();
  RawPeer newcomer = Connect();
  newcomer.Send(Register("4"));
  Inbox newcomer_inbox(newcomer);
  EXPECT_TRUE(newcomer_inbox.ExpectRoster({"1", "2", "3", "4", "4", "5"}, 20s)) << server_->Log();
  const std::string log = server_->Log();
  std::size_t told = 0;
  for (std::size_t at = log.find(kShortageNote); at != std::string::npos;
       at = log.find(kShortageNote, at + 1))
    ++told;
  EXPECT_EQ(told, 1u) << log;
}

}  // namespace
}  // namespace reliability
