// Keeps the web side showing what the session's screens show, after every change it carries out.
#pragma once

#include "server/web/web_side.h"
#include "server_session.h"

namespace web {

class WebSessionLink final : public server::SessionObserver {
 public:
  WebSessionLink(WebSide& web, const server::ServerSession& session) : web_(web), session_(session) {}
  void ChangesApplied() override { web_.Show(session_.core(), session_.on_air()); }

 private:
  WebSide& web_;
  const server::ServerSession& session_;
};

}  // namespace web
