// A score screen without pixels.
#include "screen_state.h"

namespace screen {

LabelState DesignLabel(ScoreLabel label) {
  switch (label) {
    case ScoreLabel::kUnitName:
      // Each designed label starts with an empty caption. The fallback return below runs only for
      // a value outside the enum.
      return {8, {608, 32, 72, -72}, {}};
    case ScoreLabel::kScore:
      return {-16, {624, 75, 260, 260}, {}};
    case ScoreLabel::kScoreAlone:
      return {-16, {624, 31, 297, -297}, {}};
  }
  return {};
}

// The labels are built in enum order, so Index(label) finds each one in labels_.
ScreenState::ScreenState(int screen_width, int screen_height)
    : width_(screen_width),
      height_(screen_height),
      labels_{DesignLabel(ScoreLabel::kUnitName), DesignLabel(ScoreLabel::kScore),
              DesignLabel(ScoreLabel::kScoreAlone)} {}

void ScreenState::SetCaption(ScoreLabel label, std::string_view text) {
  // The bytes are stored exactly as given, with no decoding. Decoding happens only when the label
  // is laid out or painted.
  labels_[Index(label)].caption = std::string(text);
}

void ScreenState::ClearCaptions() {
  for (LabelState& label : labels_) label.caption.clear();
}

ScreenShows ScreenState::Shows() const {
  // A hidden window reports nothing whatever its backgrounds are. A visible one with every
  // background hidden still reports unit and score.
  if (!visible_) return ScreenShows::kNothingYet;
  // The stack from the top: splash, score alone, unit and score.
  if (BackgroundVisible(Background::kSplash)) return ScreenShows::kSplash;
  if (BackgroundVisible(Background::kScoreAlone)) return ScreenShows::kScoreAlone;
  return ScreenShows::kUnitAndScore;
}

}  // namespace screen
