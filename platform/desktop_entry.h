// The freedesktop desktop entry of a login item, as text: the part of the Linux autostart
// backend that needs no file system, so that its quoting is tested directly.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The Exec value that runs `program` with `arguments` exactly as given: every argument is quoted
// unless it is plain, then the value is escaped for a desktop file (backslashes, line breaks,
// and the per-cent sign of field codes).
std::string DesktopExecLine(const std::string& program, const std::vector<std::string>& arguments);

// A whole autostart entry named `name`.
std::string DesktopEntry(const std::string& name, const std::string& program,
                         const std::vector<std::string>& arguments);

}  // namespace platform
