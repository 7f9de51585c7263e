// Three network namespaces in a line: the test's, a forwarder, the screen's.
#include "pulled_cable.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace testsupport {
namespace {

// True only when the shell exits with 0. Each command chains its steps with &&, so any failing
// step makes the whole command fail.
bool Shell(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// A class whose queue holds nothing: what the filters send there is dropped by the forwarder.
std::string DropClass(const std::string& ns, const std::string& device) {
  // Traffic that no filter matches goes to the default class 1:1 and flows at full rate. Only the
  // filters that Pull adds send packets to 1:2, whose queue has a limit of 0.
  const std::string tc = "ip netns exec " + ns + " tc ";
  return tc + "qdisc add dev " + device + " root handle 1: htb default 1 && " + tc + "class add dev " +
         device + " parent 1: classid 1:1 htb rate 10gbit && " + tc + "class add dev " + device +
         " parent 1: classid 1:2 htb rate 10gbit && " + tc + "qdisc add dev " + device +
         " parent 1:2 handle 20: pfifo limit 0";
}

}  // namespace

PulledCable::PulledCable()
    : middle_("cable" + std::to_string(::getpid())), screen_("screen" + std::to_string(::getpid())) {
  const std::string m = "ip netns exec " + middle_ + " ";
  const std::string s = "ip netns exec " + screen_ + " ";
  // The namespaces' names live on a file system of this mount namespace's own.
  ready_ = Shell("mkdir -p /run/netns && mount -t tmpfs tmpfs /run/netns") &&
           Shell("ip netns add " + middle_ + " && ip netns add " + screen_) &&
           Shell("ip link add here0 type veth peer name mid0 && ip link set mid0 netns " + middle_ +
                 " && ip link add mid1 netns " + middle_ + " type veth peer name scr0 netns " + screen_) &&
           Shell(
               "ip addr add 10.77.1.1/24 dev here0 && ip link set here0 up && "
               "ip route add 10.77.2.0/24 via 10.77.1.2") &&
           Shell(m + "ip addr add 10.77.1.2/24 dev mid0 && " + m + "ip addr add 10.77.2.1/24 dev mid1 && " +
                 m + "ip link set mid0 up && " + m + "ip link set mid1 up && " + m +
                 "sysctl -q -w net.ipv4.ip_forward=1") &&
           Shell(s + "ip addr add 10.77.2.2/24 dev scr0 && " + s + "ip link set scr0 up && " + s +
                 "ip link set lo up && " + s + "ip route add default via 10.77.2.1") &&
           Shell(DropClass(middle_, "mid0")) && Shell(DropClass(middle_, "mid1"));
}

// Every step runs whether or not the one before it succeeded, and their errors are discarded.
// Deleting here0 also removes its veth peer in the middle namespace.
PulledCable::~PulledCable() {
  Shell("ip link del here0 2>/dev/null; ip netns del " + middle_ + " 2>/dev/null; ip netns del " + screen_ +
        " 2>/dev/null; umount /run/netns 2>/dev/null");
}

std::vector<std::string> PulledCable::OnScreenSide(std::vector<std::string> argv) const {
  // Prefixes the arguments with an ip netns exec for the screen's namespace, so the command is
  // started inside it.
  argv.insert(argv.begin(), {"/usr/sbin/ip", "netns", "exec", screen_});
  return argv;
}

bool PulledCable::Pull(std::uint16_t port) {
  // If the first filter is added and the second fails, the result is false but the first filter
  // stays in place.
  const std::string filter = "ip netns exec " + middle_ + " tc filter add dev ";
  const std::string p = std::to_string(port);
  // Towards the server the screen's port is the source, towards the screen the destination.
  return Shell(filter + "mid0 parent 1: protocol ip prio 1 u32 match ip sport " + p + " 0xffff flowid 1:2") &&
         Shell(filter + "mid1 parent 1: protocol ip prio 1 u32 match ip dport " + p + " 0xffff flowid 1:2");
}

CableListener::CableListener(std::uint16_t port) {
  // SO_REUSEADDR lets a port be bound again while an earlier connection on it lingers. When bind
  // or listen fails, fd_ is -1 and every Accept returns -1.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, PulledCable::kServerAddress, &address.sin_addr);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

CableListener::~CableListener() {
  if (fd_ >= 0) ::close(fd_);
}

int CableListener::Accept(int timeout_ms) {
  if (fd_ < 0) return -1;
  // A listening socket becomes readable when a connection is waiting. A timeout or a poll error
  // returns -1 without accepting.
  pollfd waiting{fd_, POLLIN, 0};
  if (::poll(&waiting, 1, timeout_ms) <= 0) return -1;
  return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

// Each read asks for no more than the bytes still missing, so nothing past `n` is consumed. The
// timeout applies to each wait on its own, so the total time can exceed it. A read returning 0
// (peer closed) or an error ends the loop.
std::string ReceiveExactly(int fd, std::size_t n, int timeout_ms) {
  std::string bytes;
  while (bytes.size() < n) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, timeout_ms) <= 0) break;
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, n - bytes.size()));
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace testsupport
