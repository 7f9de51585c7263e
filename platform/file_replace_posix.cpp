// Replacing a file's content on POSIX systems: temporary file and rename, or a rewrite in place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>

#include "file_replace.h"
#include "unique_fd.h"

namespace settings {
namespace {

namespace fs = std::filesystem;

// A file or folder with no write permission bit at all is read-only for every user: the Windows
// read-only attribute holds for administrators too, and so this holds for root.
bool Writable(const fs::path& path, int mode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;  // as the effective user
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A temporary file beside the target, opened with O_EXCL; its mode comes from the umask, as a
// newly created settings file's would.
std::optional<std::pair<fs::path, int>> CreateTemporary(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path temp = target;
    temp += "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::make_pair(temp, fd);
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

enum class Outcome { kDone, kFailed, kOwnerNotKept };

// The new content goes to a temporary file in the same folder, which is flushed to disk and then
// renamed over the old one. A new file that could not take the old one's owner is dropped: the
// caller rewrites the old file instead, which keeps its owner.
Outcome ReplaceByRename(const fs::path& target, const std::optional<struct stat>& old,
                        std::string_view content) {
  auto temp = CreateTemporary(target);
  if (!temp) return Outcome::kFailed;
  platform::UniqueFd fd(temp->second);
  Outcome outcome = WriteAll(fd.get(), content) ? Outcome::kDone : Outcome::kFailed;
  if (outcome == Outcome::kDone && old) {
    if (::fchmod(fd.get(), old->st_mode & 07777) != 0) outcome = Outcome::kFailed;
    struct stat now {};
    if (outcome == Outcome::kDone && ::fstat(fd.get(), &now) == 0 &&
        (now.st_uid != old->st_uid || now.st_gid != old->st_gid) &&
        ::fchown(fd.get(), old->st_uid, old->st_gid) != 0)
      outcome = Outcome::kOwnerNotKept;
  }
  if (outcome == Outcome::kDone && ::fsync(fd.get()) != 0) outcome = Outcome::kFailed;
  if (!fd.Close() && outcome == Outcome::kDone) outcome = Outcome::kFailed;
  if (outcome == Outcome::kDone && ::rename(temp->first.c_str(), target.c_str()) != 0)
    outcome = Outcome::kFailed;
  if (outcome != Outcome::kDone) {
    ::unlink(temp->first.c_str());
    return outcome;
  }
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  platform::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return Outcome::kDone;
}

// The same file, its owner, mode and links untouched, with the new content.
bool RewriteInPlace(const fs::path& target, std::string_view content) {
  platform::UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  bool ok = WriteAll(fd.get(), content);
  ok = ok && ::ftruncate(fd.get(), static_cast<off_t>(content.size())) == 0;
  ok = ok && ::fsync(fd.get()) == 0;
  return fd.Close() && ok;
}

}  // namespace

bool ReplaceFileContent(const std::string& path, std::string_view content) {
  std::error_code ec;
  fs::path target(path);
  // Write through a symbolic link to the file it names, so the link stays a link.
  if (fs::is_symlink(target, ec)) {
    target = fs::weakly_canonical(target, ec);
    if (ec) return false;
  }
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();

  std::optional<struct stat> old;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || !Writable(target, W_OK)) return false;
    old = st;
  } else if (errno != ENOENT) {
    return false;
  }
  if (Writable(folder, W_OK | X_OK)) {
    const Outcome outcome = ReplaceByRename(target, old, content);
    if (outcome != Outcome::kOwnerNotKept) return outcome == Outcome::kDone;
  }
  return old && RewriteInPlace(target, content);
}

}  // namespace settings
