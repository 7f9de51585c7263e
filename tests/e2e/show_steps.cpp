#include "show_steps.h"

#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

#include <QColor>
#include <QRect>

#include "message_stream.h"
#include "screen_log.h"
#include "utf8_to_gbk.h"
#include "wait.h"
#include "wire_format.h"
#include "x11_tools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testsupport;

namespace show {
namespace {

constexpr std::uint16_t kPort = 6688;
constexpr int kScreenWidth = 1024;  // the server's display, and screens 1 and 2
constexpr int kScreenHeight = 768;
constexpr int kWideWidth = 1920;  // screen 3
constexpr int kWideHeight = 1080;
constexpr const char* kSplashKeys = "Ctrl+Shift+Alt+S";
constexpr const char* kResultKeys = "Ctrl+Shift+Alt+R";
constexpr const char* kScreenLeaveKeys = "alt+q";
constexpr const char* kAccessText = "Scoreboard26";
constexpr const char* kServerTitle = "比分服务";
constexpr const char* kClientTitle = "比分显示终端";
// The Windows server window's client area, the preview button's row of 26 pixels included; Wine
// draws the frame around it itself.
constexpr int kWindowsServerClientWidth = 182;
constexpr int kWindowsServerClientHeight = 455 + 26;

// Where a background shows whatever the labels and the logo do: the strip along the bottom.
QRect BackgroundSample(int width, int height) {
  return QRect(0, height * 92 / 100, width, height * 8 / 100);
}

// The band the labels use.
QRect LabelBand(int width, int height) {
  return QRect(0, height * 32 / 453, width, height * (400 - 32) / 453);
}

int Distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Pixels of `area` that differ clearly between two pictures of the same size.
int DifferentPixels(const QImage& a, const QImage& b, const QRect& area) {
  int count = 0;
  const QRect clipped = area.intersected(a.rect()).intersected(b.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); y += 2)
    for (int x = clipped.left(); x <= clipped.right(); x += 2)
      if (Distance(QColor(a.pixel(x, y)), QColor(b.pixel(x, y))) > 150) ++count;
  return count;
}

// A Windows program keeps the locale that with_wine chose: Wine takes its code page from it.
std::map<std::string, std::string> GuiEnvironment(const std::string& display, bool windows) {
  if (windows) return {{"DISPLAY", display}};
  return {{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}, {"LANG", "C.UTF-8"}};
}

}  // namespace

const char* Describe(Background background) {
  switch (background) {
    case Background::UnitAndScore:
      return "the unit-and-score background";
    case Background::ScoreAlone:
      return "the score-alone background";
    case Background::Splash:
      return "the splash picture";
    case Background::None:
      return "no score window";
  }
  return "";
}

Show::Show(Programs programs, std::string out_dir, bool check, std::string docs_dir)
    : programs_(std::move(programs)), out_(std::move(out_dir)), docs_(std::move(docs_dir)), check_(check) {
  hall_ = out_ + "/hall";
  pictures_ = out_ + "/pictures";
  for (const char* name : {"unit_score.jpg", "score.jpg", "splash.jpg"})
    backgrounds_.push_back(QImage(QString::fromStdString(std::string(SCOREBOARD_PICTURES_DIR) + "/" + name))
                               .convertToFormat(QImage::Format_RGB32));
}

Show::~Show() {
  watcher_polls_.reset();
  for (auto& screen : screens_)
    // A screen under Wine takes a moment more: its prefix is ended and removed.
    if (screen.client) screen.client->Stop(screen.windows ? 20s : 3s);
  if (server_) server_->Stop();
}

bool Show::Step(const std::string& what, bool seen) {
  std::cout << (seen ? "  ok    " : "  FAILED ") << what << std::endl;
  return seen;
}

