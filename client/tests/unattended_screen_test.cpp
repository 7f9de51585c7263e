// A screen started unattended finds its server again by itself; one connected by hand, or left by
// the operator, does not.
#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include "client_windows.h"
#include "messages.h"

namespace client {
namespace {

using namespace screen;
using namespace testing_support;
using namespace testmsg;

class UnattendedScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    port_ = server_.serverPort();
    Start();
  }

  void Start() {
    windows_ = std::make_unique<ClientWindows>(folder_.program());
    window().SetServerPort(port_);
  }

  client::ConnectionWindow& window() { return *windows_->connection; }
  client::ScoreWindow& score() { return *windows_->score; }

  // The server's side of the next connection, once the screen has registered on it.
  QTcpSocket* Registered(std::chrono::milliseconds timeout = 10s) {
    if (!Pump([&] { return server_.hasPendingConnections(); }, timeout)) return nullptr;
    QTcpSocket* peer = server_.nextPendingConnection();
    if (!Pump([&] { return peer->bytesAvailable() >= 18; })) return nullptr;
    EXPECT_EQ(peer->read(18).toStdString(), Register('3'));
    return peer;
  }

  // The window is up as on a screen started by hand: connecting unattended takes it away.
  void StartUnattended() {
    window().EnterAddress("127.0.0.1");
    ASSERT_TRUE(window().SelectSeat("3"));
    window().show();
    window().ConnectUnattended();
  }

  // The status line names the time of the next try, a few seconds ahead.
  void ExpectRetryStatus() {
    const QString status = window().StatusText();
    EXPECT_TRUE(status.startsWith(QStringLiteral("3 号屏将于 "))) << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral(" 重新连接服务器。"))) << status.toStdString();
    const QTime at = QTime::fromString(status.mid(7, 8), QStringLiteral("HH:mm:ss"));
    ASSERT_TRUE(at.isValid()) << status.toStdString();
    const int ahead = (QTime::currentTime().secsTo(at) + 86400) % 86400;  // past midnight too
    EXPECT_GE(ahead, 0);
    EXPECT_LE(ahead, 6);
  }

  ProgramFolder folder_;
  QTcpServer server_;
  quint16 port_ = 0;
  std::unique_ptr<ClientWindows> windows_;
};

TEST_F(UnattendedScreenTest, LostConnectionKeepsTheSplashUpThenIsMadeAgain) {
  StartUnattended();
  // On the air from the start, before any answer: the splash covers the desktop.
  EXPECT_TRUE(score().isVisible());
  EXPECT_EQ(score().Shown().Shows(), ScreenShows::kSplash);
  EXPECT_FALSE(window().isVisible());
  QTcpSocket* peer = Registered();
  ASSERT_TRUE(peer);
  peer->write(QByteArray::fromStdString(Result("Team A,95")));
  ASSERT_TRUE(Pump([&] { return score().Shown().Shows() == ScreenShows::kUnitAndScore; }));

  peer->close();
  ASSERT_TRUE(Pump([&] { return window().State() == ConnectionState::kDisconnected; }));
  // The splash without the answer's captions, the connection window still hidden, and a word on
  // the next try in its status line.
  EXPECT_TRUE(score().isVisible());
  EXPECT_EQ(score().Shown().Shows(), ScreenShows::kSplash);
  EXPECT_TRUE(score().Shown().Label(ScoreLabel::kUnitName).caption.empty());
  EXPECT_FALSE(window().isVisible());
  EXPECT_EQ(ConnectButton(window())->text(), QStringLiteral("连接"));
  EXPECT_TRUE(window().RetryPending());
  ExpectRetryStatus();

  const auto lost = std::chrono::steady_clock::now();
  ASSERT_TRUE(Registered());
  // About a second after the loss, not at once.
  EXPECT_GE(std::chrono::steady_clock::now() - lost, 900ms);
  ASSERT_TRUE(Pump([&] { return window().State() == ConnectionState::kConnected; }));
  EXPECT_EQ(window().StatusText(), QStringLiteral("3 号屏已连接到服务器。"));
}

