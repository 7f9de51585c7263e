// The connection window against a local server: start, connect, poll, replies, disconnect in its
// several ways, the hotkey, closing and the end of the program.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include "client_windows.h"
#include "gbk_text.h"
#include "messages.h"
#include "wire_format.h"

namespace client {
namespace {

using namespace screen;
using namespace testing_support;
using namespace testmsg;

const QString kTitle = QStringLiteral("比分显示终端");
const QString kConnect = QStringLiteral("连接");
const QString kDisconnect = QStringLiteral("断开");

// Each test gets a local server on a free port and a fresh ClientWindows pointed at it. The
// program folder is shared with the settings file the window reads and writes.
class ConnectionWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port. Start passes that port to the window, because a
    // window left alone uses 6688, as the first test shows.
    ASSERT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    Start();
  }

  // Kept apart from SetUp so a test can drop windows_, write a settings file and build the windows
  // again, which makes them read it at creation.
  void Start() {
    windows_ = std::make_unique<ClientWindows>(folder_.program());
    window().SetServerPort(server_.serverPort());
  }

  client::ConnectionWindow& window() { return *windows_->connection; }
  client::ScoreWindow& score() { return *windows_->score; }
  QString Status() { return window().StatusText(); }

  // Clicks connect with `address` and seat `seat`, and takes the server's side of the connection.
  QTcpSocket* Connect(const QString& address = "127.0.0.1", const QString& seat = "3") {
    window().EnterAddress(address);
    EXPECT_TRUE(window().SelectSeat(seat));
    ConnectButton(window())->click();
    // Pump waits until the condition holds; a false result here means no connection ever arrived.
    if (!Pump([&] { return server_.hasPendingConnections(); })) return nullptr;
    QTcpSocket* peer = server_.nextPendingConnection();
    EXPECT_TRUE(Pump([&] { return window().State() == ConnectionState::kConnected; }));
    return peer;
  }

  // Waits until `n` bytes are buffered and then reads at most `n`. If fewer arrive, the comparison
  // that follows fails instead of the test hanging. Every message these tests take is 18 bytes
  // long.
  std::string Take(QTcpSocket* peer, std::size_t n) {
    Pump([&] { return peer->bytesAvailable() >= static_cast<qint64>(n); });
    return peer->read(static_cast<qint64>(n)).toStdString();
  }

  // flush hands the bytes to the socket now, so the window can see them during the next Pump.
  static void Send(QTcpSocket* peer, const std::string& bytes) {
    peer->write(bytes.data(), static_cast<qint64>(bytes.size()));
    peer->flush();
  }

  ProgramFolder folder_;
  QTcpServer server_;
  std::unique_ptr<ClientWindows> windows_;
};

