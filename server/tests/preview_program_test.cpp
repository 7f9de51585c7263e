// The real server's preview window on a private display: three raw screens, a result file with a
// fault on one line, the preview opened from its button, and "on air" following the hotkey. It
// runs against either program, Linux or Windows (program_under_test.h).
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "child_process.h"
#include "message_bytes.h"
#include "program_under_test.h"
#include "raw_peer.h"
#include "seat_polls.h"
#include "wait.h"
#include "x11_tools.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;
using testsupport::RawPeer;
namespace bytes = testsupport::bytes;

constexpr std::uint16_t kPort = 6688;
constexpr const char* kPreviewTitle = "显示屏总控";

// Pixels of the preview's "nothing shown yet" tiles.
int PlaceholderPixels(const QImage& shot, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += shot.pixel(x, y) == qRgb(48, 48, 48);
  return n;
}

// Pixels of the deep blue field around the unit-and-score panel.
int DeepBluePixels(const QImage& shot, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = shot.pixel(x, y);
      n += qBlue(p) > 70 && qBlue(p) > 2 * qGreen(p) && qBlue(p) > 3 * qRed(p);
    }
  return n;
}

// Pixels of the splash's red field.
int SplashRedPixels(const QImage& shot, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = shot.pixel(x, y);
      n += qRed(p) > 90 && qRed(p) > 3 * qGreen(p) && qRed(p) > 3 * qBlue(p);
    }
  return n;
}

// Pixels of red text on the window's light face.
int RedTextPixels(const QImage& shot, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = shot.pixel(x, y);
      n += qRed(p) > 120 && qGreen(p) < 80 && qBlue(p) < 80;
    }
  return n;
}

TEST(ServerPreview, ShowsEverySeatItsWarningsAndWhatIsOnAir) {
  testsupport::Xvfb display(1920, 1080);
  testsupport::TempDir dir;
  // Line 3 lacks its second name.
  testsupport::WriteFile(dir / "scoreboard-result1.txt",
                         "Red\tRed team\t95\nBlue\tBlue team\t88\nGold\t77\n");
  testsupport::ChildProcess server(servertest::CopyProgramInto(dir.path()),
                                   servertest::ProgramEnvironment(display.display(), dir.path()), dir.path(),
                                   dir / "server.log");
  RawPeer screens[3];
  // The screens poll as real ones do, all along: a window that is slow to come up on a busy
  // machine must not make the server let them go as silent. Declared after the peers, so that
  // the polls stop first.
  std::optional<testsupport::SeatPolls> polls[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(screens[i].Connect(kPort, 30s));
    screens[i].Send(bytes::Register(static_cast<char>('1' + i)));
    screens[i].Send(bytes::Poll(static_cast<char>('1' + i)));
    polls[i].emplace(screens[i], bytes::Poll(static_cast<char>('1' + i)));
  }
  // Between the background polls, so that a change shows on the preview without waiting for them.
  const auto poll_all = [&] {
    for (int i = 0; i < 3; ++i) screens[i].Send(bytes::Poll(static_cast<char>('1' + i)));
  };
  const QPoint preview_button =
      servertest::InServerWindow(display.display(), 1 + 10 + 81, 328 + 78 + 26 + 12);
  const QRect window = testsupport::WindowGeometry(display.display(), servertest::kWindowTitle);
  ASSERT_TRUE(testsupport::ClickAt(display.display(), preview_button.x(), preview_button.y()));
  QRect preview;
  ASSERT_TRUE(testsupport::WaitUntil(
      [&] {
        preview = testsupport::WindowGeometry(display.display(), kPreviewTitle);
        return !preview.isEmpty();
      },
      30s));
  EXPECT_FALSE(preview.intersects(window)) << "the preview lies beside the server window";

  // Three rows, each with an on-air tile that shows nothing yet and a next tile. The rows and
  // their tiles are painted a refresh apart on a busy machine: the picture is taken once all are.
  QImage before;
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        poll_all();
        before = testsupport::Screenshot(display.display());
        return PlaceholderPixels(before, preview) > 3 * 200 * 110 && DeepBluePixels(before, preview) > 2 * 3000;
      },
      30s, 200ms));
  const int placeholders_before = PlaceholderPixels(before, preview);
  ASSERT_GT(placeholders_before, 3 * 200 * 110) << "three seats with nothing on air yet";
  const int blue_before = DeepBluePixels(before, preview);
  EXPECT_GT(blue_before, 2 * 3000) << "seats 1 and 2 come next with unit and score";
  // Only seat 3's line is faulty: its warning is the red text right of the tiles.
  const QRect warnings(preview.left() + 120 + 2 * 240 + 20, preview.top(),
                       preview.width() - 120 - 2 * 240 - 20, preview.height());
  EXPECT_GT(RedTextPixels(before, warnings), 30);

  // The results hotkey: every screen gets its answer, and "on air" shows it.
  ASSERT_TRUE(servertest::Press(servertest::kLoadKeys, display.display(), dir.path()));
  QImage after;
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        poll_all();
        after = testsupport::Screenshot(display.display());
        return PlaceholderPixels(after, preview) < placeholders_before / 20;
      },
      30s, 200ms))
      << PlaceholderPixels(after, preview) << " of " << placeholders_before << " placeholder pixels left";
  const int blue_after = DeepBluePixels(after, preview);
  EXPECT_GT(blue_after, blue_before * 17 / 10) << "on air now matches next";

  // The splash hotkey: seats 1 and 2 show the splash as seat 3 does, while "next" stays as it was.
  ASSERT_TRUE(servertest::Press(servertest::kClearKeys, display.display(), dir.path()));
  QImage splash;
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        poll_all();
        splash = testsupport::Screenshot(display.display());
        return DeepBluePixels(splash, preview) < blue_after * 7 / 10;
      },
      30s, 200ms))
      << DeepBluePixels(splash, preview) << " of " << blue_after << " deep blue pixels left";
  EXPECT_GT(SplashRedPixels(splash, preview), SplashRedPixels(after, preview) * 17 / 10)
      << "four splash tiles where there were two";

  if (const char* keep = std::getenv("SCOREBOARD_PREVIEW_SHOT")) {
    after.copy(preview).save(keep);
    before.save(QString::fromStdString(std::string(keep) + ".before.png"));
    after.save(QString::fromStdString(std::string(keep) + ".after.png"));
  }
  // The next test's server must not meet this one (under Wine the wineserver lets go of the
  // port a little after the process ends).
  server.Stop();
  EXPECT_TRUE(testsupport::WaitUntil([] { return !RawPeer().Connect(kPort, 0ms); }, 30s));
}

