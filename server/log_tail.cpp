// The log's last lines in memory.
#include "log_tail.h"

namespace server {

void LogTail::Write(std::string_view line) {
  lines_.push_back(LoggedLine{clock_(), std::string(line)});
  if (lines_.size() > kLogLinesShown) lines_.pop_front();
  ++written_;
  if (next_ != nullptr) next_->Write(line);
}

}  // namespace server
