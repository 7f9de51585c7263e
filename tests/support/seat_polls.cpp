// A raw peer's background polls.
#include "seat_polls.h"

#include <condition_variable>
#include <mutex>

namespace testsupport {

SeatPolls::SeatPolls(RawPeer& peer, std::string poll, std::chrono::milliseconds every)
    : thread_([this, &peer, poll = std::move(poll), every](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // Not at once: a poll that reached the server in one read with the register before it
        // would be taken as part of that register's seat text.
        for (;;) {
          wake.wait_for(lock, stop, every, [] { return false; });
          if (stop.stop_requested()) return;
          if (!peer.TrySend(poll)) {
            failed_ = true;
            return;
          }
        }
      }) {}

}  // namespace testsupport