// The seat box holds "1" to "5" with the first selected, and the window stays on top of others.
// The score window starts hidden.
TEST_F(ConnectionWindowTest, CreationSetsCaptionsSeatsAndPort) {
  EXPECT_EQ(window().windowTitle(), kTitle);
  EXPECT_EQ(ConnectButton(window())->text(), kConnect);
  EXPECT_EQ(Find<QLabel>(window(), "address_caption")->text(), QStringLiteral("服务器地址："));
  EXPECT_EQ(Find<QLabel>(window(), "seat_caption")->text(), QStringLiteral("座位号："));
  EXPECT_EQ(Find<QPushButton>(window(), "close_button")->text(), QStringLiteral("退出"));
  ASSERT_EQ(Find<QComboBox>(window(), "seat_box")->count(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Find<QComboBox>(window(), "seat_box")->itemText(i), QString::number(i + 1));
  EXPECT_EQ(Find<QComboBox>(window(), "seat_box")->currentIndex(), 0);
  EXPECT_EQ(window().size(), QSize(311, 98));
  EXPECT_TRUE(window().windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(score().isVisible());

  // A second set of windows from the same folder never got SetServerPort, so it shows the default
  // port.
  ClientWindows fresh(folder_.program());
  EXPECT_EQ(fresh.connection->ServerPort(), 6688);
}

TEST_F(ConnectionWindowTest, CreationReadsTheSavedAddress) {
  windows_.reset();
  // The settings file uses CRLF line ends and keeps the address under a section header.
  folder_.WriteSettings("[网络]\r\n服务地址=10.1.2.3\r\n");
  Start();
  EXPECT_EQ(window().AddressText(), QStringLiteral("10.1.2.3"));
  EXPECT_EQ(window().ServerAddress(), "10.1.2.3");
}

TEST_F(ConnectionWindowTest, ConnectRegistersAndSavesTheAddress) {
  // The address carries spaces on both sides. The saved setting checked below has none, so the
  // address is trimmed before it is saved.
  QTcpSocket* peer = Connect(" 127.0.0.1 ", "3");
  ASSERT_TRUE(peer);
  EXPECT_EQ(Take(peer, 18), Register('3'));
  EXPECT_EQ(window().windowTitle(), QStringLiteral("比分显示终端 - 已接入第3号屏"));
  EXPECT_EQ(ConnectButton(window())->text(), kDisconnect);
  EXPECT_EQ(Status(), QStringLiteral("3 号屏已连接到服务器。"));
  EXPECT_TRUE(folder_.ReadSettings().contains(QStringLiteral("服务地址=127.0.0.1")));
}

// The two polls that follow the registration show that polling repeats for as long as the
// connection lasts.
TEST_F(ConnectionWindowTest, PollsEveryTickWhileConnected) {
  QTcpSocket* peer = Connect();
  ASSERT_TRUE(peer);
  EXPECT_EQ(Take(peer, 18), Register('3'));
  EXPECT_EQ(Take(peer, 18), Poll('3'));
  EXPECT_EQ(Take(peer, 18), Poll('3'));
}

// No seat is chosen here, so the window keeps its default. After the disconnect and 300 ms more,
// exactly one connection sits in the server's queue, which shows the second click started nothing.
TEST_F(ConnectionWindowTest, SecondClickWhileConnectingMakesNoSecondConnection) {
  window().EnterAddress("127.0.0.1");
  ConnectButton(window())->click();
  ConnectButton(window())->click();
  ASSERT_TRUE(Pump([&] { return window().State() == ConnectionState::kConnected; }));
  ConnectButton(window())->click();  // now disconnects
  PumpFor(300ms);
  ASSERT_TRUE(server_.nextPendingConnection());
  EXPECT_FALSE(server_.hasPendingConnections());
}

// Picking seat 5 after connecting as seat 2 must not change the seat the leave message names.
TEST_F(ConnectionWindowTest, ClickWhileConnectedLeavesWithTheSeatOfTheConnection) {
  QTcpSocket* peer = Connect("127.0.0.1", "2");
  ASSERT_TRUE(peer);
  EXPECT_EQ(Take(peer, 18), Register('2'));
  window().SelectSeat("5");
  ConnectButton(window())->click();
  // The disconnect is handled before the click returns.
  EXPECT_NE(window().State(), ConnectionState::kConnected);
  EXPECT_EQ(ConnectButton(window())->text(), kConnect);
  EXPECT_EQ(window().windowTitle(), kTitle);
  EXPECT_EQ(Status(), QStringLiteral("2 号屏已与服务器断开。"));
  // Polls may come before the leave message, so bytes are gathered until the socket closes or two
  // 18-byte messages (36 bytes) are in. Only the last 18 bytes are checked.
  std::string rest;
  Pump([&] {
    rest += peer->readAll().toStdString();
    return peer->state() == QAbstractSocket::UnconnectedState || rest.size() >= 36;
  });
  EXPECT_EQ(rest.substr(rest.size() - 18), Leave('2'));
}

TEST_F(ConnectionWindowTest, RepliesAndRostersReachTheirPlaces) {
  QTcpSocket* peer = Connect();
  ASSERT_TRUE(peer);
  Send(peer, Reply(10));
  ASSERT_TRUE(Pump([&] { return score().isVisible(); }));
  // The double negation asserts that the splash background is visible after reply code 10.
  EXPECT_FALSE(!score().Shown().BackgroundVisible(Background::kSplash));

  // The captions keep the GBK bytes as they were received; they are converted only for the
  // comparison below.
  Send(peer, Result("\xB1\xB1\xBE\xA9\xB6\xD3,95"));  // GBK
  ASSERT_TRUE(Pump([&] { return !score().Shown().Label(ScoreLabel::kScore).caption.empty(); }));
  EXPECT_EQ(platform::FromGbk(score().Shown().Label(ScoreLabel::kUnitName).caption), QStringLiteral("北京队"));
  EXPECT_EQ(platform::FromGbk(score().Shown().Label(ScoreLabel::kScore).caption), QStringLiteral("95"));

  // Two roster entries arrive in one write and are kept in the order received, so index 1 holds
  // seat "1".
  Send(peer, RosterHeader(2) + RosterEntry("3", 7) + RosterEntry("1", 9));
  ASSERT_TRUE(Pump([&] { return window().Roster()->size() == 2; }));
  EXPECT_EQ((*window().Roster())[1].seat_text(), "1");
}

TEST_F(ConnectionWindowTest, ServerClosingTheConnectionResetsEverything) {
  QTcpSocket* peer = Connect();
  ASSERT_TRUE(peer);
  Send(peer, RosterHeader(1) + RosterEntry("3", 7));
  Send(peer, Result("Team A,95"));
  ASSERT_TRUE(Pump([&] { return score().isVisible() && window().Roster()->size() == 1; }));
  // Closing from the server's side must be enough for the window to notice the loss and reset
  // itself.
  peer->close();
  ASSERT_TRUE(Pump([&] { return window().State() != ConnectionState::kConnected; }));
  EXPECT_EQ(ConnectButton(window())->text(), kConnect);
  EXPECT_EQ(window().windowTitle(), kTitle);
  EXPECT_EQ(window().Roster()->size(), 0u);
  EXPECT_FALSE(score().isVisible());
  EXPECT_TRUE(score().Shown().Label(ScoreLabel::kUnitName).caption.empty());
  EXPECT_TRUE(score().Shown().Label(ScoreLabel::kScore).caption.empty());
  EXPECT_EQ(Status(), QStringLiteral("3 号屏已与服务器断开。"));
  // Backgrounds stay as they were.
  EXPECT_FALSE(!score().Shown().BackgroundVisible(Background::kUnitAndScore));
  EXPECT_TRUE(!score().Shown().BackgroundVisible(Background::kSplash));
}

// A blank address stops before any connection attempt; the status line only asks for an address.
TEST_F(ConnectionWindowTest, BlankAddressOnlyAsksForOne) {
  window().EnterAddress("   ");
  ConnectButton(window())->click();
  EXPECT_EQ(Status(), QStringLiteral("请输入服务器的IP地址!"));
  EXPECT_NE(window().State(), ConnectionState::kConnecting);
  EXPECT_NE(window().State(), ConnectionState::kConnected);
}

// Only dotted numeric addresses are accepted. A host name, three parts, and a part above 255 each
// get the generic error, and no attempt starts.
TEST_F(ConnectionWindowTest, AddressThatIsNotNumericStartsNothing) {
  for (const char* address : {"localhost", "1.2.3", "10.0.0.300"}) {
    window().EnterAddress(address);
    ConnectButton(window())->click();
    EXPECT_EQ(Status(), QStringLiteral("连接服务器时出错，请检查服务器地址和网络后重试。")) << address;
    EXPECT_NE(window().State(), ConnectionState::kConnecting);
  }
  EXPECT_EQ(ConnectButton(window())->text(), kConnect);
}

TEST_F(ConnectionWindowTest, RefusedConnectionShowsTheErrorAndStaysReady) {
  // With the server closed the connection is refused, which must bring the window back from
  // kConnecting with the button still ready to connect.
  server_.close();
  window().EnterAddress("127.0.0.1");
  ConnectButton(window())->click();
  ASSERT_TRUE(Pump([&] { return window().State() != ConnectionState::kConnecting; }));
  EXPECT_EQ(Status(), QStringLiteral("连接服务器时出错，请检查服务器地址和网络后重试。"));
  EXPECT_EQ(ConnectButton(window())->text(), kConnect);
  // Ready for another click.
  ASSERT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
  window().SetServerPort(server_.serverPort());
  EXPECT_TRUE(Connect());
}

// Only the identifier returned by HotKeyAtom acts. Another hotkey's identifier leaves both the
// score window and the connection as they were.
TEST_F(ConnectionWindowTest, HotKeyHidesTheScoreWindowAndLeaves) {
  QTcpSocket* peer = Connect();
  ASSERT_TRUE(peer);
  EXPECT_EQ(Take(peer, 18), Register('3'));
  Send(peer, Reply(10));
  ASSERT_TRUE(Pump([&] { return score().isVisible(); }));

  window().HotKeyPressed(window().HotKeyAtom() + 1);  // another hotkey's identifier
  EXPECT_TRUE(score().isVisible());
  EXPECT_EQ(window().State(), ConnectionState::kConnected);

  window().HotKeyPressed(window().HotKeyAtom());
  EXPECT_FALSE(score().isVisible());
  EXPECT_NE(window().State(), ConnectionState::kConnected);
  std::string rest;
  // Polls can arrive before the leave message, so reading goes on until the buffered bytes end
  // with the leave message for seat 3.
  Pump([&] {
    rest += peer->readAll().toStdString();
    return rest.size() >= 18 && rest.substr(rest.size() - 18) == Leave('3');
  });
  EXPECT_EQ(rest.substr(rest.size() - 18), Leave('3'));
}

// While disconnected the hotkey only hides the score window. A second press, with the window
// already hidden, changes nothing and writes no status.
TEST_F(ConnectionWindowTest, HotKeyWhileDisconnectedOnlyHides) {
  score().show();
  window().HotKeyPressed(window().HotKeyAtom());
  EXPECT_FALSE(score().isVisible());
  EXPECT_NE(window().State(), ConnectionState::kConnecting);
  window().HotKeyPressed(window().HotKeyAtom());
  EXPECT_FALSE(score().isVisible());
  EXPECT_TRUE(Status().isEmpty());
}

// Closing emits Closed and saves the trimmed address at once. It releases the settings file and
// the roster but keeps the socket, which sends its leave message only when the windows are
// destroyed.
TEST_F(ConnectionWindowTest, ClosingWritesTheAddressAndLeavingWaitsForTheEnd) {
  QTcpSocket* peer = Connect("127.0.0.1", "4");
  ASSERT_TRUE(peer);
  EXPECT_EQ(Take(peer, 18), Register('4'));
  window().EnterAddress(" 127.0.0.9 ");
  bool closed = false;
  QObject::connect(&window(), &client::ConnectionWindow::Closed, [&] { closed = true; });
  window().close();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(folder_.ReadSettings().contains(QStringLiteral("服务地址=127.0.0.9")));
  EXPECT_EQ(window().SettingsFile(), nullptr);
  EXPECT_EQ(window().Roster(), nullptr);
  EXPECT_EQ(window().State(), ConnectionState::kConnected);  // the connection stays open until the end
  // With the roster released, the roster entry and the result reach the reading code without a
  // place to go. The 100 ms pump lets them be read and dropped.
  Send(peer, RosterHeader(1) + RosterEntry("4", 1) + Result("A,1"));  // lands on released parts
  PumpFor(100ms);

  // Destroying the windows stands for the program's end. The server reads until the socket closes
  // and then drains what is left, so the leave message is not missed.
  windows_.reset();  // the end of the program
  std::string rest;
  Pump([&] {
    rest += peer->readAll().toStdString();
    return peer->state() == QAbstractSocket::UnconnectedState;
  });
  rest += peer->readAll().toStdString();
  ASSERT_GE(rest.size(), 18u);
  EXPECT_EQ(rest.substr(rest.size() - 18), Leave('4'));
}

// A blank address at close replaces the saved one with an empty value rather than leaving the old
// address.
TEST_F(ConnectionWindowTest, EmptyAddressIsWrittenAtClose) {
  folder_.WriteSettings("[网络]\r\n服务地址=10.1.2.3\r\n");
  window().EnterAddress("  ");
  window().close();
  EXPECT_TRUE(folder_.ReadSettings().contains(QStringLiteral("服务地址=\r\n")))
      << folder_.ReadSettings().toStdString();
}

// Tests for a settings file that cannot be written. They build their own windows without a server,
// apart from the local one in the second test.
class UnwritableSettingsTest : public testing::Test {
 protected:
  // A program in a folder that does not exist: no settings file can be written beside it.
  testsupport::TempDir dir_;
  std::string program_ = dir_ / "missing/scoreboard-client";
};

// A failed settings write must not keep Closed from being emitted, and ErrorBoxCatcher must count
// no error box.
TEST_F(UnwritableSettingsTest, ClosingStillEndsTheProgram) {
  ClientWindows windows(program_);
  ErrorBoxCatcher errors;
  bool closed = false;
  QObject::connect(windows.connection.get(), &client::ConnectionWindow::Closed, [&] { closed = true; });
  windows.connection->EnterAddress("1.2.3.4");
  windows.connection->close();
  EXPECT_TRUE(closed);
  EXPECT_EQ(errors.count, 0);  // told in the log, never in a box
}

// The connection still completes and registers under the default seat 1. The status line adds the
// notice that the address will not be saved.
TEST_F(UnwritableSettingsTest, ConnectionGoesOnWhenTheAddressCannotBeSaved) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  ClientWindows windows(program_);
  windows.connection->SetServerPort(server.serverPort());
  ErrorBoxCatcher errors;
  windows.connection->EnterAddress("127.0.0.1");
  ConnectButton(*windows.connection)->click();
  ASSERT_TRUE(Pump([&] { return windows.connection->State() == ConnectionState::kConnected; }));
  EXPECT_EQ(ConnectButton(*windows.connection)->text(), kDisconnect);
  // In the status line, never in a box that an unattended screen would hide behind its score.
  EXPECT_EQ(windows.connection->StatusText(),
            QStringLiteral("1 号屏已连接到服务器。设置文件无法写入，服务器地址不会保存。"));
  EXPECT_EQ(errors.count, 0);
}

}  // namespace
}  // namespace client