TEST_F(UnattendedScreenTest, ServerThatIsNotThereYetIsTriedUntilItIs) {
  server_.close();
  StartUnattended();
  ASSERT_TRUE(Pump([&] { return window().RetryPending(); }));
  ExpectRetryStatus();
  PumpFor(1500ms);  // a refusal or two later
  ExpectRetryStatus();
  ASSERT_TRUE(server_.listen(QHostAddress::LocalHost, port_));
  EXPECT_TRUE(Registered(12s));
}

TEST_F(UnattendedScreenTest, HotKeyLeavesForGood) {
  StartUnattended();
  QTcpSocket* peer = Registered();
  ASSERT_TRUE(peer);
  window().HotKeyPressed(window().HotKeyAtom());
  EXPECT_EQ(window().State(), ConnectionState::kDisconnected);
  EXPECT_FALSE(window().RetryPending());
  EXPECT_EQ(window().StatusText(), QStringLiteral("3 号屏已与服务器断开。"));
  PumpFor(2500ms);
  EXPECT_FALSE(server_.hasPendingConnections());
}

TEST_F(UnattendedScreenTest, HotKeyWhileWaitingStopsTrying) {
  server_.close();
  StartUnattended();
  ASSERT_TRUE(Pump([&] { return window().RetryPending(); }));
  window().HotKeyPressed(window().HotKeyAtom());
  EXPECT_FALSE(window().RetryPending());
  // A person has the screen now: the connection window, not the splash.
  EXPECT_FALSE(score().isVisible());
  EXPECT_TRUE(window().isVisible());
  ASSERT_TRUE(server_.listen(QHostAddress::LocalHost, port_));
  PumpFor(2500ms);
  EXPECT_FALSE(server_.hasPendingConnections());
  EXPECT_EQ(window().State(), ConnectionState::kDisconnected);
}

TEST_F(UnattendedScreenTest, DisconnectButtonLeavesForGood) {
  StartUnattended();
  ASSERT_TRUE(Registered());
  ConnectButton(window())->click();
  EXPECT_FALSE(window().RetryPending());
  PumpFor(2500ms);
  EXPECT_FALSE(server_.hasPendingConnections());
}

TEST_F(UnattendedScreenTest, ScreenConnectedByHandDoesNotTryAgain) {
  window().EnterAddress("127.0.0.1");
  ASSERT_TRUE(window().SelectSeat("3"));
  ConnectButton(window())->click();
  QTcpSocket* peer = Registered();
  ASSERT_TRUE(peer);
  peer->close();
  ASSERT_TRUE(Pump([&] { return window().State() == ConnectionState::kDisconnected; }));
  EXPECT_FALSE(window().RetryPending());
  EXPECT_EQ(window().StatusText(), QStringLiteral("3 号屏已与服务器断开。"));
  PumpFor(2500ms);
  EXPECT_FALSE(server_.hasPendingConnections());
}

struct StartCase {
  const char* name;
  QString settings;
  bool connects_at_start;
  QString seat;  // the seat whose register message comes first
};

class StartSettingsTest : public UnattendedScreenTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartSettingsTest, SettingsFileChoosesTheSeatAndTheStart) {
  windows_.reset();
  folder_.WriteSettings(GetParam().settings);
  Start();
  EXPECT_EQ(window().ConnectsAtStart(), GetParam().connects_at_start);
  window().EnterAddress("127.0.0.1");
  ConnectButton(window())->click();
  ASSERT_TRUE(Pump([&] { return server_.hasPendingConnections(); }));
  QTcpSocket* peer = server_.nextPendingConnection();
  ASSERT_TRUE(Pump([&] { return peer->bytesAvailable() >= 18; }));
  EXPECT_EQ(peer->read(18).toStdString(), Register(GetParam().seat.toLatin1().at(0)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartSettingsTest,
    testing::Values(StartCase{"SeatAndStart", "[网络]\r\n服务地址=127.0.0.1\r\n座位=4\r\n自动连接=1\r\n",
                              true, "4"},
                    StartCase{"SeatOnly", "[网络]\r\n座位=2\r\n", false, "2"},
                    StartCase{"NoSuchSeat", "[网络]\r\n座位=9\r\n自动连接=0\r\n", false, "1"},
                    StartCase{"NothingSaid", "", false, "1"}),
    [](const testing::TestParamInfo<StartCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace client
