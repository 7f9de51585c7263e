// The screen's painted surface: the area a change names, and that painting only that area over
// the last picture gives the picture of the new state.
#include "screen_surface.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "logo_geometry.h"

namespace screen {
namespace {

// The design screen size; every surface, state and drawing below uses it.
constexpr int kWidth = 624;
constexpr int kHeight = 453;

// A label's screen rectangle: its own left edge with its box's top, width and height. It is not
// clipped, so it can start left of 0.
QRect Bounds(const ScreenState& state, ScoreLabel label) {
  const LabelState& shown = state.Label(label);
  return QRect(shown.left, shown.box.top, shown.box.width, shown.box.height);
}

// The unit and the score over their picture, as a result reply leaves the design screen.
ScreenState UnitAndScore(const std::string& unit, const std::string& score) {
  // Built directly, not from a reply: the splash and score-alone backgrounds are hidden, both
  // captions set and the window shown.
  ScreenState state(kWidth, kHeight);
  state.SetBackgroundVisible(Background::kSplash, false);
  state.SetBackgroundVisible(Background::kScoreAlone, false);
  state.SetCaption(ScoreLabel::kUnitName, unit);
  state.SetCaption(ScoreLabel::kScore, score);
  state.SetWindowVisible(true);
  return state;
}

// The three label colours in LabelColours order; SetColours is later compared against these.
const LabelColours kColours{Qt::black, Qt::darkBlue, Qt::darkRed};

// Showing the state the surface was built with names nothing. Changing 95 to 96 names an area
// inside the score label, clipped to the screen because the label may start left of 0, and under a
// quarter of its width.
TEST(ScreenSurfaceTest, ANewScoreNamesOnlyItsChangedGlyphs) {
  const ScreenState before = UnitAndScore("Team A", "95");
  ScreenSurface surface(before, ScreenPictures{}, kColours);
  EXPECT_TRUE(surface.Show(before).isEmpty());

  const QRegion changed = surface.Show(UnitAndScore("Team A", "96"));
  const QRect score = Bounds(before, ScoreLabel::kScore) & QRect(0, 0, kWidth, kHeight);
  EXPECT_FALSE(changed.isEmpty());
  EXPECT_TRUE(QRegion(score).contains(changed.boundingRect()));
  // One digit of two, in a label as wide as the screen.
  EXPECT_LT(changed.boundingRect().width(), score.width() / 4);
}

// A change applied to a fresh surface and its state, and the region it must name, computed from
// the state after the change.
struct Change {
  const char* name;
  std::function<QRegion(ScreenSurface&, ScreenState&)> apply;
  std::function<QRegion(const ScreenState&)> expected;
};

// Each change gets its own surface built on Team A,95, and the returned region must equal the
// expected one exactly.
TEST(ScreenSurfaceTest, ChangesNameTheirArea) {
  const QRect whole(0, 0, kWidth, kHeight);
  const Change changes[] = {
      {"a background comes",
       [](ScreenSurface& s, ScreenState& st) {
         st.SetBackgroundVisible(Background::kScoreAlone, true);
         return s.Show(st);
       },
       [&](const ScreenState&) { return QRegion(whole); }},
      {"the screen's size",
       [](ScreenSurface& s, ScreenState& st) {
         // A new size names the whole new screen, one row shorter, not the old one.
         st.SetScreenSize(kWidth, kHeight - 1);
         return s.Show(st);
       },
       [](const ScreenState&) { return QRegion(0, 0, kWidth, kHeight - 1); }},
      {"the window hides: nothing to paint",
       [](ScreenSurface& s, ScreenState& st) {
         st.SetWindowVisible(false);
         return s.Show(st);
       },
       [](const ScreenState&) { return QRegion(); }},
      {"the logo moves: where it was and where it goes",
       [](ScreenSurface& s, ScreenState&) { return s.PlaceLogo(QRect(0, 0, 100, 40)); },
       [](const ScreenState&) {
         // The logo starts where CentredLogo puts it, so moving it names both the old and the new
         // rectangle.
         const Rect centred = CentredLogo(kWidth, kHeight);
         return QRegion(0, 0, 100, 40) | QRect(centred.left, centred.top, centred.width, centred.height);
       }},
  };
  for (const Change& change : changes) {
    ScreenState state = UnitAndScore("Team A", "95");
    ScreenSurface surface(state, ScreenPictures{}, kColours);
    const QRegion changed = change.apply(surface, state);
    EXPECT_EQ(changed, change.expected(state)) << change.name;
  }
}

// New colours repaint text only: the area lies within the two captioned labels and is narrower
// than the screen.
TEST(ScreenSurfaceTest, NewColoursNameOnlyTheTexts) {
  const ScreenState state = UnitAndScore("Team A", "95");
  ScreenSurface surface(state, ScreenPictures{}, kColours);
  const QRegion changed = surface.SetColours(LabelColours{Qt::red, Qt::green, Qt::blue});
  EXPECT_FALSE(changed.isEmpty());
  EXPECT_TRUE(QRegion(Bounds(state, ScoreLabel::kUnitName) | Bounds(state, ScoreLabel::kScore))
                  .contains(changed.boundingRect()));
  EXPECT_LT(changed.boundingRect().width(), kWidth);
}

// Walks a's size, so b must be at least as large.
int Differing(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

// One image is kept, starting from a full drawing of the fresh state. After each step only the
// region Show named is painted over it, and any pixel the region missed would keep the old picture
// and differ from a full drawing of the new state.
TEST(ScreenSurfaceTest, PaintingTheNamedAreaOverTheLastPictureGivesTheNewOne) {
  const ScreenPictures pictures = BuiltInPictures(QSize(kWidth, kHeight));
  // A score-alone state built by hand: empty unit and score captions, the score-alone background
  // turned back on and its caption set.
  ScreenState lone = UnitAndScore("", "");
  lone.SetBackgroundVisible(Background::kScoreAlone, true);
  lone.SetCaption(ScoreLabel::kScoreAlone, "88");
  const struct {
    const char* name;
    ScreenState state;
  } steps[] = {
      {"a score", UnitAndScore("Team A", "95")},
      {"the next score", UnitAndScore("Team A", "96")},
      {"a longer score, smaller", UnitAndScore("Team A", "123456789.50")},
      {"a shorter one", UnitAndScore("Team A", "7")},
      {"a new unit", UnitAndScore("Team Blue", "7")},
      {"the score alone", lone},
      {"back, captions cleared", UnitAndScore("", "")},
  };
  ScreenState first(kWidth, kHeight);
  ScreenSurface surface(first, pictures, kColours);
  QImage kept = DrawScreen(first, pictures, kColours);
  for (const auto& step : steps) {
    const QRegion changed = surface.Show(step.state);
    QPainter painter(&kept);
    surface.Paint(painter, changed);
    // Ending the painter first finishes all painting on kept before it is compared.
    painter.end();
    EXPECT_EQ(Differing(kept, DrawScreen(step.state, pictures, kColours)), 0) << step.name;
  }
}

}  // namespace
}  // namespace screen
