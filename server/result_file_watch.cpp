#include "result_file_watch.h"

#include <sys/stat.h>

#include "result_file.h"

namespace server {

ResultFileWatch::Stamp ResultFileWatch::StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return Stamp{true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool ResultFileWatch::Same(const Stamp& a, const Stamp& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
         a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
}

bool ResultFileWatch::Refresh(const std::string& path) {
  const Stamp now = StampOf(path);
  if (looked_ && path == path_ && Same(now, stamp_)) return false;
  looked_ = true;
  path_ = path;
  stamp_ = now;
  bytes_ = now.exists ? ReadResultFile(path) : std::nullopt;
  return true;
}

}  // namespace server
