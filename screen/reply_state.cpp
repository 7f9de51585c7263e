// What a reply makes a score screen show.
#include "reply_state.h"

#include <string>
#include <vector>

#include "blank_trim.h"
#include "result_fields.h"

namespace screen {
namespace {

// Hides the splash and the other background before showing one, so of the three only shown stays
// visible.
void ShowOnly(ScreenState& state, Background shown, Background hidden) {
  state.SetBackgroundVisible(Background::kSplash, false);
  state.SetBackgroundVisible(hidden, false);
  state.SetBackgroundVisible(shown, true);
}

// The labels keep their left edges; the rest follows the screen's size, the font's cell height
// the label's height.
void ShowResult(ScreenState& state, std::string_view result_text) {
  const std::vector<std::string> fields = SplitResultFields(result_text);
  // Fewer than two fields shows the splash and returns; captions, boxes and the score backgrounds
  // stay as they were.
  if (fields.size() < 2) {
    state.SetBackgroundVisible(Background::kSplash, true);
    return;
  }
  const int width = state.ScreenWidth();
  const int height = state.ScreenHeight();
  // A first field of -1, with blanks around it ignored, means no unit, e.g. "-1,95" shows 95
  // alone; any other first field is the unit's name. Fields after the second are ignored.
  if (strings::TrimBlanks(fields[0]) == "-1") {
    state.SetCaption(ScoreLabel::kScoreAlone, fields[1]);
    state.SetCaption(ScoreLabel::kUnitName, {});
    state.SetCaption(ScoreLabel::kScore, {});
    ShowOnly(state, Background::kScoreAlone, Background::kUnitAndScore);
    state.SetBox(ScoreLabel::kScoreAlone, ScoreAloneGeometry(width, height));
  } else {
    state.SetCaption(ScoreLabel::kUnitName, fields[0]);
    state.SetCaption(ScoreLabel::kScore, fields[1]);
    state.SetCaption(ScoreLabel::kScoreAlone, {});
    ShowOnly(state, Background::kUnitAndScore, Background::kScoreAlone);
    const UnitAndScoreBoxes boxes = UnitAndScoreGeometry(width, height);
    state.SetBox(ScoreLabel::kUnitName, boxes.unit);
    state.SetBox(ScoreLabel::kScore, boxes.score);
  }
}

}  // namespace

// Any reply but a result clears the captions and shows the splash; in every case the window ends
// up visible.
void ApplyReply(ScreenState& state, wire::ReplyCode code, std::string_view result_text) {
  if (code == wire::ReplyCode::Result) {
    ShowResult(state, result_text);
  } else {
    state.ClearCaptions();
    state.SetBackgroundVisible(Background::kSplash, true);
  }
  state.SetWindowVisible(true);
}

void HandleReply(ScreenState& state, std::string_view message) {
  const wire::ClientMessage reply = wire::ReadClientMessage(message);
  // Messages of any other kind are read and then ignored.
  if (reply.kind == wire::ClientMessageKind::Reply) ApplyReply(state, reply.code, reply.result_text);
}

}  // namespace screen
