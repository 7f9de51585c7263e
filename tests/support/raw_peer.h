// A raw TCP peer on 127.0.0.1 for black-box tests: sends exactly the bytes it is given and
// returns exactly the bytes that arrive.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace testsupport {

using namespace std::chrono_literals;

class RawPeer {
 public:
  RawPeer() = default;
  ~RawPeer();
  RawPeer(RawPeer&& other) noexcept;
  RawPeer& operator=(RawPeer&& other) noexcept;

  // Retries until the port accepts or `timeout` passes.
  bool Connect(std::uint16_t port, std::chrono::milliseconds timeout = 10s, const std::string& host = "127.0.0.1");
  // Throws when the bytes cannot all be sent (the other side has gone).
  void Send(const std::string& bytes);
  // The same without throwing: false when the bytes could not all be sent.
  [[nodiscard]] bool TrySend(const std::string& bytes);
  // Whatever arrives: waits up to `timeout` for the first byte, then takes what follows within `settle`.
  std::string Receive(std::chrono::milliseconds timeout = 3s, std::chrono::milliseconds settle = 50ms);
  // Exactly n bytes, or fewer if `timeout` passes or the peer closes.
  std::string ReceiveExactly(std::size_t n, std::chrono::milliseconds timeout = 3s);
  // True once the other side has closed (pending bytes are read and dropped).
  bool WaitClosed(std::chrono::milliseconds timeout = 3s);
  void Close();
  int fd() const { return fd_; }

 private:
  friend class RawListener;
  explicit RawPeer(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// A listening socket on 127.0.0.1:port, for tests that play the server.
class RawListener {
 public:
  explicit RawListener(std::uint16_t port);
  ~RawListener();
  // The next connection, or an unconnected peer if none comes within `timeout`.
  RawPeer Accept(std::chrono::milliseconds timeout = 10s);

 private:
  int fd_ = -1;
};

}  // namespace testsupport
