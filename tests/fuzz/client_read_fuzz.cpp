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
#include "wire_format.h"

namespace {

using screen::Background;
using screen::LabelBox;
using screen::ScoreLabel;

template <typename E>
std::size_t Index(E e) {
  return static_cast<std::size_t>(e);
}

// A score window without pixels that checks each change the reply handling makes.
class CheckedScoreView : public screen::ScoreView {
 public:
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  void SetCaption(ScoreLabel label, std::string_view text) override {
    // A caption is a field of the result text: it never holds the bytes that end a field.
    FUZZ_CHECK(text.find('\0') == std::string_view::npos);
    captions_[Index(label)] = text;
  }
  bool BackgroundVisible(Background image) const override { return shown_[Index(image)]; }
  void SetBackgroundVisible(Background image, bool visible) override { shown_[Index(image)] = visible; }
  LabelBox Box(ScoreLabel label) const override { return boxes_[Index(label)]; }
  void SetLabelWidth(ScoreLabel label, int width) override { boxes_[Index(label)].width = width; }
  void SetLabelTop(ScoreLabel label, int top) override { boxes_[Index(label)].top = top; }
  void SetLabelHeight(ScoreLabel label, int height) override {
    FUZZ_CHECK(height >= 0);
    boxes_[Index(label)].height = height;
  }
  void SetLabelFontHeight(ScoreLabel label, int font_height) override {
    // The font's cell height follows the label's height as it stands at that moment.
    FUZZ_CHECK(font_height == boxes_[Index(label)].height);
    boxes_[Index(label)].font_height = font_height;
  }
  bool WindowVisible() const override { return visible_; }
  void ShowWindow() override { visible_ = true; }
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }

  const std::string& caption(ScoreLabel label) const { return captions_[Index(label)]; }
  bool visible() const { return visible_; }

  // What the last reply left on the screen must be one of the states a reply can leave.
  void CheckState() const {
    const bool unit = !captions_[0].empty() || !captions_[1].empty();
    const bool alone = !captions_[2].empty();
    FUZZ_CHECK(!(unit && alone));
    if (!shown_[Index(Background::kSplash)]) {
      // A result shows: its background and its labels laid out for this screen.
      FUZZ_CHECK(shown_[Index(Background::kUnitAndScore)] != shown_[Index(Background::kScoreAlone)]);
      if (shown_[Index(Background::kScoreAlone)]) {
        FUZZ_CHECK(!unit);
        FUZZ_CHECK(boxes_[2] == screen::ScoreAloneGeometry(width_, height_));
      } else {
        FUZZ_CHECK(!alone);
        const screen::UnitAndScoreBoxes expected = screen::UnitAndScoreGeometry(width_, height_);
        FUZZ_CHECK(boxes_[0] == expected.unit);
        FUZZ_CHECK(boxes_[1] == expected.score);
      }
    }
  }

 private:
  int width_ = 1024;
  int height_ = 768;
  std::array<std::string, 3> captions_{};
  std::array<bool, 3> shown_{true, true, true};
  // The design bounds and font heights.
  std::array<LabelBox, 3> boxes_{{{608, 32, 72, -72}, {624, 75, 260, 260}, {624, 31, 297, -297}}};
  bool visible_ = false;
};

struct Screen {
  client::RosterList roster;
  CheckedScoreView view;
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
    s.view = CheckedScoreView();
    s.view.Resize(screen[0], screen[1]);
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
