// Faults around the real server: screens killed mid-session, the server itself killed and
// started again, and its result file replaced, cut short, made unreadable or filled with binary
// bytes while it runs.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "peer_messages.h"
#include "programs.h"
#include "raw_peer.h"
#include "screen_log.h"
#include "seat_polls.h"
#include "server_suite.h"
#include "wait.h"
#include "x11_tools.h"
#include "xvfb.h"

namespace reliability {
namespace {

using namespace std::chrono_literals;
using testsupport::RawPeer;
using testsupport::WaitUntil;
namespace fs = std::filesystem;

class ServerFaults : public ServerSuite {
 protected:
  // A raw peer registered as `seat`; its inbox then holds what came after its first roster.
  RawPeer& Seat(const std::string& seat) {
    peers_.emplace_back();
    RawPeer& peer = peers_.back();
    EXPECT_TRUE(peer.Connect(kPort, 20s)) << server_->Log();
    peer.Send(Register(seat));
    inboxes_.push_back(std::make_unique<Inbox>(peer));
    return peer;
  }
  // The same, polling in the background as a screen does: a peer that only listens to the rosters
  // for longer than the server waits for a silent seat (a slow run on a busy machine) keeps it.
  RawPeer& ListeningSeat(const std::string& seat) {
    RawPeer& peer = Seat(seat);
    polls_.push_back(std::make_unique<testsupport::SeatPolls>(peer, Poll(seat)));
    return peer;
  }
  Inbox& InboxOf(std::size_t i) { return *inboxes_[i]; }

  // A screen program connected as `seat`.
  Program& Screen(char seat) {
    screens_.push_back(std::make_unique<Program>(SCOREBOARD_CLIENT_BINARY, display_->display()));
    screens_.back()->Start({"--connect", "127.0.0.1", "--seat", std::string(1, seat)});
    return *screens_.back();
  }

  std::deque<RawPeer> peers_;  // never moves its peers: the inboxes hold on to them
  std::vector<std::unique_ptr<Inbox>> inboxes_;
  // Declared after the peers, so that the polls stop before a peer closes.
  std::vector<std::unique_ptr<testsupport::SeatPolls>> polls_;
  std::vector<std::unique_ptr<Program>> screens_;
};

TEST_F(ServerFaults, ScreensKilledMidSessionLeaveTheRosterAndSpareTheOthers) {
  ListeningSeat("5");
  Inbox& watcher = InboxOf(0);
  Program& one = Screen('1');
  Program& two = Screen('2');
  Program& three = Screen('3');
  ASSERT_TRUE(watcher.ExpectRoster({"1", "2", "3", "5"}, 30s)) << one.Log() << two.Log() << three.Log();

  one.Kill();
  two.Kill();
  ASSERT_TRUE(watcher.ExpectRoster({"3", "5"}, 20s));
  // The third screen never noticed: still running and still connected as seat 3.
  EXPECT_TRUE(three.Running());
  EXPECT_TRUE(testsupport::ScreenRegistered(three.folder().path(), "3"));
  // A screen killed again and again leaves nothing behind either.
  for (int i = 0; i < 3; ++i) {
    Program& again = Screen('4');
    ASSERT_TRUE(watcher.ExpectRoster({"3", "4", "5"}, 30s)) << again.Log();
    again.Kill();
    ASSERT_TRUE(watcher.ExpectRoster({"3", "5"}, 20s));
  }
  EXPECT_TRUE(server_->Running());
}

TEST_F(ServerFaults, ServerKilledAndStartedAgainTakesTheScreensBack) {
  ListeningSeat("2");  // waits for the server to listen: the screen tries only once
  Program& screen = Screen('1');
  ASSERT_TRUE(InboxOf(0).ExpectRoster({"1", "2"}, 30s)) << screen.Log();
  ASSERT_TRUE(WaitUntil([&] { return testsupport::ScreenRegistered(screen.folder().path(), "1"); }, 30s));

  server_->Kill();
  // The screen shows that it is no longer connected; the raw peer sees its connection end.
  EXPECT_TRUE(peers_[0].WaitClosed(10s));
  ASSERT_TRUE(WaitUntil([&] { return testsupport::ScreenDropped(screen.folder().path()); }, 30s));
  EXPECT_TRUE(screen.Running());

  // Nothing of the killed process stops the new one: it stays up and listens on the same port,
  // and the unattended screen, hearing it announce its start, comes back by itself.
  server_->Start();
  RawPeer& peer = ListeningSeat("2");
  ASSERT_TRUE(InboxOf(1).ExpectRoster({"1", "2"}, 20s)) << server_->Log() << screen.Log();
  EXPECT_TRUE(server_->Running());
  EXPECT_TRUE(WaitUntil([&] { return testsupport::ScreenRegistered(screen.folder().path(), "1"); }, 30s));
  (void)peer;
}

// Result files changed under the running server: each press of the loading hotkey loads what is
// there at that moment, and anything that is not a readable file leaves the table empty.
class ResultFileFaults : public ServerFaults {
 protected:
  void SetUp() override {
    ServerFaults::SetUp();
    Seat("1");
    Seat("2");
    ASSERT_TRUE(InboxOf(1).ExpectRoster({"1", "2"}, 20s)) << server_->Log();
    InboxOf(0).Drop();
  }

