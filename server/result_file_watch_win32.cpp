// A result file's stamp on Windows: the volume and file number, the size, the times of the last
// write and of the last change (a rename onto the path changes the number; 100 ns units).
#include <windows.h>

#include "result_file_watch.h"

namespace server {
namespace {

std::int64_t Joined(DWORD high, DWORD low) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

}  // namespace

ResultFileWatch::Stamp ResultFileWatch::StampOf(const std::string& path) {
  // The path is in the system's code page, as the loading hotkey opens it. Opened for its
  // attributes only, and shared for everything, so the scoring software can go on writing it.
  HANDLE file =
      CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  Stamp stamp;
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO times{};
  if (GetFileInformationByHandle(file, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.file = static_cast<std::uint64_t>(Joined(info.nFileIndexHigh, info.nFileIndexLow));
    stamp.size = Joined(info.nFileSizeHigh, info.nFileSizeLow);
    stamp.modified = Joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times))
      stamp.changed = times.ChangeTime.QuadPart;
  }
  CloseHandle(file);
  return stamp;
}

}  // namespace server
