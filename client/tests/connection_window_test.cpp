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
#include "messages.h"
#include "wire_format.h"

namespace client {
namespace {

using namespace testing_support;
using namespace testmsg;

const QString kTitle = QStringLiteral("比分显示终端");
const QString kConnect = QStringLiteral("连接");
const QString kDisconnect = QStringLiteral("断开");

class ConnectionWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    Start();
  }

  void Start() {
    windows_ = std::make_unique<ClientWindows>(folder_.program());
    form1().ClientS->SetPort(server_.serverPort());
  }

  TForm1& form1() { return *windows_->form1; }
  TForm2& form2() { return *windows_->form2; }
  QString Status() { return form1().StatusB->currentMessage(); }

  // Clicks connect with `address` and seat `seat`, and takes the server's side of the connection.
  QTcpSocket* Connect(const QString& address = "127.0.0.1", const QString& seat = "3") {
    form1().Edit1->setText(address);
    EXPECT_TRUE(form1().SelectSeat(seat));
    form1().btnConnect->click();
    if (!Pump([&] { return server_.hasPendingConnections(); })) return nullptr;
    QTcpSocket* peer = server_.nextPendingConnection();
    EXPECT_TRUE(Pump([&] { return form1().ClientS->Active(); }));
    return peer;
  }

  std::string Take(QTcpSocket* peer, std::size_t n) {
    Pump([&] { return peer->bytesAvailable() >= static_cast<qint64>(n); });
    return peer->read(static_cast<qint64>(n)).toStdString();
  }

  static void Send(QTcpSocket* peer, const std::string& bytes) {
    peer->write(bytes.data(), static_cast<qint64>(bytes.size()));
    peer->flush();
  }

  ProgramFolder folder_;
  QTcpServer server_;
  std::unique_ptr<ClientWindows> windows_;
};

