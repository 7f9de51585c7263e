// A score window that draws nothing: it keeps what the reply handling sets, so that the connection
// window builds and runs before the real score window is in the tree.
#include <windows.h>

#include "score_screen/score_window.h"
#include "screen_state.h"
#include "settings_keys.h"

namespace win {

// The state is sized to the primary screen; both colours start black and the window starts hidden.
struct ScoreWindow::Impl {
  screen::ScreenState state{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  colour::Colour unit = colour::clBlack;
  colour::Colour score = colour::clBlack;
  bool visible = false;
};

namespace {

// The result is black when there are no settings, and also when the stored or default text does
// not parse as a colour.
colour::Colour ReadColour(const settings::ProfileFile* settings, const std::string& key) {
  if (settings == nullptr) return colour::clBlack;
  const auto read = colour::ColourFromText(
      settings->ReadString(client::SettingsSection(), key, client::kDefaultColourText));
  return read.value_or(colour::clBlack);
}

}  // namespace

// The instance and the string are ignored; the colours are read once, here, and only SetColours
// changes them afterwards.
ScoreWindow::ScoreWindow(HINSTANCE, const std::string&, const settings::ProfileFile* settings)
    : impl_(std::make_unique<Impl>()) {
  impl_->unit = ReadColour(settings, client::UnitColourKey());
  impl_->score = ReadColour(settings, client::ScoreColourKey());
}

ScoreWindow::~ScoreWindow() = default;

// No window is ever created, so every caller gets nullptr.
HWND ScoreWindow::Handle() const {
  return nullptr;
}
colour::Colour ScoreWindow::UnitColour() const {
  return impl_->unit;
}
colour::Colour ScoreWindow::ScoreColour() const {
  return impl_->score;
}
void ScoreWindow::SetColours(colour::Colour unit, colour::Colour score) {
  impl_->unit = unit;
  impl_->score = score;
}
// Only these three labels are cleared, each by setting an empty caption in the state.
void ScoreWindow::ClearCaptions() {
  for (auto label :
       {screen::ScoreLabel::kUnitName, screen::ScoreLabel::kScore, screen::ScoreLabel::kScoreAlone})
    impl_->state.SetCaption(label, "");
}
// Visibility is only a flag; nothing is shown or hidden.
void ScoreWindow::Hide() {
  impl_->visible = false;
}
// Captions, backgrounds and label geometry are all kept by ScreenState; these methods only forward
// to it.
void ScoreWindow::SetCaption(screen::ScoreLabel label, std::string_view text) {
  impl_->state.SetCaption(label, text);
}
bool ScoreWindow::BackgroundVisible(screen::Background image) const {
  return impl_->state.BackgroundVisible(image);
}
void ScoreWindow::SetBackgroundVisible(screen::Background image, bool visible) {
  impl_->state.SetBackgroundVisible(image, visible);
}
screen::LabelBox ScoreWindow::Box(screen::ScoreLabel label) const {
  return impl_->state.Box(label);
}
void ScoreWindow::SetLabelWidth(screen::ScoreLabel label, int width) {
  impl_->state.SetLabelWidth(label, width);
}
void ScoreWindow::SetLabelTop(screen::ScoreLabel label, int top) {
  impl_->state.SetLabelTop(label, top);
}
void ScoreWindow::SetLabelHeight(screen::ScoreLabel label, int height) {
  impl_->state.SetLabelHeight(label, height);
}
void ScoreWindow::SetLabelFontHeight(screen::ScoreLabel label, int font_height) {
  impl_->state.SetLabelFontHeight(label, font_height);
}
bool ScoreWindow::WindowVisible() const {
  return impl_->visible;
}
// This only sets the flag that WindowVisible reports.
void ScoreWindow::ShowWindow() {
  impl_->visible = true;
}
// The dimensions come from the system metrics given to the state at construction.
int ScoreWindow::ScreenWidth() const {
  return impl_->state.ScreenWidth();
}
int ScoreWindow::ScreenHeight() const {
  return impl_->state.ScreenHeight();
}

}  // namespace win
