// The real server program, started for a benchmark from a copy beside its own result file, on a
// display of the benchmark's own, and the raw peers that load it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "raw_peer.h"
#include "wait.h"

namespace bench {

using namespace std::chrono_literals;

// The server's own stored texts that a benchmark needs to drive it.
std::uint16_t ServerPort();
std::string FirstResultFileName();
std::string SplashKeys();  // xdotool notation of the clearing hotkey
std::string ResultKeys();  // and of the loading hotkey
std::string IdentifyKeys();  // and of the identify hotkey

// A result file of `lines` lines; line n reads "Unit n<TAB>Un<TAB>9d" (d = n mod 10), so the
// result text of seats 1 to 5 is "Un,9n", 5 bytes, and every result reply is 23 bytes.
std::string ResultFileText(int lines);
std::string ExpectedResultText(int seat);
inline constexpr std::size_t kResultReplySize = 23;

struct ServerOptions {
  std::string binary;
  std::string result_file;           // written as the first result file when not empty
  std::vector<std::string> wrapper;  // a program and its options to run the server under
  std::string log_path = "/dev/null";
};

class ServerUnderTest {
 public:
  ServerUnderTest(const std::string& display, const ServerOptions& options);
  pid_t pid() const { return process_->pid(); }
  bool Running() { return process_->Running(); }
  // True once the port accepts connections, tried every `step`.
  bool WaitListening(std::chrono::milliseconds timeout, std::chrono::milliseconds step = 50ms);
  bool PressSplashKey();
  bool PressResultKey();
  // Opens the operator's preview from its button; true once its window is shown.
  bool OpenPreview();
  // SIGTERM and wait (a program under valgrind needs long to write its output).
  int Stop(std::chrono::milliseconds grace);
  // Killed and started again from the same folder, as after a crash: its settings file stays.
  void Restart();
  const std::string& folder() const { return dir_.path(); }

 private:
  void Launch();

  testsupport::TempDir dir_;
  std::string display_;
  std::vector<std::string> argv_;
  std::string log_path_;
  std::unique_ptr<testsupport::ChildProcess> process_;
};

// Peers 0..count-1 on 127.0.0.1:port, peer i in the role of seat i + 1.
class PollPeers {
 public:
  bool Connect(std::uint16_t port, int count, std::chrono::milliseconds timeout = 10s);
  // Registers each peer in turn and waits for the roster that answers it, then drains the
  // rosters the others got, so that every later read holds one reply only.
  bool RegisterSeats(std::chrono::milliseconds timeout = 10s);
  // One poll from peer i; whatever reply arrives within `timeout` (empty: none).
  std::string PollOnce(int i, std::chrono::milliseconds timeout);
  // Polls until seat 1 gets its result reply (after a loading hotkey).
  bool WaitResultMode(std::chrono::milliseconds timeout);
  // Reads and drops whatever is still on its way (late replies to polls that timed out), until
  // no peer has received anything for `quiet`, so that the next read holds the next reply.
  void Drain(std::chrono::milliseconds quiet = 200ms);
  std::vector<int> fds() const;
  int count() const { return static_cast<int>(peers_.size()); }

 private:
  std::vector<testsupport::RawPeer> peers_;
};

struct LoadResult {
  std::vector<double> round_trip_us;
  std::int64_t polls = 0;
  std::int64_t bad_replies = 0;
  bool timed_out = false;
};

// Every peer polls, each in its own thread, as soon as its previous reply is in, until it has
// made `polls_per_peer` polls or `limit` passes. Replies must be `reply_size` bytes with the
// result code.
LoadResult RunPollLoad(const std::vector<int>& fds, int polls_per_peer, std::size_t reply_size,
                       std::chrono::milliseconds limit);

// Polls made one after another from the peers in turn, no timing (for instruction counts).
bool RunSequentialPolls(const std::vector<int>& fds, int polls, std::size_t reply_size);

}  // namespace bench
