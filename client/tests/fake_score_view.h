// A score window without pixels: keeps what the reply handling set and counts the changes.
#pragma once

#include <array>
#include <string>

#include "score_view.h"

namespace client {

using screen::Background;
using screen::LabelBox;
using screen::ScoreLabel;
using screen::ScoreView;

class FakeScoreView : public ScoreView {
 public:
  FakeScoreView(int screen_width, int screen_height) : width_(screen_width), height_(screen_height) {
    // The design bounds and font heights of the three labels; all three backgrounds visible.
    boxes_[0] = {608, 32, 72, -72};
    boxes_[1] = {624, 75, 260, 260};
    boxes_[2] = {624, 31, 297, -297};
    backgrounds_.fill(true);
  }

  void SetCaption(ScoreLabel label, std::string_view text) override { captions_[Index(label)] = text; }
  bool BackgroundVisible(Background image) const override { return backgrounds_[Index(image)]; }
  void SetBackgroundVisible(Background image, bool shown) override {
    backgrounds_[Index(image)] = shown;
    ++changes;
  }
  LabelBox Box(ScoreLabel label) const override { return boxes_[Index(label)]; }
  void SetLabelWidth(ScoreLabel label, int width) override { Set(boxes_[Index(label)].width, width); }
  void SetLabelTop(ScoreLabel label, int top) override { Set(boxes_[Index(label)].top, top); }
  void SetLabelHeight(ScoreLabel label, int h) override { Set(boxes_[Index(label)].height, h); }
  void SetLabelFontHeight(ScoreLabel label, int h) override { Set(boxes_[Index(label)].font_height, h); }
  bool WindowVisible() const override { return visible; }
  void ShowWindow() override { visible = true; }
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }

  const std::string& caption(ScoreLabel label) const { return captions_[Index(label)]; }
  // The background that shows: the splash covers the others, the score alone covers unit and score.
  Background Showing() const {
    if (backgrounds_[1]) return Background::kSplash;
    if (backgrounds_[2]) return Background::kScoreAlone;
    return Background::kUnitAndScore;
  }
  void SetCaptions(const std::string& a, const std::string& b, const std::string& c) {
    captions_ = {a, b, c};
  }

  bool visible = false;
  int changes = 0;  // background and geometry assignments

 private:
  template <typename E>
  static std::size_t Index(E e) {
    return static_cast<std::size_t>(e);
  }
  void Set(int& field, int value) {
    field = value;
    ++changes;
  }

  int width_;
  int height_;
  std::array<std::string, 3> captions_;
  std::array<bool, 3> backgrounds_{};
  std::array<LabelBox, 3> boxes_{};
};

}  // namespace client
