// Where the running program lies: the login items start it from there.
#pragma once

#include <filesystem>

namespace platform {

// The running program's own file as a full path; empty when the system does not say.
std::filesystem::path ProgramPath();

}  // namespace platform
