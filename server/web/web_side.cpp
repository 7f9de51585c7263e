/*
 * Owns the web server the window starts, kept only if its port could be had; Show hands it the
 * seats' screens only when they differ from those last handed over.
 */
#include "server/web/web_side.h"

#include "server/web/on_air_seats.h"
#include "server/web/web_server.h"

namespace web {

WebSide::WebSide(std::uint16_t port, const std::filesystem::path& pictures_folder)
    : server_(std::make_unique<WebServer>(WebSite(pictures_folder))) {
  std::string error;
  if (server_->Start(port, &error)) {
    status_text_ = AddressToOpen(server_->Port());
  } else {
    status_text_ = "网页端未打开：端口 " + std::to_string(port) + " " + error;
    // Without a server, Show does nothing.
    server_.reset();
  }
}

WebSide::~WebSide() = default;

void WebSide::Show(const server::ServerCore& core, const server::OnAirLog& on_air) {
  if (!server_) return;
  SeatScreens now = SeatScreensOf(core, on_air);
  if (now == shown_) return;
  shown_ = now;
  server_->Publish(now);
}

}  // namespace web
