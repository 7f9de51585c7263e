// A screen PC on the far side of a cable that a test can pull: the screen program runs in a
// network namespace of its own, joined to the test's through a namespace that forwards between
// them. Pulling the cable makes the forwarder drop every packet of one connection, both ways,
// with no FIN or RST: neither end's own stack sees the loss, just as with a real cable.
// Needs the test's own network namespace (tests/support/isolate) and root in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class PulledCable {
 public:
  // The server's address, on the test's side.
  static constexpr const char* kServerAddress = "10.77.1.1";

  PulledCable();
  ~PulledCable();
  PulledCable(const PulledCable&) = delete;
  PulledCable& operator=(const PulledCable&) = delete;

  bool ready() const { return ready_; }
  // Runs `argv` on the screen's side of the cable.
  std::vector<std::string> OnScreenSide(std::vector<std::string> argv) const;
  // From now on every packet from or to the screen's TCP port `port` is lost on the way.
  bool Pull(std::uint16_t port);

 private:
  std::string middle_;
  std::string screen_;
  bool ready_ = false;
};

// A listening socket on the server's address of the cable.
class CableListener {
 public:
  explicit CableListener(std::uint16_t port);
  ~CableListener();
  // The next connection's socket, or -1 when none comes within `timeout_ms`.
  int Accept(int timeout_ms);

 private:
  int fd_ = -1;
};

// Exactly `n` bytes from socket `fd`, or fewer when `timeout_ms` passes or the peer closes.
std::string ReceiveExactly(int fd, std::size_t n, int timeout_ms);

}  // namespace testsupport
