// The real programs finding each other on a hall's network of namespaces joined by a bridge: the
// server on one PC, screens on others, nothing typed. A bare --connect auto screen registers
// within 2 s of its start and is back within 1 s of a restarted server's listen; a screen whose
// first adapter is on another net finds the server through its second; a screen with a hall's
// name joins that hall's server of two; garbage on the discovery port changes nothing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "hall_network.h"
#include "screen_log.h"
#include "utf8_to_gbk.h"
#include "wait.h"
#include "xvfb.h"

namespace discovery_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::ChildProcess;
using testsupport::TempDir;
using testsupport::WaitUntil;

constexpr std::uint16_t kDiscoveryPort = 6688;
const std::string kSignature("SCOREBRD\x01", 9);

// The program under test: the Linux one, or the Windows one through the wine loader when
// SCOREBOARD_SERVER_EXE and SCOREBOARD_CLIENT_EXE name them (inside with_wine).
struct ProgramKind {
  std::string binary;
  bool windows = false;
};

ProgramKind Server() {
  if (const char* exe = std::getenv("SCOREBOARD_SERVER_EXE")) return {exe, true};
  return {SCOREBOARD_SERVER_BINARY, false};
}

ProgramKind Client() {
  if (const char* exe = std::getenv("SCOREBOARD_CLIENT_EXE")) return {exe, true};
  return {SCOREBOARD_CLIENT_BINARY, false};
}

// A copy of a program in a folder of its own on one PC of the hall.
class PcProgram {
 public:
  PcProgram(const HallNetwork& network, int host, const ProgramKind& kind, const std::string& display)
      : network_(network), host_(host), kind_(kind), display_(display),
        binary_(testsupport::CopyInto(kind.binary, folder_.path())) {
    std::filesystem::create_directory(folder_ / "rt");
    std::filesystem::permissions(folder_ / "rt", std::filesystem::perms::owner_all);
  }

  // A Windows program runs in a Wine prefix of its own, whose wineserver (which makes the
  // program's sockets) runs on the same PC: with_wine inside the test's with_wine gives it one.
  void Start(std::vector<std::string> args = {}) {
    args.insert(args.begin(), binary_);
    std::map<std::string, std::string> environment{
        {"DISPLAY", display_}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", folder_ / "rt"}};
    if (kind_.windows) {
      args.insert(args.begin(), {std::getenv("SCOREBOARD_WITH_WINE_SCRIPT"), "--x11", std::getenv("SCOREBOARD_WINE")});
      environment["TMPDIR"] = folder_.path();  // the prefix goes with the folder, even after a kill
    }
    process_ = std::make_unique<ChildProcess>(network_.On(host_, args), environment, folder_.path(),
                                              folder_ / "program.log");
  }
  // As a power cut would. Under Wine the program's own process goes; with_wine then ends its
  // wineserver.
  void Kill() {
    if (!process_) return;
    if (kind_.windows) {
      const std::string name = std::filesystem::path(binary_).filename().string();
      for (const pid_t pid : network_.Processes(host_))
        if (testsupport::ReadFile("/proc/" + std::to_string(pid) + "/cmdline").find(name) != std::string::npos &&
            pid != process_->pid())
          ::kill(pid, SIGKILL);
    } else {
      process_->Signal(SIGKILL);
    }
    process_->Wait(30s);
  }
  bool Running() { return process_ && process_->Running(); }
  // Writes a file beside the program.
  void Beside(const std::string& name, const std::string& bytes) { testsupport::WriteFile(folder_ / name, bytes); }
  // Its output, then its own log of the day: what a failed wait shows.
  std::string Log() const {
    std::string text = "output:\n" + testsupport::ReadFile(folder_ / "program.log");
    for (const char* own : {"scoreboard-client.log", "scoreboard-server.log"}) {
      if (std::filesystem::exists(folder_ / own))
        text += std::string("\n") + own + ":\n" + testsupport::ReadFile(folder_ / own);
    }
    return text;
  }
  const std::string& Folder() const { return folder_.path(); }

 private:
  const HallNetwork& network_;
  int host_;
  ProgramKind kind_;
  std::string display_;
  TempDir folder_;
  std::string binary_;
  std::unique_ptr<ChildProcess> process_;
};

// The discovery port on the test's side of the bridge: hears every announcement, and sends.
class DiscoveryPort {
 public:
  DiscoveryPort() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(kDiscoveryPort);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&any), sizeof any);
  }
  ~DiscoveryPort() { ::close(fd_); }

  // The moment the first announcement of a start other than `known` came from `sender`, and its
  // identity (the announcement's bytes 12 to 19); nullopt when none comes within `timeout`.
  std::optional<std::pair<Clock::time_point, std::string>> NextStart(const std::string& sender,
                                                                     const std::string& known,
                                                                     std::chrono::milliseconds timeout) {
    std::string identity;
    const auto arrived = NextFrom(sender, timeout, [&](const std::string& bytes) {
      if (bytes.size() < 21 || bytes.compare(0, 10, kSignature + "A") != 0) return false;
      identity = bytes.substr(12, 8);
      return identity != known;
    });
    if (!arrived) return std::nullopt;
    return std::pair{*arrived, identity};
  }

  // The moment the next query from `sender` came; nullopt when none comes within `timeout`.
  std::optional<Clock::time_point> NextQuery(const std::string& sender, std::chrono::milliseconds timeout) {
    return NextFrom(sender, timeout, [](const std::string& bytes) { return bytes == kSignature + "Q"; });
  }

  void Broadcast(const std::string& bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kDiscoveryPort);
    ::inet_pton(AF_INET, "10.88.0.255", &to.sin_addr);
    ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }

 private:
  // The moment the first datagram from `sender` that `wanted` takes arrived; nullopt when none
  // comes within `timeout`.
  template <typename Wanted>
  std::optional<Clock::time_point> NextFrom(const std::string& sender, std::chrono::milliseconds timeout,
                                            Wanted wanted) {
    const Clock::time_point end = Clock::now() + timeout;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
      pollfd ready{fd_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
      if (::poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
      char buffer[1024];
      sockaddr_in from{};
      socklen_t from_size = sizeof from;
      const ssize_t size = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
      const Clock::time_point arrived = Clock::now();
      char from_text[INET_ADDRSTRLEN] = {};
      ::inet_ntop(AF_INET, &from.sin_addr, from_text, sizeof from_text);
      if (size < 0 || sender != from_text) continue;
      if (wanted(std::string(buffer, static_cast<std::size_t>(size)))) return arrived;
    }
    return std::nullopt;
  }

  int fd_ = -1;
};

