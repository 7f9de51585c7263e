// The last lines of the server's log, kept in memory for the control room, each with the time it
// was written; every line also goes on to the log that is attached (the day's file).
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "session_log.h"

namespace server {

inline constexpr std::size_t kLogLinesShown = 20;

struct LoggedLine {
  std::chrono::system_clock::time_point at;
  std::string text;  // UTF-8
};

class LogTail final : public SessionLog {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;
  explicit LogTail(WallClock clock = [] { return std::chrono::system_clock::now(); })
      : clock_(std::move(clock)) {}

  void Write(std::string_view line) override;
  // Where every line goes on to; nullptr: nowhere.
  void ForwardTo(SessionLog* next) { next_ = next; }

  const std::deque<LoggedLine>& lines() const { return lines_; }
  // Counts every line ever written: the control room redraws the view only when it moved.
  std::size_t written() const { return written_; }

 private:
  WallClock clock_;
  SessionLog* next_ = nullptr;
  std::deque<LoggedLine> lines_;
  std::size_t written_ = 0;
};

}  // namespace server
