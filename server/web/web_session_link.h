// Keeps the web side showing what the session's screens show, after every change it carries out.
#pragma once

#include <cstdint>

#include "server/web/web_side.h"
#include "server_session.h"

namespace web {

class WebSessionLink final : public server::SessionObserver {
 public:
  WebSessionLink(WebSide& web, const server::ServerSession& session) : web_(web), session_(session) {}

  void SeatsChanged() override { seats_changed_ = true; }

  // Most changes are polls answered as the one before: then no seat's screen can differ, and the
  // seats are not gathered again.
  void ChangesApplied() override {
    const std::uint64_t on_air_changes = session_.on_air().Changes();
    if (!seats_changed_ && on_air_changes == on_air_changes_seen_) return;
    seats_changed_ = false;
    on_air_changes_seen_ = on_air_changes;
    web_.Show(session_.core(), session_.on_air());
  }

 private:
  WebSide& web_;
  const server::ServerSession& session_;
  bool seats_changed_ = false;
  std::uint64_t on_air_changes_seen_ = 0;
};

}  // namespace web
