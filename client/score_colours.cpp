// The score labels' font colours in the settings file.
#include "score_colours.h"

#include <optional>
#include <string>

#include "settings_keys.h"

namespace client {
namespace {

// Any exception from reading or converting the text counts as no colour, and that ends
// ReadScoreColours' reading.
std::optional<colour::Colour> ReadColour(const settings::ProfileFile& settings, const std::string& key) {
  try {
    return colour::ColourFromText(settings.ReadString(SettingsSection(), key, kDefaultColourText));
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

// The unit colour is read first, and without it every colour keeps the design's. With it, the unit
// name and the lone score both take it, and the score colour is read only then.
ScoreColours ReadScoreColours(const settings::ProfileFile& settings) {
  ScoreColours colours;
  const std::optional<colour::Colour> unit = ReadColour(settings, UnitColourKey());
  if (!unit) return colours;
  colours.unit_name = *unit;
  colours.score_alone = *unit;
  // A bad score colour leaves the score at clWindowText while the lone score already has the unit
  // colour.
  if (const std::optional<colour::Colour> score = ReadColour(settings, ScoreColourKey())) colours.score = *score;
  return colours;
}

ScoreColours ChosenColours(colour::Colour unit, colour::Colour score) {
  return ScoreColours{unit, score, score};
}

void SaveScoreColours(settings::ProfileFile& settings, colour::Colour unit, colour::Colour score) {
  settings.WriteString(SettingsSection(), UnitColourKey(), colour::ColourToText(unit));
  settings.WriteString(SettingsSection(), ScoreColourKey(), colour::ColourToText(score));
}

}  // namespace client
