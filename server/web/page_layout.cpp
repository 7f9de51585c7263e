/*
 * Builds the JSON that tells a page where to draw a screen of a given pixel size. LayoutJson asks
 * the screen geometry for the unit-and-score boxes, the score-alone box, the centred logo and the
 * built-in pictures' clearance. The helpers then write each piece as a JSON member by string
 * concatenation, in a fixed key order that the tests compare as exact text.
 */
#include "server/web/page_layout.h"

#include "built_in_marks.h"
#include "label_geometry.h"
#include "logo_geometry.h"
#include "screen_state.h"

namespace web {
namespace {

// Pair("whole", 8, 1022) gives "whole":[8,1022], with no surrounding braces, so callers must add
// the separating commas.
std::string Pair(const char* name, int a, int b) {
  return std::string("\"") + name + "\":[" + std::to_string(a) + "," + std::to_string(b) + "]";
}

// Each label's JSON gives its box and two stretches of columns, the whole one and the shrunk one,
// worked out from where the label starts, how wide its box is and how wide the screen is.
std::string LabelJson(const char* name, screen::ScoreLabel label, const screen::LabelBox& box, int screen_width) {
  // The left edge comes from the design label, not from the box; at 1024 x 768 the score's left is
  // -16 while its box is 1024 wide.
  const int left = screen::DesignLabel(label).left;
  const screen::LabelSpan span{left, box.width, screen_width};
  const screen::TextStretch whole = screen::WholeTextStretch(span);
  const screen::TextStretch shrunk = screen::ShrunkTextStretch(span);
  return std::string("\"") + name + "\":{\"left\":" + std::to_string(left) + ",\"top\":" + std::to_string(box.top) +
         ",\"width\":" + std::to_string(box.width) + ",\"height\":" + std::to_string(box.height) +
         ",\"cell\":" + std::to_string(box.font_height) + "," + Pair("whole", whole.low, whole.high) + "," +
         Pair("shrunk", shrunk.low, shrunk.high) + "}";
}

std::string RectsJson(const char* name, const std::vector<screen::Rect>& rects) {
  std::string json = std::string("\"") + name + "\":[";
  for (const screen::Rect& rect : rects) {
    // The string ends in '[' only before the first rectangle is added, so every later rectangle
    // gets a leading comma, and an empty list stays as "name":[].
    if (json.back() != '[') json += ",";
    json += "[" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.width) +
            "," + std::to_string(rect.height) + "]";
  }
  return json + "]";
}

std::string ClearJson(const screen::Clearance& clear) {
  return "\"clear\":{" + RectsJson("panel", clear.panel) + "," + RectsJson("covers", clear.covers) + "}";
}

}  // namespace

std::string LayoutJson(int width, int height, bool built_in_score_pictures, bool built_in_logo) {
  const screen::UnitAndScoreBoxes pair = screen::UnitAndScoreGeometry(width, height);
  const screen::LabelBox alone = screen::ScoreAloneGeometry(width, height);
  const screen::Rect logo = screen::CentredLogo(width, height);
  // The logo counts toward the clearance only when the built-in logo is shown; otherwise nullopt
  // is passed.
  const screen::Clearance clear = screen::BuiltInClearance(
      width, height, built_in_score_pictures, built_in_logo ? std::optional<screen::Rect>(logo) : std::nullopt);
  // The "logo" member is written whether or not built_in_logo is set; only the clearance depends
  // on that flag.
  return "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + "," +
         LabelJson("unit", screen::ScoreLabel::kUnitName, pair.unit, width) + "," +
         LabelJson("score", screen::ScoreLabel::kScore, pair.score, width) + "," +
         LabelJson("alone", screen::ScoreLabel::kScoreAlone, alone, width) + ",\"logo\":{\"left\":" +
         std::to_string(logo.left) + ",\"top\":" + std::to_string(logo.top) + ",\"width\":" +
         std::to_string(logo.width) + ",\"height\":" + std::to_string(logo.height) + "}," + ClearJson(clear) + "}";
}

}  // namespace web
