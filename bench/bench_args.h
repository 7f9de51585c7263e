// The few options every bench program takes: paths of the programs under measurement.
#pragma once

#include <map>
#include <string>

namespace bench {

// "--name value" pairs; a bare "--name" maps to "1".
std::map<std::string, std::string> ParseArgs(int argc, char** argv);

// A reader that goes away early (bench_poll ... | head) must not kill the program before it has
// stopped the servers and displays it started: writes to it then just fail.
void IgnoreClosedOutput();

// True when `path` names an executable file.
bool Executable(const std::string& path);

}  // namespace bench
