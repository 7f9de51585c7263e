// The chosen result file as it stands on disk: read again whenever it changes, is replaced,
// appears or goes away, or another file is chosen.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include <sys/types.h>

namespace server {

class ResultFileWatch {
 public:
  // Looks at the file at `path`: true when what it holds (or its absence) may have changed since
  // the last look, and then bytes() holds it anew. The first look always reads.
  bool Refresh(const std::string& path);
  // The file's bytes (GBK, as the loading hotkey reads them); nullopt when it is not there.
  const std::optional<std::string>& bytes() const { return bytes_; }

 private:
  // What changes when a file is written or replaced.
  struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
  };
  static Stamp StampOf(const std::string& path);
  static bool Same(const Stamp& a, const Stamp& b);

  bool looked_ = false;
  std::string path_;
  Stamp stamp_;
  std::optional<std::string> bytes_;
};

}  // namespace server
