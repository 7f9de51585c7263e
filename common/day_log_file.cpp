/*
 * Writes each event as one timestamped line appended to a log file, and sets the file aside before
 * it would pass its byte limit. Record builds the line with LogLine, checks the file's current
 * size, calls SetAside when needed, then opens, appends and flushes. A failed open or write goes
 * to Failed, which raises the notice only the first time. PathText turns the path into UTF-8 for
 * that notice.
 */
#include "day_log_file.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>

namespace daylog {
namespace {

// For example, "log.txt" with 2 gives "log.txt.2".
std::filesystem::path SetAsideName(const std::filesystem::path& file, int number) {
  std::filesystem::path name = file;
  name += "." + std::to_string(number);
  return name;
}

}  // namespace

std::string LocalTimeText(SystemTime time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  // For times before the epoch the remainder is negative, which is why 1000 is added back when
  // formatting.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
  std::tm local{};
  {
    // localtime's result is shared by the whole process.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // If localtime fails, the fields stay zero.
    if (const std::tm* now = std::localtime(&seconds)) local = *now;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis < 0 ? millis + 1000 : millis));
  return text;
}

std::string LogLine(SystemTime time, std::string_view event) {
  std::string line = LocalTimeText(time);
  line += ' ';
  for (const char c : event) line += (c == '\r' || c == '\n') ? ' ' : c;
  line += '\n';
  return line;
}

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

DayLogFile::DayLogFile(std::filesystem::path file, Notice notice, Clock clock, Rotation rotation)
    : file_(std::move(file)), notice_(std::move(notice)), clock_(std::move(clock)), rotation_(rotation) {}

void DayLogFile::Record(std::string_view event) {
  const std::string line = LogLine(clock_(), event);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file_, error);
  // A missing or empty file is never set aside, even when one line alone passes the limit. For
  // example, with the limit at 1048576, a size of 1048570 and a 10-byte line, the file is set
  // aside first.
  if (!error && size > 0 && size + line.size() > rotation_.limit_bytes) SetAside();

  // Opened for each line: a log moved or deleted meanwhile is simply started again.
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  if (!out) return Failed("无法打开");
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
  if (!out) return Failed("无法写入");
}

void DayLogFile::SetAside() {
  // Failures here are not the log's failure: at worst the file grows on past its limit.
  std::error_code ignored;
  // With kept at 3, ".3" is removed, ".2" becomes ".3", ".1" becomes ".2" and the file becomes
  // ".1"; with kept at 0, the file is simply removed.
  std::filesystem::remove(SetAsideName(file_, rotation_.kept), ignored);
  for (int number = rotation_.kept - 1; number >= 1; --number)
    std::filesystem::rename(SetAsideName(file_, number), SetAsideName(file_, number + 1), ignored);
  if (rotation_.kept >= 1)
    std::filesystem::rename(file_, SetAsideName(file_, 1), ignored);
  else
    std::filesystem::remove(file_, ignored);
}

void DayLogFile::Failed(const std::string& why) {
  // failed_ is never reset, so later failures stay silent while each Record still tries again.
  if (failed_) return;
  failed_ = true;
  if (notice_) notice_("日志文件 " + PathText(file_) + " " + why + "，部分事件未能记录；程序照常运行。");
}

}  // namespace daylog
