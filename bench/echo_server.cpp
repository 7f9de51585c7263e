// The reference for the poll figures: the least a TCP server can do for a poll. One thread, as
// the scoreboard server has (so that both pay the same for being woken), blocking sockets, and
// poll() to wait for whichever connection speaks next; it reads the 18 bytes of a poll and
// answers with a 23-byte result reply made from them: no parsing, no table, no toolkit.
//   bench_echo_server PORT
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kPollSize = 18;
constexpr std::size_t kReplySize = 23;

// One poll in, one reply out; false when the peer has gone.
bool Answer(int fd) {
  char poll[kPollSize];
  std::size_t got = 0;
  while (got < kPollSize) {
    const ssize_t n = recv(fd, poll + got, kPollSize - got, 0);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  char reply[kReplySize];
  for (std::size_t i = 0; i < 17; ++i) reply[i] = poll[i];
  reply[17] = 15;
  const char seat = poll[16];
  const char text[5] = {'U', seat, ',', '9', seat};
  for (std::size_t i = 0; i < 5; ++i) reply[18 + i] = text[i];
  return send(fd, reply, kReplySize, MSG_NOSIGNAL) == static_cast<ssize_t>(kReplySize);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PORT\n", argv[0]);
    return 2;
  }
  alarm(3600);  // never outlives a forgotten benchmark
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(argv[1])));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0) {
    std::perror("bench_echo_server");
    return 1;
  }
  std::vector<pollfd> fds{{listener, POLLIN, 0}};
  for (;;) {
    if (poll(fds.data(), fds.size(), -1) <= 0) continue;
    for (std::size_t i = fds.size(); i-- > 1;) {
      if (fds[i].revents == 0) continue;
      if (!Answer(fds[i].fd)) {
        close(fds[i].fd);
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (fds[0].revents & POLLIN) {
      const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    }
  }
}
