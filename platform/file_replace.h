// Replacing the whole content of a small file as safely as the file and its folder allow. One
// interface; one source per system (file_replace_posix.cpp; a Win32 one goes beside it).
#pragma once

#include <string>
#include <string_view>

namespace settings {

// Gives the file at `path` the content `content`, creating it when it is missing; a symbolic link
// is written through and stays a link. Where the folder takes new files, the content goes to a
// temporary file there, which takes the old file's mode and owner, is flushed and renamed over
// the old file: a crash leaves one whole file, old or new. Where only the file is writable (an
// operator-writable file in a folder that is not), or the old owner cannot be kept, the file is
// rewritten in place. A file or folder without any write permission bit is read-only even for
// root, as the Windows read-only attribute is for administrators. False when nothing was written.
bool ReplaceFileContent(const std::string& path, std::string_view content);

}  // namespace settings