// Pixels of a health colour's text: green (live), orange (silent) or red (dropped).
int PixelsNear(const QImage& shot, const QRect& area, QRgb colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = shot.pixel(x, y);
      n += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
               std::abs(qBlue(p) - qBlue(colour)) <
           60;
    }
  return n;
}

TEST(ServerControlRoom, ShowsFiveScreensOneSilentAndOneDroppedInTheirColours) {
  testsupport::Xvfb display(1920, 1080);
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "scoreboard-result1.txt",
                         "Red\tRed team\t95\nBlue\tBlue team\t88\nGold\tGold team\t77\n"
                         "Green\tGreen team\t64\nWhite\tWhite team\t59\n");
  testsupport::ChildProcess server(servertest::CopyProgramInto(dir.path()),
                                   servertest::ProgramEnvironment(display.display(), dir.path()), dir.path(),
                                   dir / "server.log");
  RawPeer screens[5];
  // Every screen polls as real ones do while the windows come up, however slowly; then screen 4
  // falls silent and screen 5 goes. Declared after the peers, so that the polls stop first.
  std::optional<testsupport::SeatPolls> polls[5];
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(screens[i].Connect(kPort, 30s));
    screens[i].Send(bytes::Register(static_cast<char>('1' + i)));
    screens[i].Send(bytes::Poll(static_cast<char>('1' + i)));
    polls[i].emplace(screens[i], bytes::Poll(static_cast<char>('1' + i)));
  }
  const auto poll_live = [&] {
    for (int i = 0; i < 3; ++i) screens[i].Send(bytes::Poll(static_cast<char>('1' + i)));
  };
  ASSERT_TRUE(servertest::Press(servertest::kLoadKeys, display.display(), dir.path()));
  const QPoint button = servertest::InServerWindow(display.display(), 1 + 10 + 81, 328 + 78 + 26 + 12);
  ASSERT_TRUE(testsupport::ClickAt(display.display(), button.x(), button.y()));
  QRect room;
  ASSERT_TRUE(testsupport::WaitUntil(
      [&] {
        room = testsupport::WindowGeometry(display.display(), kPreviewTitle);
        return !room.isEmpty();
      },
      30s));
  std::this_thread::sleep_for(1s);
  // Screen 4's silence starts here, so that it is still silent, not yet dropped, when looked at.
  polls[3].reset();
  polls[4].reset();
  screens[4].Close();

  constexpr QRgb kGreen = qRgb(0, 0x80, 0), kOrange = qRgb(0xd0, 0x70, 0), kRed = qRgb(0xc0, 0, 0);
  QImage shot;
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        poll_live();
        shot = testsupport::Screenshot(display.display());
        return PixelsNear(shot, room, kOrange) > 100 && PixelsNear(shot, room, kRed) > 100;
      },
      15s, 300ms))
      << "orange " << PixelsNear(shot, room, kOrange) << ", red " << PixelsNear(shot, room, kRed);
  EXPECT_GT(PixelsNear(shot, room, kGreen), 3 * 100) << "three live screens in green";
  if (const char* keep = std::getenv("SCOREBOARD_CONTROL_ROOM_SHOT")) shot.copy(room).save(keep);

  // The identify button, first in the band on top (where the Linux window lays it out): the live
  // screens get their numbers.
  if (!servertest::WindowsProgram()) {
    ASSERT_TRUE(testsupport::ClickAt(display.display(), room.left() + 50, room.top() + 22));
    for (int i = 0; i < 3; ++i) {
      const std::string identify =
          bytes::ResultReply(static_cast<char>('1' + i), "-1," + std::to_string(i + 1) + "\xBA\xC5\xC6\xC1");
      std::string got;
      EXPECT_TRUE(testsupport::WaitUntil(
          [&] {
            screens[i].Send(bytes::Poll(static_cast<char>('1' + i)));
            got += screens[i].Receive(200ms, 20ms);
            return got.find(identify) != std::string::npos;
          },
          15s, 0ms))
          << "screen " << i + 1;
    }
  }
  server.Stop();
  EXPECT_TRUE(testsupport::WaitUntil([] { return !RawPeer().Connect(kPort, 0ms); }, 30s));
}

}  // namespace
