// Everything the server sends, taken apart and handed to the roster and the score window.
#include "client_read.h"

#include <string>

#include "message_stream.h"
#include "reply_state.h"
#include "wire_format.h"

namespace client {

void ClientRead(std::string_view bytes, RosterList* roster, screen::ScoreView* view) {
  if (bytes.empty()) return;
  for (const std::string& message : wire::SplitClientRead(bytes)) {
    if (wire::HasSignature(message, wire::kRosterSignature)) {
      if (roster) ParseRoster(*roster, message);
    } else if (view) {
      screen::ScreenState next = view->Shown();
      screen::HandleReply(next, message);
      if (next != view->Shown()) view->Show(next);
    }
  }
}

}  // namespace client