std::string Gbk(const std::string& utf8) {
  return Utf8ToGbk(utf8);
}

// "[网络]" with the given lines, in GBK.
std::string NetworkSection(const std::string& lines_utf8) {
  return Gbk("[网络]\r\n" + lines_utf8);
}

class DiscoveryProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(network_.ready()) << "needs its own network namespace, as root (tests/support/isolate)";
    ASSERT_TRUE(network_.AddPc(1));
  }

  // True while `screen` is connected as seat `seat`, as its log tells: its connection window, an
  // unattended screen's, is not to be seen.
  static bool ScreenConnected(const PcProgram& screen, int seat) {
    return testsupport::ScreenRegistered(screen.Folder(), std::to_string(seat));
  }
  // Waits for the screen's connection as `seat`; the time it took, or nullopt.
  std::optional<std::chrono::milliseconds> ConnectedWithin(const PcProgram& screen, int seat,
                                                           std::chrono::milliseconds timeout,
                                                           Clock::time_point since) {
    if (!WaitUntil([&] { return ScreenConnected(screen, seat); }, timeout, 10ms)) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since);
  }
  // Starts the server on PC `host` and returns when its first announcement was heard.
  std::string StartServer(PcProgram& server, int host, const std::string& known = "") {
    server.Start();
    const auto start = port_.NextStart(HallNetwork::Address(host), known, 60s);
    if (!start) {
      ADD_FAILURE() << "server on " << HallNetwork::Address(host) << " never announced itself; log:\n"
                    << server.Log();
      return {};
    }
    listen_time_ = start->first;
    return start->second;
  }

  HallNetwork network_;
  testsupport::Xvfb x_{1024, 768};
  DiscoveryPort port_;
  Clock::time_point listen_time_;
};

TEST_F(DiscoveryProgramTest, BareScreenRegistersAndComesBackWithinASecondOfARestart) {
  ASSERT_TRUE(network_.AddPc(11));
  PcProgram server(network_, 1, Server(), x_.display());
  const std::string first_start = StartServer(server, 1);
  ASSERT_FALSE(first_start.empty());

  PcProgram screen(network_, 11, Client(), x_.display());
  Clock::time_point started = Clock::now();
  screen.Start({"--connect", "auto", "--seat", "1"});
  // Under Wine a start counts from the program's first question, past the prefix's setting up.
  if (Client().windows) {
    const auto asked = port_.NextQuery(HallNetwork::Address(11), 60s);
    ASSERT_TRUE(asked) << screen.Log();
    started = *asked;
  }
  const auto registered = ConnectedWithin(screen, 1, 20s, started);
  ASSERT_TRUE(registered) << screen.Log();
  EXPECT_LT(*registered, 2000ms);

  server.Kill();
  ASSERT_TRUE(WaitUntil([&] { return !ScreenConnected(screen, 1); }, 30s));
  ASSERT_FALSE(StartServer(server, 1, first_start).empty());
  const auto back = ConnectedWithin(screen, 1, 20s, listen_time_);
  ASSERT_TRUE(back) << screen.Log();
  EXPECT_LT(*back, 1000ms);
}

