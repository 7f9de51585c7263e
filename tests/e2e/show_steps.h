// The steps of the show and how each is seen on the screens.
#pragma once

#include <QImage>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "raw_peer.h"
#include "seat_polls.h"
#include "show_programs.h"
#include "xvfb.h"

namespace show {

// The three full-screen backgrounds a screen can show.
enum class Background { UnitAndScore, ScoreAlone, Splash, None };
const char* Describe(Background background);

class Show {
 public:
  // `docs_dir`, when not empty, receives small pictures of the three views for the README.
  Show(Programs programs, std::string out_dir, bool check, std::string docs_dir = {});
  ~Show();
  bool Play();

 private:
  struct Screen {
    int seat = 0;
    int width = 0;
    int height = 0;
    bool windows = false;  // scoreboard-client.exe under Wine
    std::unique_ptr<testsupport::Xvfb> display;
    std::unique_ptr<testsupport::ChildProcess> client;
    std::string folder;
    bool taken_over = false;  // its hotkey handed it to a person: no longer on the air
  };

  bool SetUpHall();
  bool StartServer();
  bool ServerStopsWhileScreensWait();
  bool ServerStartsAgain();
  bool StartScreens();
  bool PressServerHotKey(const std::string& keys);
  bool ClickScoreAlone();
  // `for_readme`: the pictures of this step may go to the README's folder.
  bool AllScreensShow(Background expected, const std::string& step, bool for_readme = true);
  // Every screen shows text over `background`, and screens 1 and 2 show different texts.
  bool ScreensShowTheirLines(Background background);
  bool RosterHasSeats(const std::vector<std::string>& seats);
  bool ScreenLeaves(Screen& screen);
  bool ScreensWithoutServer(const std::string& step);
  bool ServerStopLeavesTheScreensOnTheAir();

  bool WaitForServerGone();
  std::string Name(const Screen& screen) const;
  Background SeenOn(const Screen& screen) const;
  void SavePicture(const Screen& screen, const std::string& step, const std::string& what);
  void SaveReadmePicture(const Screen& screen, const std::string& step);
  bool Step(const std::string& what, bool seen);

  Programs programs_;
  std::string out_, hall_, pictures_, docs_;
  bool check_;
  int picture_count_ = 0;
  std::unique_ptr<testsupport::Xvfb> server_display_;
  std::unique_ptr<testsupport::ChildProcess> server_;
  std::vector<Screen> screens_;
  testsupport::RawPeer watcher_;
  // Polls on the watcher's behalf, as a screen does, so that the server keeps its seat.
  std::unique_ptr<testsupport::SeatPolls> watcher_polls_;
  std::string roster_bytes_;
  std::vector<QImage> backgrounds_;  // the built-in picture of each Background, as drawn
};

}  // namespace show
