// A hall's local network for a test: PCs as network namespaces, each joined by a veth pair to one
// bridge in the test's namespace, on the private net 10.88.0.0/24 (the test itself is 10.88.0.254
// on the bridge). Needs the test's own network and mount namespace (tests/support/isolate).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace discovery_test {

class HallNetwork {
 public:
  static constexpr const char* kTestAddress = "10.88.0.254";

  HallNetwork();
  ~HallNetwork();
  HallNetwork(const HallNetwork&) = delete;
  HallNetwork& operator=(const HallNetwork&) = delete;

  bool ready() const { return ready_; }
  // A PC at 10.88.0.<host>. With `other_net_first` it has an interface on an unrelated net
  // (10.99.<host>.1/24) listed before its hall interface, as a PC with a second adapter has.
  bool AddPc(int host, bool other_net_first = false);
  // `argv` run on PC `host`.
  std::vector<std::string> On(int host, std::vector<std::string> argv) const;
  static std::string Address(int host) { return "10.88.0." + std::to_string(host); }
  // The processes running on PC `host`.
  std::vector<pid_t> Processes(int host) const;

 private:
  std::string Namespace(int host) const;

  std::string prefix_;
  std::vector<int> hosts_;
  bool ready_ = false;
};

}  // namespace discovery_test