TEST_F(DiscoveryProgramTest, ScreenFindsTheServerThroughItsSecondAdapter) {
  ASSERT_TRUE(network_.AddPc(12, /*other_net_first=*/true));
  PcProgram server(network_, 1, Server(), x_.display());
  ASSERT_FALSE(StartServer(server, 1).empty());
  PcProgram screen(network_, 12, Client(), x_.display());
  screen.Start({"--connect", "auto", "--seat", "2"});
  EXPECT_TRUE(ConnectedWithin(screen, 2, 60s, Clock::now())) << screen.Log();
}

TEST_F(DiscoveryProgramTest, ScreenWithAHallNameJoinsThatHallsServer) {
  ASSERT_TRUE(network_.AddPc(2));
  ASSERT_TRUE(network_.AddPc(13));
  PcProgram first_hall(network_, 1, Server(), x_.display());
  first_hall.Beside("scoreboard-server.ini", NetworkSection("会场=一号馆\r\n"));
  PcProgram second_hall(network_, 2, Server(), x_.display());
  second_hall.Beside("scoreboard-server.ini", NetworkSection("会场=二号馆\r\n"));
  ASSERT_FALSE(StartServer(first_hall, 1).empty());
  ASSERT_FALSE(StartServer(second_hall, 2).empty());

  PcProgram screen(network_, 13, Client(), x_.display());
  screen.Beside("scoreboard-client.ini", NetworkSection("服务地址=auto\r\n会场=二号馆\r\n座位=3\r\n"));
  screen.Start();
  ASSERT_TRUE(ConnectedWithin(screen, 3, 60s, Clock::now())) << screen.Log();
  // The first hall's server is killed: the screen stays, so it was the second hall's.
  first_hall.Kill();
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(ScreenConnected(screen, 3));
  second_hall.Kill();
  EXPECT_TRUE(WaitUntil([&] { return !ScreenConnected(screen, 3); }, 30s));
}

TEST_F(DiscoveryProgramTest, GarbageOnTheDiscoveryPortChangesNothing) {
  ASSERT_TRUE(network_.AddPc(14));
  PcProgram server(network_, 1, Server(), x_.display());
  const std::string start = StartServer(server, 1);
  ASSERT_FALSE(start.empty());
  PcProgram screen(network_, 14, Client(), x_.display());
  screen.Start({"--connect", "auto", "--seat", "4"});
  ASSERT_TRUE(ConnectedWithin(screen, 4, 60s, Clock::now())) << screen.Log();

  // Cut announcements of a "restart" at 10.88.0.254, a query with more, other versions, random
  // bytes and an oversized datagram.
  const std::string announcement = kSignature + "A" + std::string("\x1A\x20\x55\x55\x55\x55\x55\x55\x55\x55\x00", 11);
  std::vector<std::string> garbage = {"", "SCOREBRD", kSignature + "Q\x00", kSignature + "R",
                                      std::string("SCOREBRD\x02" "A", 10) + announcement.substr(10),
                                      announcement + "x", std::string(2000, 'A')};
  for (std::size_t cut = 0; cut < announcement.size(); ++cut) garbage.push_back(announcement.substr(0, cut));
  std::mt19937 random(23);
  for (int i = 0; i < 200; ++i) {
    std::string bytes(random() % 600, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    garbage.push_back(i % 2 == 0 ? bytes : kSignature + bytes);
  }
  for (const std::string& bytes : garbage) port_.Broadcast(bytes);

  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(server.Running());
  EXPECT_TRUE(screen.Running());
  EXPECT_TRUE(ScreenConnected(screen, 4));
  // The server still answers in the same start.
  EXPECT_TRUE(port_.NextStart(HallNetwork::Address(1), "", 3s).has_value());
  // A real restart is still noticed at once.
  server.Kill();
  ASSERT_FALSE(StartServer(server, 1, start).empty());
  EXPECT_TRUE(ConnectedWithin(screen, 4, 20s, listen_time_)) << screen.Log();
}

}  // namespace
}  // namespace discovery_test
