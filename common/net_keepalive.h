// Noticing a peer that has gone without a word (power lost, cable pulled): no FIN or RST ever
// comes, so the connection would look open for hours.
#pragma once

namespace net {

// After 5 s without traffic the system asks the peer every 2 s, and after 3 unanswered probes it
// ends the connection: a silent dead peer is noticed within about 11 s. Data the peer does not
// acknowledge for as long ends it too (a screen's polls keep the line busy, and the system sends
// no probes while data is outstanding). False when the socket refused a setting.
bool EnableKeepalive(int fd);

inline constexpr int kKeepaliveIdleSeconds = 5;
inline constexpr int kKeepaliveIntervalSeconds = 2;
inline constexpr int kKeepaliveProbes = 3;

}  // namespace net
