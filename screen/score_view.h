// The score window as the reply handling sees it: the screen it shows now, and a new one to show.
// Each toolkit's window implements it by repainting what differs; tests use a plain ScreenState.
#pragma once

#include "screen_state.h"

namespace screen {

class ScoreView {
 public:
  virtual ~ScoreView() = default;

  virtual const ScreenState& Shown() const = 0;
  // Repaints what `next` changes and shows the window when `next` says it is shown.
  virtual void Show(const ScreenState& next) = 0;
};

}  // namespace screen
