// Which of the three font colours a score label is painted in, over whatever holds them: the
// settings' colours, or the same turned into a toolkit's colour type.
#pragma once

#include "screen_state.h"

namespace screen {

// `colours` has one colour per label: unit_name, score and score_alone. A const set gives a const
// colour, a changeable one a colour to change.
template <typename Colours>
auto& LabelColour(Colours& colours, ScoreLabel label) {
  switch (label) {
    case ScoreLabel::kUnitName:
      return colours.unit_name;
    case ScoreLabel::kScore:
      return colours.score;
    case ScoreLabel::kScoreAlone:
      return colours.score_alone;
  }
  return colours.score_alone;
}

}  // namespace screen
