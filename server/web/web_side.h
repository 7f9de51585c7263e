// The server's web side as a window holds it: started at a port, shown what the on-air log knows
// after every change, and the text that tells the operator where to point a browser.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "on_air.h"
#include "server/web/seat_feed.h"
#include "server_core.h"

namespace web {

class WebServer;

class WebSide {
 public:
  // Serves at `port` every address of this machine, with the picture files of `pictures_folder`.
  // A port that cannot be had leaves the web side off; the status text says so.
  WebSide(std::uint16_t port, const std::filesystem::path& pictures_folder);
  ~WebSide();

  // The seats' screens now; handed to the web thread only when they changed.
  void Show(const server::ServerCore& core, const server::OnAirLog& on_air);

  // The address to open ("http://192.168.1.20:6689/"), or why there is none (UTF-8).
  const std::string& StatusText() const { return status_text_; }

 private:
  std::unique_ptr<WebServer> server_;
  SeatScreens shown_;
  std::string status_text_;
};

}  // namespace web
