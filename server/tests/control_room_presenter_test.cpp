// The control room in words on a scripted clock: each seat's health line and colour, the
// unregistered count, the notices, the refusal of a message and the log's last lines, and which
// of them changed since the last refresh.
#include "control_room_presenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "gbk_utf8.h"
#include "message_bytes.h"
#include "result_file.h"
#include "session_fakes.h"

namespace server {
namespace {

using namespace std::chrono_literals;
namespace bytes = testsupport::bytes;

class NoFile : public FileWatch {
 public:
  bool Refresh(const std::string&) override { return false; }
  const std::optional<ResultFileText>& file() const override { return none_; }

 private:
  std::optional<ResultFileText> none_;
};

std::string Gbk(const char* utf8) {
  return platform::Utf8ToGbk(utf8);
}

class ControlRoomPresenterTest : public ::testing::Test {
 protected:
  ControlRoomPresenterTest()
      : session_(front_, front_, front_, "/nowhere/", [this] { return now_; }),
        presenter_(
            session_, file_, [](const screen::LabelState&, int) { return false; },
            [this] {
              return wall_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(now_ - start_);
            }) {
    // Clock times read the same wherever the test runs.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Connection 7 is measured: 1.4 ms there and back, 19 bytes not yet sent.
    front_.round_trips[7] = 1400us;
    front_.bytes_waiting[7] = 19;
    session_.SetConnectionFacts(front_);
    session_.Start();
    session_.FirstShown();
  }

  void Seat(ConnectionId id, char seat) {
    session_.Accepted(id);
    session_.Received(id, bytes::Register(seat));
  }

  // 2026-12-13 08:00:00 UTC at the start of the test.
  const std::chrono::system_clock::time_point wall_ = std::chrono::system_clock::from_time_t(1797148800);
  const Clock::time_point start_{};
  Clock::time_point now_{};
  SocketsOnlyFrontEnd front_;
  NoFile file_;
  ServerSession session_;
  ControlRoomPresenter presenter_;
};

TEST_F(ControlRoomPresenterTest, HealthLinesInWordsAndColour) {
  Seat(7, '1');
  Seat(8, '2');
  session_.Accepted(9);  // never takes a seat
  for (int i = 0; i < 3; ++i) {
    now_ += 900ms;
    session_.Received(7, bytes::Poll('1'));
  }
  now_ += 1s;  // seat 2 has said nothing for 3.7 s, seat 1 for 1 s
  session_.SilenceTimerFired();

  const ControlRoomPage& page = presenter_.Refresh();
  ASSERT_EQ(page.health.size(), 2u);
  EXPECT_EQ(page.health[0].text,
            Gbk("显示屏 1  10.0.0.7:5000  连接于 08:00:00  上次消息 1 秒前  轮询间隔 0.9 秒  "
                "往返 1.4 毫秒  待发 19 字节  正常"));
  EXPECT_EQ(page.health[0].condition, SeatCondition::kLive);
  EXPECT_EQ(page.health[1].text, Gbk("显示屏 2  10.0.0.8:5000  连接于 08:00:00  上次消息 3 秒前  轮询间隔 —  "
                                     "往返 —  待发 0 字节  超过 3 秒没有消息"));
  EXPECT_EQ(page.health[1].condition, SeatCondition::kSilent);
  EXPECT_EQ(page.unregistered, Gbk("未登记的连接：1"));

  now_ += 20s;
  session_.SilenceTimerFired();  // both seats silent past the limit; a seatless connection gets longer
  const ControlRoomPage& later = presenter_.Refresh();
  ASSERT_EQ(later.health.size(), 2u);
  EXPECT_EQ(later.health[1].text, Gbk("显示屏 2  10.0.0.8:5000  掉线于 08:00:23：10 秒没有消息，服务端断开"));
  EXPECT_EQ(later.health[1].condition, SeatCondition::kDropped);
  EXPECT_EQ(later.unregistered, Gbk("未登记的连接：1"));
}

TEST_F(ControlRoomPresenterTest, HealthColoursReadAsLiveSilentAndDropped) {
  const PreviewColour live = HealthColour(SeatCondition::kLive);
  const PreviewColour silent = HealthColour(SeatCondition::kSilent);
  const PreviewColour dropped = HealthColour(SeatCondition::kDropped);
  EXPECT_GT(live.green, live.red);
  EXPECT_GT(silent.red, silent.blue);
  EXPECT_GT(silent.green, dropped.green);
  EXPECT_GT(dropped.red, dropped.green);
}

TEST_F(ControlRoomPresenterTest, MessagesNoticesRefusalsAndTheLog) {
  Seat(7, '1');
  EXPECT_EQ(presenter_.Refresh().notices, Gbk("显示屏上没有消息"));

  front_.TakeSent();
  presenter_.ShowClicked("\xF0\x9F\x98\x80", 0);
  const ControlRoomPage& refused = presenter_.Refresh();
  EXPECT_EQ(refused.refusal, Gbk("消息里有 GBK 无法表示的字符，没有发送。"));
  EXPECT_TRUE(refused.refusal_changed);
  EXPECT_EQ(front_.TakeSent(), SocketsOnlyFrontEnd::Sent{});
  presenter_.ShowClicked("", 2);
  EXPECT_EQ(presenter_.Refresh().refusal, Gbk("请先输入要显示的消息。"));

  presenter_.ShowClicked("暂停", 0);
  presenter_.ShowClicked("换场", 3);
  presenter_.IdentifyClicked();
  const ControlRoomPage& shown = presenter_.Refresh();
  EXPECT_EQ(shown.refusal, "");
  EXPECT_EQ(shown.notices, Gbk("正在辨认：各显示屏显示自己的屏号\n全部显示屏：暂停\n3号屏：换场"));
  EXPECT_TRUE(shown.notices_changed);
  EXPECT_TRUE(shown.log_changed);
  // Each line opens with the time of day it was written ("HH:MM:SS ").
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < shown.log.size();) {
    const std::size_t end = std::min(shown.log.find('\n', start), shown.log.size());
    lines.push_back(shown.log.substr(start + 9, end - start - 9));
    start = end + 1;
  }
  // The last three: the session's own record of its start comes before them.
  ASSERT_GE(lines.size(), 3u);
  lines.erase(lines.begin(), lines.end() - 3);
  EXPECT_EQ(lines, (std::vector<std::string>{Gbk("消息发往全部显示屏：暂停"), Gbk("消息发往3号屏：换场"),
                                             Gbk("辨认：各显示屏显示自己的屏号 5 秒")}));

  const ControlRoomPage& again = presenter_.Refresh();
  EXPECT_FALSE(again.notices_changed);
  EXPECT_FALSE(again.log_changed);
  EXPECT_FALSE(again.refusal_changed);
}

}  // namespace
}  // namespace server
