// The UDP port on Linux, in a network namespace with loopback only: broadcasts reach every port
// bound to the same number, answers reach the asker's own port, and each datagram comes with its
// sender, on the event loop.
#include "udp_port.h"

#include <arpa/inet.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kSharedPort = 6688;
const std::uint32_t kLoopback = htonl(0x7F000001);

// Runs the event loop until `count` datagrams are in `received` or two seconds pass.
bool Receive(const std::vector<ReceivedDatagram>& received, std::size_t count) {
  const auto end = std::chrono::steady_clock::now() + 2s;
  while (received.size() < count && std::chrono::steady_clock::now() < end)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return received.size() >= count;
}

TEST(UdpPortTest, LoopbackIsAnInterfaceWithItsNetsBroadcastAddress) {
  const std::vector<Ipv4Interface> interfaces = UpIpv4Interfaces();
  ASSERT_EQ(interfaces.size(), 1u);
  EXPECT_EQ(interfaces[0].address, kLoopback);
  EXPECT_EQ(interfaces[0].broadcast, htonl(0x7FFFFFFF));
}

TEST(UdpPortTest, BroadcastReachesEveryPortOfTheNumberAndAnswersComeBack) {
  std::vector<ReceivedDatagram> first, second, asker_heard;
  auto listener = OpenUdpPort(kSharedPort, [&](const ReceivedDatagram& d) { first.push_back(d); });
  auto other_listener = OpenUdpPort(kSharedPort, [&](const ReceivedDatagram& d) { second.push_back(d); });
  auto asker = OpenUdpPort(0, [&](const ReceivedDatagram& d) { asker_heard.push_back(d); });
  ASSERT_TRUE(listener && other_listener && asker);
  EXPECT_EQ(listener->LocalPort(), kSharedPort);
  ASSERT_NE(asker->LocalPort(), 0);

  asker->Broadcast("question", kSharedPort);
  ASSERT_TRUE(Receive(first, 1));
  ASSERT_TRUE(Receive(second, 1));
  EXPECT_EQ(first[0].bytes, "question");
  EXPECT_EQ(first[0].sender_address, kLoopback);
  EXPECT_EQ(first[0].sender_port, asker->LocalPort());
  EXPECT_EQ(second[0].bytes, "question");

  listener->SendTo("answer", first[0].sender_address, first[0].sender_port);
  ASSERT_TRUE(Receive(asker_heard, 1));
  EXPECT_EQ(asker_heard[0].bytes, "answer");
  EXPECT_EQ(asker_heard[0].sender_port, kSharedPort);
}

// A receiver may close its own port: nothing of the port is touched after the call.
TEST(UdpPortTest, ReceiverMayCloseItsPort) {
  std::unique_ptr<UdpPort> listener;
  int heard = 0;
  listener = OpenUdpPort(kSharedPort, [&](const ReceivedDatagram&) {
    ++heard;
    listener.reset();
  });
  auto sender = OpenUdpPort(0, [](const ReceivedDatagram&) {});
  sender->SendTo("one", kLoopback, kSharedPort);
  sender->SendTo("two", kLoopback, kSharedPort);
  const auto end = std::chrono::steady_clock::now() + 500ms;
  while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace platform

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