bool Show::Play() {
  std::cout << "The show: one server and three screens (two of 1024x768, one of 1920x1080), each on its own "
               "X display.\n";
  if (programs_.WindowsServer())
    std::cout << "The server is scoreboard-server.exe under Wine; sendkey.exe presses its hotkeys.\n";
  if (programs_.WindowsScreens())
    std::cout << "Screens 1 and 2 are scoreboard-client.exe under Wine, screen 3 the Linux program.\n";
  if (!Step("the hall is set up in " + hall_, SetUpHall())) return false;
  if (!Step("the server listens on port " + std::to_string(kPort), StartServer())) return false;
  if (!Step("screens 1 to 3 connect under seats 1 to 3", StartScreens())) return false;
  if (check_ && !Step("the roster lists the three screens", RosterHasSeats({"1", "2", "3", "5"})))
    return false;

  if (!Step("the scoring program presses the splash hotkey " + std::string(kSplashKeys),
            PressServerHotKey(kSplashKeys)))
    return false;
  if (!Step("every screen shows the splash picture", AllScreensShow(Background::Splash, "splash")))
    return false;

  if (!Step("the scoring program presses the results hotkey " + std::string(kResultKeys),
            PressServerHotKey(kResultKeys)))
    return false;
  if (!Step("every screen shows unit and score", AllScreensShow(Background::UnitAndScore, "unit-and-score")))
    return false;
  if (!Step("each screen shows its own line of the result file",
            ScreensShowTheirLines(Background::UnitAndScore)))
    return false;

  if (!Step("the operator picks \"score alone\" in the server window", ClickScoreAlone())) return false;
  if (!Step("every screen shows the score alone", AllScreensShow(Background::ScoreAlone, "score-alone")))
    return false;
  if (!Step("each screen shows its own score", ScreensShowTheirLines(Background::ScoreAlone))) return false;

  // The operator's PC restarts: nobody touches the screens, which find the new server by
  // themselves, and nobody presses a key: the server resumes what it showed, the score alone.
  if (!Step("the server stops (the operator's PC restarts); the screens wait for it",
            ServerStopsWhileScreensWait()))
    return false;
  if (!Step("the server starts again", ServerStartsAgain())) return false;
  if (check_ && !Step("the screens register again by themselves", RosterHasSeats({"1", "2", "3", "5"})))
    return false;
  if (!Step("every screen is back, with no key pressed, and shows the score alone as before",
            AllScreensShow(Background::ScoreAlone, "back-after-restart", false)))
    return false;
  if (!Step("each screen shows its own score again", ScreensShowTheirLines(Background::ScoreAlone)))
    return false;

  if (check_) {
    if (!Step(Name(screens_[1]) + "'s hotkey takes it off the air and out of the roster",
              ScreenLeaves(screens_[1])))
      return false;
    if (!Step("the server stops: the screens on the air show the splash, the one taken off does not",
              ServerStopLeavesTheScreensOnTheAir()))
      return false;
  }
  std::cout << "\nPictures of the screens are in " << pictures_ << "\n";
  return true;
}

bool Show::SetUpHall() {
  std::error_code error;
  fs::remove_all(hall_, error);
  // Pictures of an earlier show would mix with this one's under the same numbers.
  fs::remove_all(pictures_, error);
  fs::create_directories(hall_ + "/server");
  fs::create_directories(pictures_);
  // The operator's PC: the server, and under Windows the scoring program's sendkey.exe and
  // publics.dll beside it.
  if (programs_.WindowsServer()) {
    CopyInto(programs_.server_exe, hall_ + "/server");
    CopyInto(programs_.sendkey_exe, hall_ + "/server");
    CopyInto((fs::path(programs_.sendkey_exe).parent_path() / "publics.dll").string(), hall_ + "/server");
  } else {
    CopyInto(programs_.bin + "/scoreboard-server", hall_ + "/server");
  }
  // Line n is what screen n shows: unit name, short name, score.
  WriteFile(hall_ + "/server/scoreboard-result1.txt",
            Utf8ToGbk("北京红队\t红队\t98.50\r\n上海蓝队\t蓝队\t87.25\r\n广州绿队\t绿队\t91.00\r\n"
                      "深圳金队\t金队\t79.75\r\n杭州银队\t银队\t85.00\r\n"));
  WriteFile(hall_ + "/server/scoreboard-result2.txt",
            Utf8ToGbk("第二轮一号\t一号\t9.8\r\n第二轮二号\t二号\t9.6\r\n"));
  // Nothing is configured on the screens: what they show is what a new hall sees. Two ordinary
  // screens and a wide one.
  for (int seat = 1; seat <= 3; ++seat) {
    Screen screen;
    screen.seat = seat;
    screen.width = seat == 3 ? kWideWidth : kScreenWidth;
    screen.height = seat == 3 ? kWideHeight : kScreenHeight;
    screen.windows = programs_.WindowsScreens() && seat <= 2;
    screen.folder = hall_ + "/screen" + std::to_string(seat);
    fs::create_directories(screen.folder);
    // Each screen is a PC of its own: its program, and the settings file it writes, in its own folder.
    CopyInto(screen.windows ? programs_.client_exe : programs_.bin + "/scoreboard-client", screen.folder);
    screens_.push_back(std::move(screen));
  }
  if (!docs_.empty()) fs::create_directories(docs_);
  return true;
}

