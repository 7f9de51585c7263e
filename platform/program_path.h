// Where the running program lies, and what it was started with: the login items start it from
// there with those arguments.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The running program's own file as a full path; empty when the system does not say.
std::filesystem::path ProgramPath();

// The same path as the 8-bit text the programs build their files' paths from: in the ANSI code
// page on Windows (the programs open their files with the ANSI functions), the bytes as they are
// elsewhere. Empty when the system does not say.
std::string ProgramPathText();

// The folder of ProgramPathText(), ending in its separator: where the files beside the program lie.
std::string ProgramFolderText();

// The arguments after the program's name, in UTF-8. On Windows they are read from the wide
// command line and `argc`/`argv` are not used (the ANSI ones lose what the code page cannot hold);
// elsewhere they are argv's, as given.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace platform