  std::string path() const { return server_->folder() / kResultFile; }

  // Presses the loading hotkey until seat 1's poll gets `reply`, then checks that seat 2 gets
  // `reply2`.
  void LoadAndExpect(const std::string& reply1, const std::string& reply2) {
    // Both seats poll while the key is pressed and after, as their screens would: they keep their
    // seats however long the press and the wait take.
    std::atomic<bool> done{false}, pressed{false};
    std::thread press([&] {
      pressed = testsupport::PressKeys(display_->display(), kResultKeys);
      done = true;
    });
    const bool loaded = WaitUntil(
        [&] {
          const bool after_press = done;
          peers_[0].Send(Poll("1"));
          peers_[1].Send(Poll("2"));
          return InboxOf(0).Expect(reply1, 300ms) && after_press;
        },
        30s, 0ms);
    press.join();
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(loaded) << "expected " << Hex(reply1) << ", got " << Hex(InboxOf(0).pending())
                        << "; log: " << server_->Log();
    // The hotkey has taken effect once seat 1 sees it; seat 2's next poll is answered the same way.
    std::this_thread::sleep_for(100ms);
    peers_[1].Receive(50ms, 50ms);
    InboxOf(1).Drop();
    peers_[1].Send(Poll("2"));
    EXPECT_TRUE(InboxOf(1).Expect(reply2, 15s))
        << "expected " << Hex(reply2) << ", got " << Hex(InboxOf(1).pending());
    EXPECT_TRUE(server_->Running());
  }

  void Replace(const std::string& bytes) {
    const std::string fresh = path() + ".new";
    testsupport::WriteFile(fresh, bytes);
    fs::remove_all(path());
    fs::rename(fresh, path());
  }
};

TEST_F(ResultFileFaults, ReplacedCutShortAndEmptiedFilesLoadAsTheyStand) {
  testsupport::WriteFile(path(), "A\tB\t1\r\nC\tD\t2\r\n");
  LoadAndExpect(ResultReply('1', "B,1"), ResultReply('2', "D,2"));
  Replace("E\tF\t3\nG\tH\t4\n");
  LoadAndExpect(ResultReply('1', "F,3"), ResultReply('2', "H,4"));
  // Cut short in the middle of the second line: two fields are too few.
  fs::resize_file(path(), std::string("E\tF\t3\nG\tH").size());
  LoadAndExpect(ResultReply('1', "F,3"), EmptyReply('2'));
  fs::resize_file(path(), 0);
  LoadAndExpect(EmptyReply('1'), EmptyReply('2'));
  fs::remove(path());
  LoadAndExpect(EmptyReply('1'), EmptyReply('2'));
}

TEST_F(ResultFileFaults, UnreadableFilesLeaveTheTableEmpty) {
  const std::string good = "A\tB\t1\r\nC\tD\t2\r\n";
  // A folder in the file's place.
  testsupport::WriteFile(path(), good);
  LoadAndExpect(ResultReply('1', "B,1"), ResultReply('2', "D,2"));
  fs::remove(path());
  fs::create_directory(path());
  LoadAndExpect(EmptyReply('1'), EmptyReply('2'));
  // A pipe that nobody writes: the server must not wait on it.
  fs::remove_all(path());
  ASSERT_EQ(mkfifo(path().c_str(), 0644), 0);
  LoadAndExpect(EmptyReply('1'), EmptyReply('2'));
  // A link that leads nowhere.
  fs::remove_all(path());
  fs::create_symlink(server_->folder() / "gone.txt", path());
  LoadAndExpect(EmptyReply('1'), EmptyReply('2'));
  // No read permission: only an administrator still reads it.
  fs::remove_all(path());
  testsupport::WriteFile(path(), good);
  ASSERT_EQ(chmod(path().c_str(), 0), 0);
  if (geteuid() == 0)
    LoadAndExpect(ResultReply('1', "B,1"), ResultReply('2', "D,2"));
  else
    LoadAndExpect(EmptyReply('1'), EmptyReply('2'));
}

TEST_F(ResultFileFaults, BinaryFilesLoadWithoutHarm) {
  // A picture saved under the file's name: its first line is one field, and a 0 byte ends the text.
  Replace(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\t\t\t", 20));
  LoadAndExpect(EmptyReply('1'), EmptyReply('2'));
  // A megabyte of random bytes, read for what its lines hold.
  std::mt19937 random(3);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  Replace("X\tY\tZ\r\n" + std::string(1, '\0') + "P\tQ\tR\r\n" + noise);
  LoadAndExpect(ResultReply('1', "Y,Z"), EmptyReply('2'));
  // Random bytes with no 0 in them, one long line after another.
  for (char& c : noise)
    if (c == '\0') c = '\t';
  Replace("X\tY\tZ\r\nP\tQ\tR\r\n" + noise);
  LoadAndExpect(ResultReply('1', "Y,Z"), ResultReply('2', "Q,R"));
}

}  // namespace
}  // namespace reliability