bool Show::StartServer() {
  if (!server_display_) server_display_ = std::make_unique<Xvfb>(kScreenWidth, kScreenHeight);
  fs::create_directories(hall_ + "/logs");
  const std::string program = programs_.WindowsServer() ? "scoreboard-server.exe" : "scoreboard-server";
  server_ = std::make_unique<ChildProcess>(
      programs_.WindowsServer() ? programs_.UnderWine({hall_ + "/server/" + program})
                                : std::vector<std::string>{hall_ + "/server/" + program},
      GuiEnvironment(server_display_->display(), programs_.WindowsServer()), hall_ + "/server",
      hall_ + "/logs/server.log");
  if (!check_) return WaitUntil([&] { return WindowMapped(server_display_->display(), kServerTitle); }, 15s);
  // The watcher is a fifth seat that only listens: every roster reaches it.
  if (!watcher_.Connect(kPort, 15s) || !watcher_.TrySend(wire::BuildRegister("5"))) return false;
  // It polls as a screen does, or the server would drop it as a dead screen on a slow run; the
  // answers mix with the rosters it collects, and only rosters are read from them.
  watcher_polls_ = std::make_unique<SeatPolls>(watcher_, wire::BuildPoll("5"));
  return true;
}

bool Show::StartScreens() {
  for (auto& screen : screens_) {
    screen.display = std::make_unique<Xvfb>(screen.width, screen.height);
    const std::vector<std::string> command = {
        screen.folder + (screen.windows ? "/scoreboard-client.exe" : "/scoreboard-client"), "--connect",
        "auto", "--seat", std::to_string(screen.seat)};
    screen.client = std::make_unique<ChildProcess>(
        screen.windows ? programs_.UnderOwnWine(command) : command,
        GuiEnvironment(screen.display->display(), screen.windows), screen.folder,
        hall_ + "/logs/screen" + std::to_string(screen.seat) + ".log");
  }
  // A screen under Wine first gets its prefix, a copy of a prepared one. An unattended screen
  // shows no connection window: its log tells when it has registered.
  for (auto& screen : screens_)
    if (!WaitUntil([&] { return ScreenRegistered(screen.folder, std::to_string(screen.seat)); }, 30s))
      return false;
  return true;
}

bool Show::PressServerHotKey(const std::string& keys) {
  // Under Windows the scoring program's sendkey.exe presses them from the server's folder.
  const std::vector<std::string> command =
      programs_.WindowsServer()
          ? programs_.UnderWine({hall_ + "/server/sendkey.exe", keys, kAccessText})
          : std::vector<std::string>{programs_.bin + "/sendkey", "--library",
                                     programs_.bin + "/libpublics.so", keys, kAccessText};
  ChildProcess sendkey(command, {{"DISPLAY", server_display_->display()}}, hall_ + "/server",
                       hall_ + "/logs/sendkey.log");
  return sendkey.Wait(30s) == 0;
}

