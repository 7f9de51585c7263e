// The lock is an abstract Unix socket bound to the name: it lives in the kernel only, so it
// leaves no file behind and vanishes with the last descriptor, however the process ends.
#include "single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

class AbstractSocketLock : public SingleInstanceLock {
 public:
  explicit AbstractSocketLock(int fd) : fd_(fd) {}
  ~AbstractSocketLock() override {
    if (fd_ >= 0) ::close(fd_);
  }
  AbstractSocketLock(const AbstractSocketLock&) = delete;
  AbstractSocketLock& operator=(const AbstractSocketLock&) = delete;

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<SingleInstanceLock> AcquireSingleInstance(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path[0] stays 0: the abstract namespace. Longer names are cut to what the address holds.
  const std::size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);
  const auto address_length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);

  // Only a name that is taken means another instance: a lock that cannot be made for any other
  // reason lets this process run, as a named mutex that fails to be created would.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::make_unique<AbstractSocketLock>(-1);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), address_length) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EADDRINUSE) return nullptr;
    return std::make_unique<AbstractSocketLock>(-1);
  }
  return std::make_unique<AbstractSocketLock>(fd);
}

}  // namespace platform
