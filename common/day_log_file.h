// The log of the day as a file beside the program: UTF-8, one line per event behind the local time
// to the millisecond. A full file is set aside as ".1" (the older ones move on to ".2" and ".3",
// the oldest is dropped), and a file that cannot be written never stops the program: the first
// failure is told once through the notice, and later events are tried again.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "event_log.h"

namespace daylog {

using SystemTime = std::chrono::system_clock::time_point;

struct Rotation {
  std::uintmax_t limit_bytes = 1024 * 1024;  // no file grows beyond it
  int kept = 3;                              // set-aside files: ".1" (newest) to ".3"
};

class DayLogFile final : public EventLog {
 public:
  using Clock = std::function<SystemTime()>;
  // Called once, with a sentence in Chinese (UTF-8), when the file cannot be written.
  using Notice = std::function<void(const std::string&)>;

  // `file` on Windows is a wide path: the system's Unicode calls open it.
  DayLogFile(std::filesystem::path file, Notice notice, Clock clock = std::chrono::system_clock::now,
             Rotation rotation = {});

  void Record(std::string_view event) override;

  const std::filesystem::path& file() const { return file_; }
  // True once a line could not be written.
  bool failed() const { return failed_; }

 private:
  void SetAside();
  void Failed(const std::string& why);

  std::filesystem::path file_;
  Notice notice_;
  Clock clock_;
  Rotation rotation_;
  bool failed_ = false;
};

// "2026-12-13 20:21:40.057": the local time of `time` to the millisecond.
std::string LocalTimeText(SystemTime time);

// The line as the file holds it: the time, a space, the event with its line breaks made spaces,
// and LF.
std::string LogLine(SystemTime time, std::string_view event);

// The path as UTF-8, for log lines and notices on every system.
std::string PathText(const std::filesystem::path& path);

}  // namespace daylog