bool Show::ClickScoreAlone() {
  const QRect window = WindowGeometry(server_display_->display(), kServerTitle);
  if (window.isEmpty()) return false;
  // The third choice of the upper group, near the bottom of the window's client area. Without a
  // window manager the Linux window has no frame; under Wine it has an equal border on three
  // sides and the title bar on top.
  QPoint client_area = window.topLeft();
  if (programs_.WindowsServer()) {
    const int border = (window.width() - kWindowsServerClientWidth) / 2;
    client_area += QPoint(border, window.height() - kWindowsServerClientHeight - border);
  }
  return ClickAt(server_display_->display(), client_area.x() + 120, client_area.y() + 352);
}

Background Show::SeenOn(const Screen& screen) const {
  const QImage shot = Screenshot(screen.display->display());
  if (shot.isNull()) return Background::None;
  const QColor seen = MeanColour(shot, BackgroundSample(shot.width(), shot.height()));
  Background best = Background::None;
  int best_distance = 90;  // beyond this it is none of the three
  for (std::size_t i = 0; i < backgrounds_.size(); ++i) {
    // Stretched to the screen, a picture keeps the mean colour of a strip at the same share of it.
    const QImage& picture = backgrounds_[i];
    const int distance =
        Distance(seen, MeanColour(picture, BackgroundSample(picture.width(), picture.height())));
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<Background>(i);
    }
  }
  return best;
}

void Show::SavePicture(const Screen& screen, const std::string& step, const std::string& what) {
  ++picture_count_;
  const std::string number = (picture_count_ < 10 ? "0" : "") + std::to_string(picture_count_);
  const std::string name = number + "-screen" + std::to_string(screen.seat) + "-" + step + ".png";
  Screenshot(screen.display->display()).save(QString::fromStdString(pictures_ + "/" + name));
  std::cout << "        " << name << ": " << Name(screen) << " should show " << what << "\n";
}

