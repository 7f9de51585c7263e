// Result files on Windows: the ANSI file functions (the names are GBK bytes, as on the halls'
// PCs).
#include <windows.h>

#include "result_file.h"

namespace server {

bool ResultFileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::optional<std::string> ReadRegularFile(const std::string& path) {
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> bytes;
  // Only a file on disk is read: a pipe or a device could keep the read waiting.
  if (GetFileType(file) == FILE_TYPE_DISK) {
    bytes.emplace();
    char buffer[65536];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
        bytes.reset();
        break;
      }
      if (got == 0) break;
      bytes->append(buffer, got);
    }
  }
  CloseHandle(file);
  return bytes;
}

}  // namespace server
