// Namespaces, a bridge and veth pairs, made and removed with the ip tool.
#include "hall_network.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace discovery_test {
namespace {

bool Shell(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

}  // namespace

HallNetwork::HallNetwork() : prefix_("hall" + std::to_string(::getpid())) {
  // The namespaces' names live on a file system of this mount namespace's own.
  ready_ = Shell("mkdir -p /run/netns && mount -t tmpfs tmpfs /run/netns") &&
           Shell("ip link add hallbr type bridge && ip addr add " + std::string(kTestAddress) +
                 "/24 brd + dev hallbr && ip link set hallbr up");
}

// What still runs on a PC (a wineserver lingers after its last program) would keep its namespace
// and its end of the bridge after the name is gone.
HallNetwork::~HallNetwork() {
  for (const int host : hosts_) {
    for (const pid_t pid : Processes(host)) ::kill(pid, SIGKILL);
    Shell("ip netns del " + Namespace(host) + " 2>/dev/null");
  }
  Shell("ip link del hallbr 2>/dev/null; umount /run/netns 2>/dev/null");
}

std::string HallNetwork::Namespace(int host) const {
  return prefix_ + "pc" + std::to_string(host);
}

bool HallNetwork::AddPc(int host, bool other_net_first) {
  const std::string ns = Namespace(host);
  const std::string in = "ip netns exec " + ns + " ";
  const std::string veth = "hallpc" + std::to_string(host);
  if (!Shell("ip netns add " + ns)) return false;
  hosts_.push_back(host);
  // An adapter made in the namespace takes a lower index than the veth moved into it; its far end
  // stays in the namespace, leading nowhere.
  if (other_net_first &&
      !Shell(in + "ip link add other0 type veth peer name other1 && " + in + "ip addr add 10.99." +
             std::to_string(host) + ".1/24 brd + dev other0 && " + in + "ip link set other0 up && " + in +
             "ip link set other1 up"))
    return false;
  return Shell("ip link add " + veth + " type veth peer name hall0 netns " + ns + " && ip link set " + veth +
               " master hallbr up") &&
         Shell(in + "ip addr add " + Address(host) + "/24 brd + dev hall0 && " + in + "ip link set hall0 up && " +
               in + "ip link set lo up");
}

std::vector<std::string> HallNetwork::On(int host, std::vector<std::string> argv) const {
  argv.insert(argv.begin(), {"/usr/sbin/ip", "netns", "exec", Namespace(host)});
  return argv;
}

std::vector<pid_t> HallNetwork::Processes(int host) const {
  std::vector<pid_t> pids;
  FILE* list = ::popen(("ip netns pids " + Namespace(host)).c_str(), "r");
  if (list == nullptr) return pids;
  long pid = 0;
  while (std::fscanf(list, "%ld", &pid) == 1) pids.push_back(static_cast<pid_t>(pid));
  ::pclose(list);
  return pids;
}

}  // namespace discovery_test
