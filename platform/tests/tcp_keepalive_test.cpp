// Keepalive as the system reports it back on a connected loopback socket.
#include "tcp_keepalive.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Reads an int option; the value stays -1 when getsockopt fails, which matches none of the
// expected values.
int Option(int fd, int level, int name) {
  int value = -1;
  socklen_t length = sizeof value;
  getsockopt(fd, level, name, &value, &length);
  return value;
}

TEST(TcpKeepAlive, SetsIdleIntervalAndProbesOnAConnectedSocket) {
  // The address is left at port 0, so the system picks a free loopback port; getsockname then
  // fills that port in for the client to connect to.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int accepted = accept(listener, nullptr, nullptr);
  ASSERT_GE(accepted, 0);

  // A freshly accepted socket starts with keepalive off, so the later 1 shows that the call turned
  // it on.
  EXPECT_EQ(Option(accepted, SOL_SOCKET, SO_KEEPALIVE), 0);
  ASSERT_TRUE(EnableKeepAlive(accepted));
  EXPECT_EQ(Option(accepted, SOL_SOCKET, SO_KEEPALIVE), 1);
  // The KeepAliveTimes defaults: 5 seconds of silence, 2 seconds between probes, 3 probes.
  EXPECT_EQ(Option(accepted, IPPROTO_TCP, TCP_KEEPIDLE), 5);
  EXPECT_EQ(Option(accepted, IPPROTO_TCP, TCP_KEEPINTVL), 2);
  EXPECT_EQ(Option(accepted, IPPROTO_TCP, TCP_KEEPCNT), 3);

  ASSERT_TRUE(EnableKeepAlive(client, {std::chrono::seconds(7), std::chrono::seconds(1), 4}));
  EXPECT_EQ(Option(client, IPPROTO_TCP, TCP_KEEPIDLE), 7);
  EXPECT_EQ(Option(client, IPPROTO_TCP, TCP_KEEPINTVL), 1);
  EXPECT_EQ(Option(client, IPPROTO_TCP, TCP_KEEPCNT), 4);

  // An invalid descriptor makes the first setsockopt fail, so the call returns false.
  EXPECT_FALSE(EnableKeepAlive(-1));
  close(accepted);
  close(client);
  close(listener);
}

}  // namespace
}  // namespace platform
