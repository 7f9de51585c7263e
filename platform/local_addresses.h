// The PC's own IPv4 addresses, as a technician types them on a screen.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Dotted addresses of the interfaces that are up, loopback left out, in the system's order; empty
// when there are none or they cannot be read.
std::vector<std::string> LocalIpv4Addresses();

}  // namespace platform
