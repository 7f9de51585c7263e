/*
 * Test helpers for waiting, scratch folders and whole-file I/O. WaitUntil polls a predicate
 * against a steady-clock deadline. TempDir makes a unique folder under /tmp and, when destroyed,
 * gives the owner full rights on everything in it before removing it all, ignoring any error.
 */
#include "wait.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <stdlib.h>

namespace testsupport {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step) {
  // The steady clock is used so that a change of the wall clock neither stretches nor cuts the
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The condition is tested before the deadline is, so it gets at least one try even with a zero
    // timeout, and one more try after the deadline has passed.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(step);
  }
}

TempDir::TempDir() {
  char pattern[] = "/tmp/scoreboard-test.XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so `pattern` then holds the new folder's name.
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Restore write permission first: tests make files and folders read-only on purpose.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  // The iterator visits only what lies inside the folder, so the folder itself needs its own
  // permission change.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string CopyInto(const std::string& file, const std::string& dir) {
  const auto target = std::filesystem::path(dir) / std::filesystem::path(file).filename();
  std::filesystem::copy_file(file, target, std::filesystem::copy_options::overwrite_existing);
  return target.string();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Checked after the write, so a file that cannot be opened throws as well as one that cannot be
  // written.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened gives an empty string. The screen log readers take that as a log
  // with no events in it.
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
