// The screen's handling of what the server sends, read after read: rosters rebuild the roster
// list, replies drive the score window and its label geometry. The roster list and the score
// window live on across inputs, as they do in the running client.
//
// An input picks a screen size, then gives the reads one after another, each with its length.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client_read.h"
#include "fuzz_input.h"
#include "label_geometry.h"
#include "message_stream.h"
#include "roster.h"
#include "score_view.h"
#include "screen_state.h"
#include "wire_format.h"

namespace {

using screen::Background;
using screen::ScoreLabel;

// A score window without pixels that checks each screen the reply handling hands it.
class CheckedScoreView : public screen::ScoreView {
 public:
  CheckedScoreView(int width, int height) : state_(width, height) {}

  const screen::ScreenState& Shown() const override { return state_; }
  void Show(const screen::ScreenState& next) override {
    // Only a change is handed over, and the screen keeps its size.
    FUZZ_CHECK(next != state_);
    FUZZ_CHECK(next.ScreenWidth() == state_.ScreenWidth() && next.ScreenHeight() == state_.ScreenHeight());
    for (ScoreLabel label : screen::kScoreLabels) {
      // A caption is a field of the result text: it never holds the bytes that end a field.
      FUZZ_CHECK(next.Label(label).caption.find('\0') == std::string::npos);
      FUZZ_CHECK(next.Box(label).height >= 0);
      // The left edges never move.
      FUZZ_CHECK(next.Label(label).left == screen::DesignLabel(label).left);
    }
    state_ = next;
  }

  bool visible() const { return state_.WindowVisible(); }

  // What the last reply left on the screen must be one of the states a reply can leave.
  void CheckState() const {
    const auto caption = [&](ScoreLabel label) -> const std::string& { return state_.Label(label).caption; };
    const bool unit = !caption(ScoreLabel::kUnitName).empty() || !caption(ScoreLabel::kScore).empty();
    const bool alone = !caption(ScoreLabel::kScoreAlone).empty();
    FUZZ_CHECK(!(unit && alone));
    const int width = state_.ScreenWidth();
    const int height = state_.ScreenHeight();
    if (!state_.BackgroundVisible(Background::kSplash)) {
      // A result shows: its background and its labels laid out for this screen.
      FUZZ_CHECK(state_.BackgroundVisible(Background::kUnitAndScore) !=
                 state_.BackgroundVisible(Background::kScoreAlone));
      if (state_.BackgroundVisible(Background::kScoreAlone)) {
        FUZZ_CHECK(!unit);
        FUZZ_CHECK(state_.Box(ScoreLabel::kScoreAlone) == screen::ScoreAloneGeometry(width, height));
      } else {
        FUZZ_CHECK(!alone);
        const screen::UnitAndScoreBoxes expected = screen::UnitAndScoreGeometry(width, height);
        FUZZ_CHECK(state_.Box(ScoreLabel::kUnitName) == expected.unit);
        FUZZ_CHECK(state_.Box(ScoreLabel::kScore) == expected.score);
      }
    }
  }

 private:
  screen::ScreenState state_;
};

struct Screen {
  client::RosterList roster;
  CheckedScoreView view{1024, 768};
  std::array<int, 2> size{1024, 768};
};

Screen& State() {
  static Screen* screen = new Screen;
  return *screen;
}

// Screens the program meets, and a few it should survive.
constexpr std::array<std::array<int, 2>, 8> kScreens{
    {{1024, 768}, {1920, 1080}, {1366, 768}, {3840, 2160}, {640, 480}, {1, 1}, {0, 0}, {7680, 4320}}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Screen& s = State();
  fuzz::Input in(data, size);
  // Another screen is another start of the program: a fresh score window of that size.
  const auto& screen = kScreens[in.Byte() % kScreens.size()];
  if (screen != s.size) {
    s.size = screen;
    s.view = CheckedScoreView(screen[0], screen[1]);
  }
  while (!in.empty()) {
    const std::uint8_t how = in.Byte();
    const std::string_view read = (how & 1) ? in.Text() : in.ShortText();
    const bool had_window = s.view.visible();
    // One time in eight the window that owns the roster list and the score window has let them
    // go, as at the end of the program: their messages must then touch nothing.
    const bool released = (how & 0x0E) == 0x0E;
    client::ClientRead(read, released ? nullptr : &s.roster, released ? nullptr : &s.view);
    if (released) FUZZ_CHECK(s.view.visible() == had_window);
    if (!released && wire::HasSignature(read, wire::kRosterSignature) &&
        wire::SplitClientRead(read).size() == 1) {
      // A read of one roster leaves its first entries that fit a seat record, in its order.
      std::vector<wire::RosterEntry> expected;
      for (wire::RosterEntry& entry : wire::ReadRosterEntries(read))
        if (entry.seat_text.size() <= wire::kMaxSeatTextLength && expected.size() < client::kMaxRosterRecords)
          expected.push_back(std::move(entry));
      FUZZ_CHECK(s.roster.size() == expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        FUZZ_CHECK(s.roster[i].seat_text() == expected[i].seat_text);
        FUZZ_CHECK(s.roster[i].socket == expected[i].handle);
      }
    }
    s.view.CheckState();
  }
  return 0;
}
