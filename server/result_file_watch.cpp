// The chosen result file read again when its stamp changes.
#include "result_file_watch.h"

#include "result_file.h"

namespace server {

bool ResultFileWatch::Refresh(const std::string& path) {
  const Stamp now = StampOf(path);
  if (looked_ && path == path_ && now == stamp_) return false;
  looked_ = true;
  path_ = path;
  stamp_ = now;
  file_ = now.exists ? ReadResultFileText(path) : std::nullopt;
  return true;
}

}  // namespace server
