// Where the server records its day: one line per event (UTF-8, without the time, which the writer
// stamps), for the operator's log file and the control room's view of it.
#pragma once

#include <string_view>

#include "event_log.h"

namespace server {

class SessionLog {
 public:
  virtual ~SessionLog() = default;
  virtual void Write(std::string_view line) = 0;
};

// Until a real log is attached, and in tests that do not look at it.
class NoSessionLog final : public SessionLog {
 public:
  void Write(std::string_view) override {}
};

// The day's log file (or any event log) behind the session's record.
class EventLogWriter final : public SessionLog {
 public:
  explicit EventLogWriter(daylog::EventLog& log) : log_(log) {}
  void Write(std::string_view line) override { log_.Record(line); }

 private:
  daylog::EventLog& log_;
};

}  // namespace server
