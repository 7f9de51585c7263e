// The settings file: any file a person may leave beside the program reads without harm, and a
// write changes the one value it names, which then reads back, and nothing else.
//
// An input picks a section and key, gives a value to write, and the rest is the file as found.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "profile_file.h"

namespace {

struct Name {
  std::string_view section;
  std::string_view key;
};

// The names the client uses (GBK), the same in other letter case, and plain ASCII ones.
constexpr Name kNames[] = {
    {"\xC9\xE8\xD6\xC3", "\xB5\xA5\xCE\xBB\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB"},  // unit colour
    {"\xC9\xE8\xD6\xC3", "\xB7\xD6\xCA\xFD\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB"},  // score colour
    {"\xCD\xF8\xC2\xE7", "\xB7\xFE\xCE\xF1\xB5\xD8\xD6\xB7"},                  // server address
    {"Net", "Address"},
    {"NET", "address"},
    {"a", "b"},
};

const std::string& FolderPath() {
  // Never destroyed, so that the clean-up at exit can still use it.
  static const std::string* folder = [] {
    // Memory-backed when the machine has it: every input writes the file.
    const char* tmp = std::getenv("TMPDIR");
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp != nullptr ? tmp : "/tmp");
    auto* pattern = new std::string(std::string(base) + "/profile-fuzz.XXXXXX");
    if (::mkdtemp(pattern->data()) == nullptr) std::abort();
    return pattern;
  }();
  return *folder;
}

void RemoveFolderAtExit() {
  static const bool registered = [] {
    std::atexit([] {
      ::unlink((FolderPath() + "/settings.ini").c_str());
      ::rmdir(FolderPath().c_str());
    });
    return true;
  }();
  (void)registered;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A value that the file gives back exactly as written: one line, no blanks or quotes around it
// for the reader to take off, within the length a read returns.
bool ReadsBackAsWritten(std::string_view value) {
  if (value.empty()) return true;
  if (value.size() > settings::ProfileFile::kMaxValueLength) return false;
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  if (IsBlank(value.front()) || IsBlank(value.back())) return false;
  if ((value.front() == '"' || value.front() == '\'') && value.size() >= 2 && value.back() == value.front())
    return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t pick = in.Byte();
  const Name& name = kNames[pick % std::size(kNames)];
  const Name& other = kNames[(pick >> 4) % std::size(kNames)];
  const std::string_view value = in.Text();
  const std::string_view file = in.Rest();

  RemoveFolderAtExit();
  const std::string path = FolderPath() + "/settings.ini";
  WriteFile(path, file);
  settings::ProfileFile settings(path);
  // No value read from the file can hold a line break.
  constexpr std::string_view kDefault = "\n(missing)";

  const std::string before = settings.ReadString(name.section, name.key, kDefault);
  FUZZ_CHECK(before.size() <= settings::ProfileFile::kMaxValueLength || before == kDefault);
  const std::string other_before = settings.ReadString(other.section, other.key, kDefault);

  try {
    settings.WriteString(name.section, name.key, value);
  } catch (const settings::ProfileWriteError&) {
    FUZZ_CHECK(false && "a writable folder refused the write");
  }
  const std::string after = settings.ReadString(name.section, name.key, kDefault);
  if (ReadsBackAsWritten(value)) FUZZ_CHECK(after == value);
  FUZZ_CHECK(after != kDefault);

  // Names match without regard to ASCII case, so "NET" and "Net" are one section.
  const bool same_place = [&] {
    auto lower = [](std::string_view s) {
      std::string out(s);
      for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      return out;
    };
    return lower(name.section) == lower(other.section) && lower(name.key) == lower(other.key);
  }();
  if (!same_place) FUZZ_CHECK(settings.ReadString(other.section, other.key, kDefault) == other_before);
  return 0;
}
