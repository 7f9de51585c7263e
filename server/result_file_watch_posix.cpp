// A result file's stamp from stat(): device, inode, size, and the times of change to the nanosecond.
#include <sys/stat.h>

#include "result_file_watch.h"

namespace server {
namespace {

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

ResultFileWatch::Stamp ResultFileWatch::StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return Stamp{true,
               static_cast<std::uint64_t>(info.st_dev),
               static_cast<std::uint64_t>(info.st_ino),
               static_cast<std::int64_t>(info.st_size),
               Nanoseconds(info.st_mtim),
               Nanoseconds(info.st_ctim)};
}

}  // namespace server
