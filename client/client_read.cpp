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
      screen::HandleReply(*view, message);
    }
  }
}

}  // namespace client
