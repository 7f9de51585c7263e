/*
 * Starts the server program from a copy in a temporary folder on a given X display, and drives it
 * with hotkeys, a click and raw TCP peers. Stored texts are unscrambled by Plain, and are also
 * converted from GBK by Shown where they are compared with window titles. ServerUnderTest owns the
 * process and its folder. PollPeers connects peers and registers them in order as seats 1 to
 * count, so that each later read holds a single reply. RunPollLoad and RunSequentialPolls then
 * take the peers' descriptors and poll, either in parallel threads or in turn, reading fixed-size
 * replies.
 */
#include "server_harness.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <thread>

#include "gbk_text.h"
#include "server_texts.h"
#include "unscramble.h"
#include "wire_format.h"
#include "x11_tools.h"

namespace bench {
namespace {

// Every accessor below goes through here: each stored text is turned back into its bytes with the
// one key server_texts::kTextKey.
std::string Plain(std::string_view stored) {
  return scramble::Unscramble(stored, server_texts::kTextKey);
}

// A stored text as the window shows it: the X server has window titles in UTF-8.
std::string Shown(std::string_view stored) {
  return platform::FromGbk(Plain(stored)).toStdString();
}

// Each byte is lowered before the shortcut goes to xdotool, so "Ctrl+F5" becomes "ctrl+f5". The
// cast to unsigned char keeps bytes above 127 out of tolower's undefined range.
std::string XdotoolKeys(std::string shortcut) {
  std::transform(shortcut.begin(), shortcut.end(), shortcut.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return shortcut;
}

// Maps a peer index to its seat text: peer 0 is seat "1" and peer 4 is seat "5".
std::string SeatText(int peer) {
  return std::to_string(peer + 1);
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL makes a closed socket return an
// error instead of raising SIGPIPE. A zero or failed send gives false, possibly after some bytes
// were already sent.
bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Blocking read of exactly `size` bytes; the socket's receive timeout bounds each wait.
bool ReceiveAll(int fd, char* buffer, std::size_t size) {
  // A return of 0 (the peer closed) or an error, including an expired receive timeout, gives
  // false.
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = recv(fd, buffer + got, size - got, 0);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Splits the milliseconds into a timeval: 1500 ms gives 1 s and 500000 us.
void SetReceiveTimeout(int fd, std::chrono::milliseconds timeout) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

}  // namespace

std::uint16_t ServerPort() {
  return static_cast<std::uint16_t>(std::stoi(Plain(server_texts::kServerPort)));
}
std::string FirstResultFileName() {
  return Plain(server_texts::kFirstResultFile);
}
std::string SplashKeys() {
  return XdotoolKeys(Plain(server_texts::kSplashHotKeyShortCut));
}
std::string ResultKeys() {
  return XdotoolKeys(Plain(server_texts::kResultsHotKeyShortCut));
}
std::string IdentifyKeys() {
  return XdotoolKeys(Plain(server_texts::kIdentifyHotKeyShortCut));
}

std::string ResultFileText(int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 24);
  for (int n = 1; n <= lines; ++n) {
    const std::string number = std::to_string(n);
    text += "Unit " + number + "\tU" + number + "\t9" + std::to_string(n % 10) + "\r\n";
  }
  return text;
}

// Joins the second and third columns of ResultFileText with a comma: seat 3 gives "U3,93".
std::string ExpectedResultText(int seat) {
  return "U" + std::to_string(seat) + ",9" + std::to_string(seat % 10);
}

// dir_ is declared first among the members, so the folder exists before the body copies the binary
// into it.
ServerUnderTest::ServerUnderTest(const std::string& display, const ServerOptions& options)
    : display_(display) {
  const std::string binary = testsupport::CopyInto(options.binary, dir_.path());
  if (!options.result_file.empty()) testsupport::WriteFile(dir_ / FirstResultFileName(), options.result_file);
  // A wrapper such as a valgrind command comes first, and the copied binary is its last argument.
  argv_ = options.wrapper;
  argv_.push_back(binary);
  log_path_ = options.log_path;
  Launch();
}

// HOME and XDG_RUNTIME_DIR point at the folder, which is also the working directory, so what the
// server saves stays there across Restart.
void ServerUnderTest::Launch() {
  process_ = std::make_unique<testsupport::ChildProcess>(
      argv_,
      std::map<std::string, std::string>{{"DISPLAY", display_},
                                         {"QT_QPA_PLATFORM", "xcb"},
                                         {"XDG_RUNTIME_DIR", dir_.path()},
                                         {"HOME", dir_.path()}},
      dir_.path(), log_path_);
}

void ServerUnderTest::Restart() {
  // SIGKILL leaves the server no chance to save. Stop then only reaps the process, and the same
  // argv_ is launched again.
  process_->Signal(SIGKILL);
  process_->Stop(5s);
  Launch();
}

bool ServerUnderTest::WaitListening(std::chrono::milliseconds timeout, std::chrono::milliseconds step) {
  const std::uint16_t port = ServerPort();
  return testsupport::WaitUntil(
      [&] {
        // An exited server fails every try, so the wait then ends false at `timeout`.
        if (!process_->Running()) return false;
        testsupport::RawPeer probe;
        return probe.Connect(port, step);
      },
      timeout, step);
}

bool ServerUnderTest::PressSplashKey() {
  return testsupport::PressKeys(display_, SplashKeys());
}
bool ServerUnderTest::PressResultKey() {
  return testsupport::PressKeys(display_, ResultKeys());
}

bool ServerUnderTest::OpenPreview() {
  QRect window;
  // The window is found by its UTF-8 title; an empty rectangle means it is not there yet.
  if (!testsupport::WaitUntil([&] {
        window = testsupport::WindowGeometry(display_, Shown(server_texts::kWindowTitle));
        return !window.isEmpty();
      }))
    return false;
  // The preview button: the row below the listen and close buttons.
  const QPoint button = window.topLeft() + QPoint(1 + 10 + 81, 328 + 78 + 26 + 12);
  // The offset sums to (92, 444) pixels from the window's top-left corner.
  if (!testsupport::ClickAt(display_, button.x(), button.y())) return false;
  return testsupport::WaitUntil(
      [&] { return testsupport::WindowMapped(display_, Shown(server_texts::kControlRoomWindowTitle)); });
}

int ServerUnderTest::Stop(std::chrono::milliseconds grace) {
  return process_->Stop(grace);
}

// Earlier peers are dropped first. On the first failed connection the method returns false, and
// the peers connected so far stay in peers_.
bool PollPeers::Connect(std::uint16_t port, int count, std::chrono::milliseconds timeout) {
  peers_.clear();
  for (int i = 0; i < count; ++i) {
    testsupport::RawPeer peer;
    if (!peer.Connect(port, timeout)) return false;
    // This bounds every blocking recv on the socket, including those made by ReceiveAll under
    // load.
    SetReceiveTimeout(peer.fd(), 10s);
    peers_.push_back(std::move(peer));
  }
  return true;
}

bool PollPeers::RegisterSeats(std::chrono::milliseconds timeout) {
  for (int i = 0; i < count(); ++i) {
    peers_[i].Send(wire::BuildRegister(SeatText(i)));
    // The broadcast that follows the append lists i + 1 seats of one character each.
    const std::size_t roster = wire::kRosterHeaderLength + static_cast<std::size_t>(i + 1) * 6;
    // Waiting for the whole roster before the next peer registers keeps the rosters in order. For
    // i = 2, the roster is the header plus 3 * 6 = 18 bytes.
    if (peers_[i].ReceiveExactly(roster, timeout).size() != roster) return false;
  }
  for (auto& peer : peers_) peer.Receive(100ms, 100ms);  // the others' copies
  return true;
}

std::string PollPeers::PollOnce(int i, std::chrono::milliseconds timeout) {
  peers_[i].Receive(0ms, 0ms);  // a reply that came too late for the poll before
  peers_[i].Send(wire::BuildPoll(SeatText(i)));
  // A reply is one small segment: take what the first arrival brings and whatever is already
  // behind it, without waiting for more.
  return peers_[i].Receive(timeout, 0ms);
}

bool PollPeers::WaitResultMode(std::chrono::milliseconds timeout) {
  return testsupport::WaitUntil(
      [&] {
        // The server drops a seat it has not heard from for a while; under valgrind waiting for
        // the hotkey takes long enough for that, so every seat polls, not only the one watched.
        for (int i = 1; i < count(); ++i) peers_[i].Send(wire::BuildPoll(SeatText(i)));
        // Only peer 0 is read here; the other peers' replies stay on their sockets until a Drain.
        // The text expected for seat 1 is "U1,91".
        const wire::ClientMessage reply = wire::ReadClientMessage(PollOnce(0, 300ms));
        return reply.kind == wire::ClientMessageKind::Reply && reply.code == wire::ReplyCode::Result &&
               reply.result_text == ExpectedResultText(1);
      },
      timeout, 10ms);
}

void PollPeers::Drain(std::chrono::milliseconds quiet) {
  // All peers are watched at once: reading them one after another would leave each silent for
  // the sum of the waits, which a slow server may take for a lost screen.
  std::vector<pollfd> watched;
  for (const auto& peer : peers_) watched.push_back({peer.fd(), POLLIN, 0});
  // poll returns 0 once no watched peer has received anything for `quiet`, which ends the loop. An
  // error return ends it as well.
  while (::poll(watched.data(), watched.size(), static_cast<int>(quiet.count())) > 0) {
    for (std::size_t i = 0; i < watched.size(); ++i) {
      // A peer the server has closed reads nothing: it is watched no more.
      if (watched[i].revents != 0 && peers_[i].Receive(0ms, 0ms).empty()) watched[i].fd = -1;
    }
  }
}

std::vector<int> PollPeers::fds() const {
  std::vector<int> out;
  for (const auto& peer : peers_) out.push_back(peer.fd());
  return out;
}

LoadResult RunPollLoad(const std::vector<int>& fds, int polls_per_peer, std::size_t reply_size,
                       std::chrono::milliseconds limit) {
  // The deadline is checked only before each poll. A poll already sent may run past it until its
  // reply comes or the 10 s receive timeout expires.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Each thread writes only its own entry, so no lock is needed; the entries are merged after
  // every thread has joined.
  std::vector<LoadResult> per_peer(fds.size());
  std::vector<std::thread> threads;
  for (std::size_t p = 0; p < fds.size(); ++p) {
    threads.emplace_back([&, p] {
      LoadResult& result = per_peer[p];
      result.round_trip_us.reserve(static_cast<std::size_t>(polls_per_peer));
      const std::string poll = wire::BuildPoll(SeatText(static_cast<int>(p)));
      std::vector<char> reply(reply_size);
      for (int k = 0; k < polls_per_peer; ++k) {
        const auto start = std::chrono::steady_clock::now();
        if (start > deadline) {
          result.timed_out = true;
          break;
        }
        if (!SendAll(fds[p], poll) || !ReceiveAll(fds[p], reply.data(), reply.size())) {
          result.timed_out = true;
          break;
        }
        const auto end = std::chrono::steady_clock::now();
        result.round_trip_us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++result.polls;
        // Byte 17 is compared with the result code, so reply_size must be above 17. A reply with
        // another code still counts as a poll.
        if (reply[17] != static_cast<char>(wire::ReplyCode::Result)) ++result.bad_replies;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  LoadResult total;
  for (auto& result : per_peer) {
    total.round_trip_us.insert(total.round_trip_us.end(), result.round_trip_us.begin(),
                               result.round_trip_us.end());
    total.polls += result.polls;
    total.bad_replies += result.bad_replies;
    // One timed-out peer marks the whole load as timed out.
    total.timed_out = total.timed_out || result.timed_out;
  }
  return total;
}

bool RunSequentialPolls(const std::vector<int>& fds, int polls, std::size_t reply_size) {
  std::vector<std::string> poll_of;
  for (std::size_t p = 0; p < fds.size(); ++p)
    poll_of.push_back(wire::BuildPoll(SeatText(static_cast<int>(p))));
  std::vector<char> reply(reply_size);
  for (int k = 0; k < polls; ++k) {
    // Peers are taken in turn: with 3 peers and 7 polls the order is 0, 1, 2, 0, 1, 2, 0.
    const std::size_t p = static_cast<std::size_t>(k) % fds.size();
    if (!SendAll(fds[p], poll_of[p]) || !ReceiveAll(fds[p], reply.data(), reply.size())) return false;
    // The first reply without the result code ends the run with false, whereas RunPollLoad only
    // counts such replies.
    if (reply[17] != static_cast<char>(wire::ReplyCode::Result)) return false;
  }
  return true;
}

}  // namespace bench
