// The few options every bench program takes: paths of the programs under measurement.
#pragma once

#include <map>
#include <string>

namespace bench {

// "--name value" pairs; a bare "--name" maps to "1".
std::map<std::string, std::string> ParseArgs(int argc, char** argv);

// True when `path` names an executable file.
bool Executable(const std::string& path);

}  // namespace bench
