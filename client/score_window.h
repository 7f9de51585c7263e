// The score window: borderless, above every other window, covering the primary screen. Over one
// of three full-window pictures it shows a unit name with its score, a score alone, or only the
// splash; a logo lies above everything and can be dragged with the left button.
#pragma once

#include <QWidget>

#include "colour_text.h"
#include "profile_file.h"
#include "score_view.h"
#include "score_widgets.h"

class TForm2 : public QWidget, public client::ScoreView {
 public:
  // Reads the label colours through the connection window's open `settings` file and looks for
  // picture files in the folder of `program_path`.
  TForm2(const QString& program_path, const platform::ProfileFile* settings);

  // Painted in this order, each over the ones before.
  TRzBackground* Image1;
  TLabel* Label1;
  TLabel* Label2;
  TRzBackground* Image3;
  TLabel* Label3;
  TRzBackground* Image2;
  TImage* Image4;

  void Image4MouseDown(Qt::MouseButtons buttons, int x, int y);
  void Image4MouseMove(Qt::MouseButtons buttons, int x, int y);

  void ClearCaptions();
  TLabel* LabelOf(client::ScoreLabel label) const;

  // client::ScoreView
  void SetCaption(client::ScoreLabel label, std::string_view text) override;
  bool BackgroundVisible(client::Background image) const override;
  void SetBackgroundVisible(client::Background image, bool visible) override;
  client::LabelBox Box(client::ScoreLabel label) const override;
  void SetLabelWidth(client::ScoreLabel label, int width) override;
  void SetLabelTop(client::ScoreLabel label, int top) override;
  void SetLabelHeight(client::ScoreLabel label, int height) override;
  void SetLabelFontHeight(client::ScoreLabel label, int font_height) override;
  bool WindowVisible() const override { return isVisible(); }
  void ShowWindow() override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate(const QString& program_path, const platform::ProfileFile* settings);
  void ReadColours(const platform::ProfileFile& settings);
  TRzBackground* BackgroundOf(client::Background image) const;
  void SetScreenBounds();

  int DragX = 0;
  int DragY = 0;
};
