#include "server/web/page_layout.h"

#include "label_geometry.h"
#include "logo_geometry.h"
#include "screen_state.h"

namespace web {
namespace {

std::string Pair(const char* name, int a, int b) {
  return std::string("\"") + name + "\":[" + std::to_string(a) + "," + std::to_string(b) + "]";
}

std::string LabelJson(const char* name, screen::ScoreLabel label, const screen::LabelBox& box, int screen_width) {
  const int left = screen::DesignLabel(label).left;
  const screen::LabelSpan span{left, box.width, screen_width};
  const screen::TextStretch whole = screen::WholeTextStretch(span);
  const screen::TextStretch shrunk = screen::ShrunkTextStretch(span);
  return std::string("\"") + name + "\":{\"left\":" + std::to_string(left) + ",\"top\":" + std::to_string(box.top) +
         ",\"width\":" + std::to_string(box.width) + ",\"height\":" + std::to_string(box.height) +
         ",\"cell\":" + std::to_string(box.font_height) + "," + Pair("whole", whole.low, whole.high) + "," +
         Pair("shrunk", shrunk.low, shrunk.high) + "}";
}

}  // namespace

std::string LayoutJson(int width, int height) {
  const screen::UnitAndScoreBoxes pair = screen::UnitAndScoreGeometry(width, height);
  const screen::LabelBox alone = screen::ScoreAloneGeometry(width, height);
  const screen::Rect logo = screen::CentredLogo(width, height);
  return "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + "," +
         LabelJson("unit", screen::ScoreLabel::kUnitName, pair.unit, width) + "," +
         LabelJson("score", screen::ScoreLabel::kScore, pair.score, width) + "," +
         LabelJson("alone", screen::ScoreLabel::kScoreAlone, alone, width) + ",\"logo\":{\"left\":" +
         std::to_string(logo.left) + ",\"top\":" + std::to_string(logo.top) + ",\"width\":" +
         std::to_string(logo.width) + ",\"height\":" + std::to_string(logo.height) + "}}";
}

}  // namespace web
