#include "screen_state.h"

namespace screen {

LabelState DesignLabel(ScoreLabel label) {
  switch (label) {
    case ScoreLabel::kUnitName:
      return {8, {608, 32, 72, -72}, {}};
    case ScoreLabel::kScore:
      return {-16, {624, 75, 260, 260}, {}};
    case ScoreLabel::kScoreAlone:
      return {-16, {624, 31, 297, -297}, {}};
  }
  return {};
}

ScreenState::ScreenState(int screen_width, int screen_height)
    : width_(screen_width),
      height_(screen_height),
      labels_{DesignLabel(ScoreLabel::kUnitName), DesignLabel(ScoreLabel::kScore),
              DesignLabel(ScoreLabel::kScoreAlone)} {}

ScreenShows ScreenState::Shows() const {
  if (!visible_) return ScreenShows::kNothingYet;
  // The stack from the top: splash, score alone, unit and score.
  if (backgrounds_[Index(Background::kSplash)]) return ScreenShows::kSplash;
  if (backgrounds_[Index(Background::kScoreAlone)]) return ScreenShows::kScoreAlone;
  return ScreenShows::kUnitAndScore;
}

void ScreenState::SetCaption(ScoreLabel label, std::string_view text) {
  labels_[Index(label)].caption = std::string(text);
}

bool ScreenState::BackgroundVisible(Background image) const {
  return backgrounds_[Index(image)];
}

void ScreenState::SetBackgroundVisible(Background image, bool visible) {
  backgrounds_[Index(image)] = visible;
}

LabelBox ScreenState::Box(ScoreLabel label) const {
  return labels_[Index(label)].box;
}

void ScreenState::SetLabelWidth(ScoreLabel label, int width) {
  labels_[Index(label)].box.width = width;
}

void ScreenState::SetLabelTop(ScoreLabel label, int top) {
  labels_[Index(label)].box.top = top;
}

void ScreenState::SetLabelHeight(ScoreLabel label, int height) {
  labels_[Index(label)].box.height = height;
}

void ScreenState::SetLabelFontHeight(ScoreLabel label, int font_height) {
  labels_[Index(label)].box.font_height = font_height;
}

}  // namespace screen
