// Where a program records the events of its day (start, connections, hotkeys, failures), so that
// a technician can tell afterwards what happened. The file behind it is DayLogFile; the units that
// decide take this interface, and their tests a recording one.
#pragma once

#include <string_view>

namespace daylog {

class EventLog {
 public:
  virtual ~EventLog() = default;
  // One event, UTF-8, one line (a line break in it becomes a space). The time is added here.
  virtual void Record(std::string_view event) = 0;
};

// For a unit that is given no log.
class NoEventLog final : public EventLog {
 public:
  void Record(std::string_view) override {}
};

}  // namespace daylog
