// What the reply handling may do to the score window. The window implements it; tests use a
// recording fake.
#pragma once

#include <string_view>

#include "label_geometry.h"

namespace screen {

enum class ScoreLabel { kUnitName, kScore, kScoreAlone };
// The splash covers the other two; the score-alone background covers the unit-and-score one.
enum class Background { kUnitAndScore, kSplash, kScoreAlone };

class ScoreView {
 public:
  virtual ~ScoreView() = default;

  // `text` is the received GBK bytes; an empty text clears the label.
  virtual void SetCaption(ScoreLabel label, std::string_view text) = 0;

  virtual bool BackgroundVisible(Background image) const = 0;
  virtual void SetBackgroundVisible(Background image, bool visible) = 0;

  virtual LabelBox Box(ScoreLabel label) const = 0;
  virtual void SetLabelWidth(ScoreLabel label, int width) = 0;
  virtual void SetLabelTop(ScoreLabel label, int top) = 0;
  virtual void SetLabelHeight(ScoreLabel label, int height) = 0;
  virtual void SetLabelFontHeight(ScoreLabel label, int font_height) = 0;

  virtual bool WindowVisible() const = 0;
  virtual void ShowWindow() = 0;

  // The primary screen's size in pixels.
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
};

}  // namespace screen