// The README shows screens 1 and 3, at half their size; of a show under Wine, screen 1 only, the
// Windows screen.
void Show::SaveReadmePicture(const Screen& screen, const std::string& step) {
  if (docs_.empty() || screen.seat == 2) return;
  if (programs_.WindowsScreens() && !screen.windows) return;
  const std::string name = std::string(screen.windows ? "windows-" : "") + "screen-" +
                           std::to_string(screen.width) + "x" + std::to_string(screen.height) + "-" + step +
                           ".png";
  const QImage shot = Screenshot(screen.display->display());
  shot.scaled(shot.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .save(QString::fromStdString(docs_ + "/" + name), "PNG", 0);
  std::cout << "        " << docs_ << "/" << name << "\n";
}

bool Show::AllScreensShow(Background expected, const std::string& step, bool for_readme) {
  bool all = true;
  for (auto& screen : screens_) {
    const bool seen = WaitUntil([&] { return SeenOn(screen) == expected; }, 10s, 100ms);
    std::string what = Describe(expected);
    if (expected == Background::UnitAndScore)
      what += " with the unit name and score of line " + std::to_string(screen.seat);
    if (expected == Background::ScoreAlone) what += " with the score of line " + std::to_string(screen.seat);
    // A moment for the text that follows the background to the screen.
    if (seen) std::this_thread::sleep_for(300ms);
    SavePicture(screen, step, what);
    if (seen && for_readme) SaveReadmePicture(screen, step);
    all = all && seen;
  }
  return all;
}

// Fonts differ between the systems, so the text is judged loosely: ink where the plain
// background has none, on every screen, and different ink on the two screens of one size.
bool Show::ScreensShowTheirLines(Background background) {
  std::vector<QImage> shots;
  bool all = true;
  for (const auto& screen : screens_) {
    shots.push_back(Screenshot(screen.display->display()));
    const QImage& shot = shots.back();
    const QRect band = LabelBand(shot.width(), shot.height());
    const QImage plain = backgrounds_[static_cast<int>(background)].scaled(shot.size(), Qt::IgnoreAspectRatio,
                                                                           Qt::SmoothTransformation);
    // The logo's thin frame alone is well under this; a line of the labels' type far over it.
    const int ink = band.width() * band.height() / 4 / 50;  // 2 % of the sampled pixels
    if (DifferentPixels(shot, plain, band) <= ink) {
      std::cout << "        " << Name(screen) << " shows no text over " << Describe(background) << "\n";
      all = false;
    }
  }
  const QRect band = LabelBand(shots[0].width(), shots[0].height());
  const int threshold = band.width() * band.height() / 4 / 200;  // half a percent of the sampled pixels
  if (DifferentPixels(shots[0], shots[1], band) <= threshold) {
    std::cout << "        screens 1 and 2 show the same text\n";
    all = false;
  }
  return all;
}

bool Show::RosterHasSeats(const std::vector<std::string>& seats) {
  const std::set<std::string> wanted(seats.begin(), seats.end());
  return WaitUntil(
      [&] {
        roster_bytes_ += watcher_.Receive(100ms);
        std::set<std::string> latest;
        bool any = false;
        for (const std::string& message : wire::SplitClientRead(roster_bytes_)) {
          if (wire::ReadClientMessage(message).kind != wire::ClientMessageKind::Roster) continue;
          latest.clear();
          any = true;
          for (const auto& entry : wire::ReadRosterEntries(message)) latest.insert(entry.seat_text);
        }
        return any && latest == wanted;
      },
      15s, 50ms);
}

// The person who pressed the key has the screen now: its connection window instead of the score.
bool Show::ScreenLeaves(Screen& screen) {
  if (!PressKeys(screen.display->display(), kScreenLeaveKeys)) return false;
  screen.taken_over = true;
  const bool hidden = WaitUntil(
      [&] {
        return SeenOn(screen) == Background::None && WindowMapped(screen.display->display(), kClientTitle);
      },
      10s, 100ms);
  SavePicture(screen, "left", "its connection window, no score window (it has left)");
  return hidden && RosterHasSeats({"1", "3", "5"});
}

// A screen on the air keeps the splash up while it has no server, its connection window out of
// sight; one taken over by a person shows no score window.
bool Show::ScreensWithoutServer(const std::string& step) {
  bool all = true;
  for (auto& screen : screens_) {
    const Background expected = screen.taken_over ? Background::None : Background::Splash;
    const bool seen = WaitUntil(
        [&] {
          return ScreenDropped(screen.folder) && SeenOn(screen) == expected &&
                 WindowMapped(screen.display->display(), kClientTitle) == screen.taken_over;
        },
        10s, 100ms);
    SavePicture(screen, step,
                screen.taken_over ? "no score window (taken over by hand)"
                                  : "the splash picture and no other window (it tries the server again by itself)");
    all = all && seen;
  }
  return all;
}

bool Show::ServerStopsWhileScreensWait() {
  watcher_polls_.reset();
  server_->Stop();
  server_.reset();
  watcher_.Close();
  roster_bytes_.clear();
  return ScreensWithoutServer("server-restarting") && WaitForServerGone();
}

// Under Wine the listening socket and the single-instance lock live in the wineserver, which lets
// go of them a moment after the process ends: a server started before that would end at once,
// seeing itself still there.
bool Show::WaitForServerGone() {
  return WaitUntil([] { return !RawPeer().Connect(kPort, 0ms); }, 10s, 100ms);
}

std::string Show::Name(const Screen& screen) const {
  return "screen " + std::to_string(screen.seat) + (screen.windows ? " (Windows)" : "");
}

// The same program on the same display, as after a restart of the operator's PC: a new process
// that knows nothing of the screens before it.
bool Show::ServerStartsAgain() {
  return StartServer();
}

bool Show::ServerStopLeavesTheScreensOnTheAir() {
  watcher_polls_.reset();
  server_->Stop();
  return ScreensWithoutServer("server-stopped");
}

}  // namespace show
