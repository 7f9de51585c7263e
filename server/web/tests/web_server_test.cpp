// The serving itself, on a port of the system's choosing on 127.0.0.1: the stream, the limits on
// what a connection may take, and connections that misbehave.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "server/web/web_server.h"
#include "server/web/web_side.h"

namespace web {
namespace {

using namespace std::chrono_literals;

// A plain blocking TCP peer with a deadline on every read.
class Peer {
 public:
  explicit Peer(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Peer() { ::close(fd_); }
  bool connected() const { return connected_; }
  // MSG_NOSIGNAL makes sending to a connection the server has closed return an error instead of
  // raising SIGPIPE, which would kill the test process.
  void Send(const std::string& bytes) { (void)!::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Reads until `text` has arrived, the peer closes or `limit` passes; all read so far.
  std::string ReadUntil(const std::string& text, std::chrono::milliseconds limit = 3s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // received_ builds up across calls, so a later ReadUntil also finds text that arrived during
    // an earlier one.
    while (received_.find(text) == std::string::npos && !closed_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left <= 0ms) break;
      pollfd wait{fd_, POLLIN, 0};
      // A time-out or a poll error ends the wait, and the caller gets whatever has arrived.
      if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
      char chunk[4096];
      const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
      // recv returns 0 on an orderly close and a negative value on an error; both mark the peer
      // closed.
      if (got <= 0) closed_ = true;
      else received_.append(chunk, static_cast<std::size_t>(got));
    }
    return received_;
  }
  bool ClosedWithin(std::chrono::milliseconds limit) {
    // The text waited for begins with a NUL byte no reply contains, so this returns only when the
    // server closes or the time runs out.
    ReadUntil(std::string(1, '\0') + "never", limit);
    return closed_;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::string received_;
};

class WebServerTest : public testing::Test {
 protected:
  void StartWith(WebLimits limits) {
    // The site has an empty picture folder, and port 0 lets the system choose a free port, read
    // back through Port.
    server_ = std::make_unique<WebServer>(WebSite({}), limits);
    ASSERT_TRUE(server_->Start(0));
  }
  std::uint16_t port() const { return server_->Port(); }
  std::unique_ptr<WebServer> server_;
};

// The first reply holds the header, a retry line and all five seats; seat 5 comes last, so reading
// up to it means the whole state has arrived.
TEST_F(WebServerTest, AStreamGetsTheWholeStateThenEachChange) {
  StartWith({});
  Peer viewer(port());
  viewer.Send("GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n");
  const std::string start = viewer.ReadUntil(R"({"seat":5,)");
  EXPECT_EQ(start.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << start;
  EXPECT_NE(start.find("Content-Type: text/event-stream"), std::string::npos);
  EXPECT_NE(start.find("retry: 1000\n\n"), std::string::npos);

  SeatScreens screens;
  screens[1] = {View::kUnitAndScore, "Team A", "95"};
  server_->Publish(screens);
  const std::string change = R"(data: {"seat":2,"view":"unit-and-score","unit":"Team A","score":"95",)";
  EXPECT_NE(viewer.ReadUntil(change).find(change), std::string::npos);
  // The same state again is no event; a beat comes every second.
  server_->Publish(screens);
  EXPECT_NE(viewer.ReadUntil("event: beat\ndata: 0\n\n").find("event: beat"), std::string::npos);

  // A viewer that joins now gets the state as it is.
  Peer late(port());
  // The request has no Host header, and it is still answered.
  late.Send("GET /api/events HTTP/1.1\r\n\r\n");
  EXPECT_NE(late.ReadUntil(change).find(change), std::string::npos);
}

TEST_F(WebServerTest, KeepAliveAnswersOneRequestAfterAnother) {
  StartWith({});
  Peer browser(port());
  // Two requests in one send test that the server answers pipelined requests in order on one
  // connection; reading stops at the second reply's content type.
  browser.Send("GET /api/screens HTTP/1.1\r\nHost: x\r\n\r\nHEAD /board HTTP/1.1\r\nHost: x\r\n\r\n");
  const std::string both = browser.ReadUntil("text/html");
  EXPECT_NE(both.find("application/json"), std::string::npos);
  EXPECT_NE(both.find("Access-Control-Allow-Origin: *"), std::string::npos);
  EXPECT_NE(both.find("text/html"), std::string::npos);
  EXPECT_EQ(both.find("<html"), std::string::npos) << "HEAD sends no body";
}

TEST_F(WebServerTest, BadRequestsAreAnsweredAndClosed) {
  StartWith({});
  Peer bad(port());
  // A malformed request gets a 400, and then the server closes the connection.
  bad.Send("GET / HTTP/1.1\r\nno colon\r\n\r\n");
  EXPECT_EQ(bad.ReadUntil("\r\n").rfind("HTTP/1.1 400", 0), 0u);
  EXPECT_TRUE(bad.ClosedWithin(2s));
  Peer large(port());
  // 20000 header bytes exceed the 8 KiB header limit, so the reply is 431, followed by a close.
  large.Send("GET / HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n");
  EXPECT_EQ(large.ReadUntil("\r\n").rfind("HTTP/1.1 431", 0), 0u);
  EXPECT_TRUE(large.ClosedWithin(2s));
  Peer post(port());
  // POST is refused with 405, and the reply lists the methods it allows.
  post.Send("POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
  const std::string refused = post.ReadUntil("\r\n\r\n");
  EXPECT_EQ(refused.rfind("HTTP/1.1 405", 0), 0u);
  EXPECT_NE(refused.find("Allow: GET, HEAD"), std::string::npos);
}

TEST_F(WebServerTest, ASlowOrSilentPeerIsClosedInTime) {
  WebLimits limits;
  // A short request time lets the test see both a peer that sends nothing and one that stops
  // mid-request closed well within 2 seconds.
  limits.request_time = 300ms;
  StartWith(limits);
  Peer silent(port());
  Peer trickle(port());
  trickle.Send("GET / HT");
  EXPECT_TRUE(silent.ClosedWithin(2s));
  EXPECT_TRUE(trickle.ClosedWithin(2s));
}

// Each publish changes seat 1's score, so each one becomes a 4000-byte event for a peer that never
// reads. The short sleep every 64 rounds gives the server a chance to write, and the loop gives up
// after 20 seconds.
TEST_F(WebServerTest, AStreamThatIsNotReadIsDroppedOnceItsEventsPileUp) {
  WebLimits limits;
  limits.max_pending_stream_bytes = 64 * 1024;
  StartWith(limits);
  Peer stalled(port());
  stalled.Send("GET /api/events HTTP/1.1\r\n\r\n");
  stalled.ReadUntil("retry:");
  const std::size_t open = server_->ConnectionCount();
  // Never read again: the kernel's buffers fill, then the queue, and the stream is dropped.
  SeatScreens screens;
  const auto end = std::chrono::steady_clock::now() + 20s;
  for (int i = 0; server_->ConnectionCount() == open && std::chrono::steady_clock::now() < end; ++i) {
    screens[0] = {View::kUnitAndScore, std::string(4000, 'a'), std::to_string(i)};
    server_->Publish(screens);
    if (i % 64 == 0) std::this_thread::sleep_for(1ms);
  }
  // Exactly one connection, the stalled stream, is dropped.
  EXPECT_EQ(server_->ConnectionCount(), open - 1);
}

// Both allowed connections are held open as streams before the third connection is made.
TEST_F(WebServerTest, ConnectionsBeyondTheLimitAreClosedAtOnce) {
  WebLimits limits;
  limits.max_connections = 2;
  StartWith(limits);
  Peer first(port());
  Peer second(port());
  first.Send("GET /api/events HTTP/1.1\r\n\r\n");
  second.Send("GET /api/events HTTP/1.1\r\n\r\n");
  first.ReadUntil("retry:");
  second.ReadUntil("retry:");
  Peer third(port());
  // The third connection is closed without any request being read from it.
  EXPECT_TRUE(third.ClosedWithin(2s));
}

// A port another program listens at leaves the web side off, and the status line says why.
TEST_F(WebServerTest, APortAlreadyListenedAtIsRefusedInTheOperatorsWords) {
  StartWith({});
  const std::string taken = std::to_string(port());
  // A second server on the same port fails to start. The error text it gives is what WebSide's
  // status line shows after the port number.
  WebServer second(WebSite({}));
  std::string error;
  EXPECT_FALSE(second.Start(port(), &error));
  EXPECT_EQ(error, "已被其他程序占用");
  const WebSide side(port(), {});
  EXPECT_EQ(side.StatusText(), "网页端未打开：端口 " + taken + " 已被其他程序占用");
}

}  // namespace
}  // namespace web
