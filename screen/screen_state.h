// A score screen without pixels: its three labels, which of its three backgrounds are shown and
// whether it is shown at all. The reply handling sets it; each score window holds one and repaints
// what changed from the last; anything can draw it at any size (screen_renderer.h).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "label_geometry.h"

namespace screen {

enum class ScoreLabel { kUnitName, kScore, kScoreAlone };
// The splash covers the other two; the score-alone background covers the unit-and-score one.
enum class Background { kUnitAndScore, kSplash, kScoreAlone };

inline constexpr std::array<ScoreLabel, 3> kScoreLabels{ScoreLabel::kUnitName, ScoreLabel::kScore,
                                                        ScoreLabel::kScoreAlone};
inline constexpr std::array<Background, 3> kBackgrounds{Background::kUnitAndScore, Background::kSplash,
                                                        Background::kScoreAlone};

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

class ScreenState {
 public:
  // As the window is created: hidden, every background shown, the labels as designed and empty.
  ScreenState(int screen_width, int screen_height);

  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  // The screen's size changed: the next reply lays the labels out for the new one.
  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  const LabelState& Label(ScoreLabel label) const { return labels_[Index(label)]; }
  LabelBox Box(ScoreLabel label) const { return Label(label).box; }
  void SetCaption(ScoreLabel label, std::string_view text);
  void SetBox(ScoreLabel label, const LabelBox& box) { labels_[Index(label)].box = box; }
  // Disconnected: no captions until the next reply.
  void ClearCaptions();

  bool BackgroundVisible(Background image) const { return backgrounds_[Index(image)]; }
  void SetBackgroundVisible(Background image, bool visible) { backgrounds_[Index(image)] = visible; }

  bool WindowVisible() const { return visible_; }
  void SetWindowVisible(bool visible) { visible_ = visible; }

  ScreenShows Shows() const;

  friend bool operator==(const ScreenState&, const ScreenState&) = default;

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
