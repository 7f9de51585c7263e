// A score window without pixels: the screen it was last told to show.
#pragma once

#include "score_view.h"

namespace client {

class HeldScreen : public screen::ScoreView {
 public:
  HeldScreen(int screen_width, int screen_height) : state(screen_width, screen_height) {}
  const screen::ScreenState& Shown() const override { return state; }
  void Show(const screen::ScreenState& next) override {
    state = next;
    ++shows;
  }

  screen::ScreenState state;
  int shows = 0;
};

}  // namespace client
