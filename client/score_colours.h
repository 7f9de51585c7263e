// The score labels' font colours and where the settings file keeps them: read when a score window
// is made, saved when the colour dialog's choice is saved.
#pragma once

#include "colour_text.h"
#include "profile_file.h"

namespace client {

// The colours the labels are designed with.
struct ScoreColours {
  colour::Colour unit_name = colour::clBlack;
  colour::Colour score = colour::clWindowText;
  colour::Colour score_alone = colour::clWindowText;
  friend bool operator==(const ScoreColours&, const ScoreColours&) = default;
};

// The colours of a new score window: the unit colour (for the unit name and the lone score), then
// the score colour. The first text that is no colour, or a file that cannot be read, ends the
// reading; the colours read before it stay, the others keep the design's.
ScoreColours ReadScoreColours(const settings::ProfileFile& settings);

// The colour dialog's choice: the lone score takes the score colour from now on.
ScoreColours ChosenColours(colour::Colour unit, colour::Colour score);
void SaveScoreColours(settings::ProfileFile& settings, colour::Colour unit, colour::Colour score);

}  // namespace client