TEST_F(ConnectionWindowTest, CreationSetsCaptionsSeatsAndPort) {
  EXPECT_EQ(form1().windowTitle(), kTitle);
  EXPECT_EQ(form1().btnConnect->text(), kConnect);
  EXPECT_EQ(form1().Label1->text(), QStringLiteral("服务器地址："));
  EXPECT_EQ(form1().Label3->text(), QStringLiteral("座位号："));
  EXPECT_EQ(form1().BitBtn2->text(), QStringLiteral("退出"));
  ASSERT_EQ(form1().ComboBox1->count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form1().ComboBox1->itemText(i), QString::number(i + 1));
  EXPECT_EQ(form1().ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form1().size(), QSize(311, 98));
  EXPECT_TRUE(form1().windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(form2().isVisible());

  ClientWindows fresh(folder_.program());
  EXPECT_EQ(fresh.form1->ClientS->Port(), 6688);
}

TEST_F(ConnectionWindowTest, CreationReadsTheSavedAddress) {
  windows_.reset();
  folder_.WriteSettings("[网络]\r\n服务地址=10.1.2.3\r\n");
  Start();
  EXPECT_EQ(form1().Edit1->text(), QStringLiteral("10.1.2.3"));
  EXPECT_EQ(form1().ClientS->Address(), "10.1.2.3");
}

TEST_F(ConnectionWindowTest, ConnectRegistersAndSavesTheAddress) {
  QTcpSocket* peer = Connect(" 127.0.0.1 ", "3");
  ASSERT_TRUE(peer);
  EXPECT_EQ(Take(peer, 18), Register('3'));
  EXPECT_EQ(form1().windowTitle(), QStringLiteral("比分显示终端 - 已接入第3号屏"));
  EXPECT_EQ(form1().btnConnect->text(), kDisconnect);
  EXPECT_EQ(Status(), QStringLiteral("3 号屏已连接到服务器。"));
  EXPECT_TRUE(folder_.ReadSettings().contains(QStringLiteral("服务地址=127.0.0.1")));
}

TEST_F(ConnectionWindowTest, PollsEveryTickWhileConnected) {
  QTcpSocket* peer = Connect();
  ASSERT_TRUE(peer);
  EXPECT_EQ(Take(peer, 18), Register('3'));
  EXPECT_EQ(Take(peer, 18), Poll('3'));
  EXPECT_EQ(Take(peer, 18), Poll('3'));
}

TEST_F(ConnectionWindowTest, SecondClickWhileConnectingMakesNoSecondConnection) {
  form1().Edit1->setText("127.0.0.1");
  form1().btnConnect->click();
  form1().btnConnect->click();
  ASSERT_TRUE(Pump([&] { return form1().ClientS->Active(); }));
  form1().btnConnect->click();  // now disconnects
  PumpFor(300ms);
  ASSERT_TRUE(server_.nextPendingConnection());
  EXPECT_FALSE(server_.hasPendingConnections());
}

TEST_F(ConnectionWindowTest, ClickWhileConnectedLeavesWithTheSeatOfTheConnection) {
  QTcpSocket* peer = Connect("127.0.0.1", "2");
  ASSERT_TRUE(peer);
  EXPECT_EQ(Take(peer, 18), Register('2'));
  form1().SelectSeat("5");
  form1().btnConnect->click();
  // The disconnect is handled before the click returns.
  EXPECT_FALSE(form1().ClientS->Active());
  EXPECT_EQ(form1().btnConnect->text(), kConnect);
  EXPECT_EQ(form1().windowTitle(), kTitle);
  EXPECT_EQ(Status(), QStringLiteral("2 号屏已与服务器断开。"));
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
  ASSERT_TRUE(Pump([&] { return form2().isVisible(); }));
  EXPECT_FALSE(form2().Image2->isHidden());

  Send(peer, Result("\xB1\xB1\xBE\xA9\xB6\xD3,95"));  // GBK
  ASSERT_TRUE(Pump([&] { return !form2().Label2->Caption().isEmpty(); }));
  EXPECT_EQ(form2().Label1->Caption(), QStringLiteral("北京队"));
  EXPECT_EQ(form2().Label2->Caption(), QStringLiteral("95"));

  Send(peer, RosterHeader(2) + RosterEntry("3", 7) + RosterEntry("1", 9));
  ASSERT_TRUE(Pump([&] { return form1().Roster()->size() == 2; }));
  EXPECT_EQ((*form1().Roster())[1].seat_text(), "1");
}

TEST_F(ConnectionWindowTest, ServerClosingTheConnectionResetsEverything) {
  QTcpSocket* peer = Connect();
  ASSERT_TRUE(peer);
  Send(peer, RosterHeader(1) + RosterEntry("3", 7));
  Send(peer, Result("Team A,95"));
  ASSERT_TRUE(Pump([&] { return form2().isVisible() && form1().Roster()->size() == 1; }));
  peer->close();
  ASSERT_TRUE(Pump([&] { return !form1().ClientS->Active(); }));
  EXPECT_EQ(form1().btnConnect->text(), kConnect);
  EXPECT_EQ(form1().windowTitle(), kTitle);
  EXPECT_EQ(form1().Roster()->size(), 0u);
  EXPECT_FALSE(form2().isVisible());
  EXPECT_TRUE(form2().Label1->Caption().isEmpty());
  EXPECT_TRUE(form2().Label2->Caption().isEmpty());
  EXPECT_EQ(Status(), QStringLiteral("3 号屏已与服务器断开。"));
  // Backgrounds stay as they were.
  EXPECT_FALSE(form2().Image1->isHidden());
  EXPECT_TRUE(form2().Image2->isHidden());
}

TEST_F(ConnectionWindowTest, BlankAddressOnlyAsksForOne) {
  form1().Edit1->setText("   ");
  form1().btnConnect->click();
  EXPECT_EQ(Status(), QStringLiteral("请输入服务器的IP地址!"));
  EXPECT_FALSE(form1().ClientS->Connecting());
  EXPECT_FALSE(form1().ClientS->Active());
}

TEST_F(ConnectionWindowTest, AddressThatIsNotNumericStartsNothing) {
  for (const char* address : {"localhost", "1.2.3", "10.0.0.300"}) {
    form1().Edit1->setText(address);
    form1().btnConnect->click();
    EXPECT_EQ(Status(), QStringLiteral("连接服务器时出错，请检查服务器地址和网络后重试。")) << address;
    EXPECT_FALSE(form1().ClientS->Connecting());
  }
  EXPECT_EQ(form1().btnConnect->text(), kConnect);
}

TEST_F(ConnectionWindowTest, RefusedConnectionShowsTheErrorAndStaysReady) {
  server_.close();
  form1().Edit1->setText("127.0.0.1");
  form1().btnConnect->click();
  ASSERT_TRUE(Pump([&] { return !form1().ClientS->Connecting(); }));
  EXPECT_EQ(Status(), QStringLiteral("连接服务器时出错，请检查服务器地址和网络后重试。"));
  EXPECT_EQ(form1().btnConnect->text(), kConnect);
  // Ready for another click.
  ASSERT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
  form1().ClientS->SetPort(server_.serverPort());
  EXPECT_TRUE(Connect());
}

TEST_F(ConnectionWindowTest, HotKeyHidesTheScoreWindowAndLeaves) {
  QTcpSocket* peer = Connect();
  ASSERT_TRUE(peer);
  EXPECT_EQ(Take(peer, 18), Register('3'));
  Send(peer, Reply(10));
  ASSERT_TRUE(Pump([&] { return form2().isVisible(); }));

  form1().HotKey(form1().HotKeyAtom() + 1);  // another hotkey's identifier
  EXPECT_TRUE(form2().isVisible());
  EXPECT_TRUE(form1().ClientS->Active());

  form1().HotKey(form1().HotKeyAtom());
  EXPECT_FALSE(form2().isVisible());
  EXPECT_FALSE(form1().ClientS->Active());
  std::string rest;
  Pump([&] {
    rest += peer->readAll().toStdString();
    return rest.size() >= 18 && rest.substr(rest.size() - 18) == Leave('3');
  });
  EXPECT_EQ(rest.substr(rest.size() - 18), Leave('3'));
}

TEST_F(ConnectionWindowTest, HotKeyWhileDisconnectedOnlyHides) {
  form2().ShowWindow();
  form1().HotKey(form1().HotKeyAtom());
  EXPECT_FALSE(form2().isVisible());
  EXPECT_FALSE(form1().ClientS->Connecting());
  form1().HotKey(form1().HotKeyAtom());
  EXPECT_FALSE(form2().isVisible());
  EXPECT_TRUE(Status().isEmpty());
}

TEST_F(ConnectionWindowTest, ClosingWritesTheAddressAndLeavingWaitsForTheEnd) {
  QTcpSocket* peer = Connect("127.0.0.1", "4");
  ASSERT_TRUE(peer);
  EXPECT_EQ(Take(peer, 18), Register('4'));
  form1().Edit1->setText(" 127.0.0.9 ");
  bool closed = false;
  QObject::connect(&form1(), &TForm1::Closed, [&] { closed = true; });
  form1().close();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(folder_.ReadSettings().contains(QStringLiteral("服务地址=127.0.0.9")));
  EXPECT_EQ(form1().SettingsFile(), nullptr);
  EXPECT_EQ(form1().Roster(), nullptr);
  EXPECT_TRUE(form1().ClientS->Active());  // the connection stays open until the end
  Send(peer, RosterHeader(1) + RosterEntry("4", 1) + Result("A,1"));  // lands on released parts
  PumpFor(100ms);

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

TEST_F(ConnectionWindowTest, EmptyAddressIsWrittenAtClose) {
  folder_.WriteSettings("[网络]\r\n服务地址=10.1.2.3\r\n");
  form1().Edit1->setText("  ");
  form1().close();
  EXPECT_TRUE(folder_.ReadSettings().contains(QStringLiteral("服务地址=\r\n")))
      << folder_.ReadSettings().toStdString();
}

class UnwritableSettingsTest : public testing::Test {
 protected:
  // A program in a folder that does not exist: no settings file can be written beside it.
  testsupport::TempDir dir_;
  std::string program_ = dir_ / "missing/scoreboard-client";
};

TEST_F(UnwritableSettingsTest, ClosingStillEndsTheProgram) {
  ClientWindows windows(program_);
  ErrorBoxCatcher errors;
  bool closed = false;
  QObject::connect(windows.form1.get(), &TForm1::Closed, [&] { closed = true; });
  windows.form1->Edit1->setText("1.2.3.4");
  windows.form1->close();
  EXPECT_TRUE(closed);
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(errors.text,
            QString::fromStdString("Unable to write to " + dir_ / "missing/scoreboard-client.ini."));
  EXPECT_EQ(errors.title, QStringLiteral("比分显示终端"));
}

TEST_F(UnwritableSettingsTest, ConnectionGoesOnWhenTheAddressCannotBeSaved) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  ClientWindows windows(program_);
  windows.form1->ClientS->SetPort(server.serverPort());
  ErrorBoxCatcher errors;
  windows.form1->Edit1->setText("127.0.0.1");
  windows.form1->btnConnect->click();
  ASSERT_TRUE(Pump([&] { return windows.form1->ClientS->Active() && errors.count == 1; }));
  EXPECT_EQ(windows.form1->btnConnect->text(), kDisconnect);
  EXPECT_EQ(windows.form1->StatusB->currentMessage(), QStringLiteral("1 号屏已连接到服务器。"));
}

}  // namespace
}  // namespace client
