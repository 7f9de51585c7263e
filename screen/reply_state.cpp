#include "reply_state.h"

#include <string>
#include <vector>

#include "blank_trim.h"
#include "result_fields.h"
#include "wire_format.h"

namespace screen {
namespace {

void ShowBackground(ScoreView& view, Background image) {
  if (!view.BackgroundVisible(image)) view.SetBackgroundVisible(image, true);
}

void HideBackground(ScoreView& view, Background image) {
  if (view.BackgroundVisible(image)) view.SetBackgroundVisible(image, false);
}

// Each assignment is made only when it changes something, so an unchanged label is not redrawn.
void SetWidth(ScoreView& view, ScoreLabel label, int width) {
  if (view.Box(label).width != width) view.SetLabelWidth(label, width);
}
void SetTop(ScoreView& view, ScoreLabel label, int top) {
  if (view.Box(label).top != top) view.SetLabelTop(label, top);
}
void SetHeight(ScoreView& view, ScoreLabel label, int height) {
  if (view.Box(label).height != height) view.SetLabelHeight(label, height);
}
// The font's cell height follows the label's height as it now stands.
void FitFontToHeight(ScoreView& view, ScoreLabel label) {
  const LabelBox box = view.Box(label);
  if (box.font_height != box.height) view.SetLabelFontHeight(label, box.height);
}

void LayOutUnitAndScore(ScoreView& view) {
  const UnitAndScoreBoxes boxes = UnitAndScoreGeometry(view.ScreenWidth(), view.ScreenHeight());
  SetWidth(view, ScoreLabel::kUnitName, boxes.unit.width);
  SetWidth(view, ScoreLabel::kScore, boxes.score.width);
  SetTop(view, ScoreLabel::kUnitName, boxes.unit.top);
  SetTop(view, ScoreLabel::kScore, boxes.score.top);
  SetHeight(view, ScoreLabel::kUnitName, boxes.unit.height);
  SetHeight(view, ScoreLabel::kScore, boxes.score.height);
  FitFontToHeight(view, ScoreLabel::kScore);
  FitFontToHeight(view, ScoreLabel::kUnitName);
}

void LayOutScoreAlone(ScoreView& view) {
  const LabelBox box = ScoreAloneGeometry(view.ScreenWidth(), view.ScreenHeight());
  SetWidth(view, ScoreLabel::kScoreAlone, box.width);
  SetTop(view, ScoreLabel::kScoreAlone, box.top);
  SetHeight(view, ScoreLabel::kScoreAlone, box.height);
  FitFontToHeight(view, ScoreLabel::kScoreAlone);
}

void ShowSplash(ScoreView& view) {
  view.SetCaption(ScoreLabel::kUnitName, {});
  view.SetCaption(ScoreLabel::kScore, {});
  view.SetCaption(ScoreLabel::kScoreAlone, {});
  view.SetBackgroundVisible(Background::kSplash, true);
}

void ShowResult(ScoreView& view, std::string_view result_text) {
  const std::vector<std::string> fields = SplitResultFields(result_text);
  if (fields.size() < 2) {
    view.SetBackgroundVisible(Background::kSplash, true);
    return;
  }
  if (strings::TrimBlanks(fields[0]) == "-1") {
    view.SetCaption(ScoreLabel::kScoreAlone, fields[1]);
    view.SetCaption(ScoreLabel::kUnitName, {});
    view.SetCaption(ScoreLabel::kScore, {});
    HideBackground(view, Background::kSplash);
    HideBackground(view, Background::kUnitAndScore);
    ShowBackground(view, Background::kScoreAlone);
    LayOutScoreAlone(view);
  } else {
    view.SetCaption(ScoreLabel::kUnitName, fields[0]);
    view.SetCaption(ScoreLabel::kScore, fields[1]);
    view.SetCaption(ScoreLabel::kScoreAlone, {});
    HideBackground(view, Background::kSplash);
    HideBackground(view, Background::kScoreAlone);
    ShowBackground(view, Background::kUnitAndScore);
    LayOutUnitAndScore(view);
  }
}

}  // namespace

void HandleReply(ScoreView& view, std::string_view message) {
  const wire::ClientMessage reply = wire::ReadClientMessage(message);
  if (reply.kind != wire::ClientMessageKind::Reply) return;
  if (reply.code == wire::ReplyCode::Result)
    ShowResult(view, reply.result_text);
  else
    ShowSplash(view);
  if (!view.WindowVisible()) view.ShowWindow();
}

}  // namespace screen
