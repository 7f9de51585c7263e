// The web side's HTTP serving: every web connection on one thread of its own with one
// io_context, fed the seats' screens by the server's window and never reaching back into it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "server/web/seat_feed.h"
#include "server/web/web_site.h"

namespace web {


// What a crowd of web connections may take. A connection beyond the limit is closed at once; one
// that does not deliver its request in time, or does not take its reply or its stream's events
// in time, is closed. None of it is felt by the screens, which the window serves on its own thread.
struct WebLimits {
  std::size_t max_connections = 4000;
  std::chrono::milliseconds request_time{10'000};  // a whole request, and the wait for the next
  std::chrono::milliseconds write_time{10'000};    // one reply or one batch of events to drain
  std::size_t max_pending_stream_bytes = 64 * 1024;  // events queued for a reader that lags
  std::chrono::milliseconds beat{1000};              // a sign of life on every stream
};

class WebServer {
 public:
  explicit WebServer(WebSite site, WebLimits limits = {});
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Listens at `port` on every IPv4 address and starts the web thread. False, with the reason in
  // `error` (UTF-8, to follow the port's number: "已被其他程序占用"), when the port cannot be had.
  bool Start(std::uint16_t port, std::string* error = nullptr);

  // The seats' screens now. Any thread; it only hands them over and never waits for the web side.
  void Publish(const SeatScreens& screens);

  // The port listened at (the one the system chose, when Start was given 0).
  std::uint16_t Port() const;

  // The open web connections, for the tests and the benchmarks; any thread.
  std::size_t ConnectionCount() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The address a browser on the network opens: the first IPv4 address of this machine that is not
// loopback, or else its host name.
std::string AddressToOpen(std::uint16_t port);

}  // namespace web
