// The server's listening socket: accepts connections on all local addresses and hands each new
// descriptor on. When the process runs out of descriptors it stops watching the socket for a
// short while instead of trying again at once, so the event loop stays quiet and the screens
// already connected are served; waiting peers are taken once descriptors are free again. Two
// descriptors are kept in reserve while accepting and given back to the program when the table
// is full, so that the rest of the program never meets a full table.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace server {

class Listener {
 public:
  // How long the socket goes unwatched after accepting failed for lack of descriptors.
  static constexpr std::chrono::milliseconds kRestWhenOutOfDescriptors{250};

  // `on_connection` takes over each accepted descriptor (non-blocking, close-on-exec).
  explicit Listener(std::function<void(int fd)> on_connection);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // False (and nothing changes) when the port cannot be had.
  bool Listen(std::uint16_t port, int backlog);
  void Close();
  bool IsListening() const { return fd_ >= 0; }

 private:
  void AcceptWaiting();
  bool HoldReserve();
  void ReleaseReserve();
  void Rest();

  std::function<void(int)> on_connection_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer rest_;
  bool told_of_shortage_ = false;
  int reserve_[2] = {-1, -1};
};

}  // namespace server
