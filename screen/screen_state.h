// A score screen without pixels: what the reply handling sets, kept as the client's window keeps
// it, so that the same screen can be drawn anywhere and at any size (screen_renderer.h).
#pragma once

#include <array>
#include <string>

#include "score_view.h"

namespace screen {

// A label's place on the screen and its text (GBK bytes, as received).
struct LabelState {
  int left = 0;
  LabelBox box;
  std::string caption;
  friend bool operator==(const LabelState&, const LabelState&) = default;
};

// The labels as the window creates them: design bounds 624 x 453, fonts of the design.
LabelState DesignLabel(ScoreLabel label);

// What a screen shows, from the top of its stack of pictures.
enum class ScreenShows { kNothingYet, kSplash, kUnitAndScore, kScoreAlone };

class ScreenState : public ScoreView {
 public:
  ScreenState(int screen_width, int screen_height);

  const LabelState& Label(ScoreLabel label) const { return labels_[Index(label)]; }
  ScreenShows Shows() const;

  // ScoreView
  void SetCaption(ScoreLabel label, std::string_view text) override;
  bool BackgroundVisible(Background image) const override;
  void SetBackgroundVisible(Background image, bool visible) override;
  LabelBox Box(ScoreLabel label) const override;
  void SetLabelWidth(ScoreLabel label, int width) override;
  void SetLabelTop(ScoreLabel label, int top) override;
  void SetLabelHeight(ScoreLabel label, int height) override;
  void SetLabelFontHeight(ScoreLabel label, int font_height) override;
  bool WindowVisible() const override { return visible_; }
  void ShowWindow() override { visible_ = true; }
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }

  friend bool operator==(const ScreenState& a, const ScreenState& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ && a.labels_ == b.labels_ &&
           a.backgrounds_ == b.backgrounds_ && a.visible_ == b.visible_;
  }

 private:
  static std::size_t Index(ScoreLabel label) { return static_cast<std::size_t>(label); }
  static std::size_t Index(Background image) { return static_cast<std::size_t>(image); }

  int width_;
  int height_;
  std::array<LabelState, 3> labels_;
  std::array<bool, 3> backgrounds_{true, true, true};
  bool visible_ = false;
};

}  // namespace screen
