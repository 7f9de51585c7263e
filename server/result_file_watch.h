// The chosen result file as it stands on disk: read again whenever it changes, is replaced,
// appears or goes away, or another file is chosen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "result_file.h"

namespace server {

// A result file looked at again and again: the file on disk, or a script in the preview's tests.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
  // Looks at the file at `path`: true when what it holds (or its absence) may have changed since
  // the last look, and then bytes() holds it anew. The first look always reads.
  virtual bool Refresh(const std::string& path) = 0;
  // The file as the loading hotkey reads it; nullopt when it is not there.
  virtual const std::optional<ResultFileText>& file() const = 0;
};

class ResultFileWatch final : public FileWatch {
 public:
  bool Refresh(const std::string& path) override;
  const std::optional<ResultFileText>& file() const override { return file_; }

 private:
  // What changes when a file is written or replaced: which file it is (its volume and its number
  // there), its size and its times of change, in the system's own units.
  struct Stamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  // One backend per system (result_file_watch_{posix,win32}.cpp).
  static Stamp StampOf(const std::string& path);

  bool looked_ = false;
  std::string path_;
  Stamp stamp_;
  std::optional<ResultFileText> file_;
};

}  // namespace server
