// A settings file in the profile (INI) format, read and written one value at a time: a read gives
// the default when the file, section or key is missing; a write creates what it needs and leaves
// every other line as it was. Section and key names match without regard to ASCII case.
// Bytes on disk are GBK and are handed out unconverted.
//
// As the Windows profile functions do: blanks around names and values are dropped, a value in a
// matching pair of quotes loses them, only the first section of a name (and its first key of a
// name) counts, and any of CR LF, LF or CR ends a line; new lines end in CR LF.
// One interface, one source per system: on Windows the profile functions themselves
// (profile_file_win32.cpp); elsewhere a reader of the same rules (profile_file_posix.cpp), whose
// writes replace the whole file at once (settings::ReplaceFileContent tells how).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace settings {

// "无法写入设置文件 <full path>"; on Windows the path is given in UTF-8, like every error text.
class ProfileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ProfileFile {
 public:
  static constexpr std::size_t kMaxValueLength = 2047;

  explicit ProfileFile(std::string path);

  const std::string& path() const { return path_; }

  // The value (at most kMaxValueLength bytes), or `default_value` when file, section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;

  // Throws ProfileWriteError when the file cannot be written. A value ends at its first line break,
  // which would otherwise start lines of its own.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::string path_;
};

}  // namespace settings
