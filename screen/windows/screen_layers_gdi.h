// A score screen's stack painted with GDI: the three full-screen backgrounds, the labels between
// them and the logo over everything, each picture kept with its copy at the size last painted.
// The client's score window paints its back buffer with it; screen_draw_gdi.h a whole screen.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dib_picture.h"
#include "gdi_pictures_win32.h"
#include "picture_file_reading.h"
#include "score_view.h"

namespace win {

// A label as it is painted: its place, its text, the font height it is painted at (the fitted
// one) and its colour.
struct PaintedLabel {
  RECT rect{};
  std::wstring_view text;
  int font_height = 0;
  COLORREF colour = 0;
};

// What is painted: indexed by screen::Background and screen::ScoreLabel.
struct PaintedScreen {
  int width = 0;
  int height = 0;
  std::array<bool, 3> backgrounds_visible{true, true, true};
  std::array<PaintedLabel, 3> labels;
  RECT logo{};
};

class ScreenLayers {
 public:
  ScreenLayers();
  ~ScreenLayers();
  ScreenLayers(const ScreenLayers&) = delete;
  ScreenLayers& operator=(const ScreenLayers&) = delete;

  void SetBackground(screen::Background which, pictures::BgraImage picture);
  void SetLogo(pictures::BgraImage picture);
  const pictures::BgraImage& Logo() const { return logo_.picture; }
  // Whether the score pictures and the logo are the built-in ones, whose panel and marks the
  // labels' text keeps clear of.
  bool BuiltInScorePictures() const { return built_in_score_pictures_; }
  bool BuiltInLogo() const { return built_in_logo_; }
  void SetBuiltIn(bool score_pictures, bool logo) {
    built_in_score_pictures_ = score_pictures;
    built_in_logo_ = logo;
  }

  // Paints `area` of `screen` into `canvas` (a memory DC holding the screen's picture), from the
  // top-most background that shows up; `area` is where the painting is clipped to.
  void Paint(HDC canvas, const RECT& area, const PaintedScreen& screen);

 private:
  struct Picture {
    pictures::BgraImage picture;
    DibPicture sized;  // the picture at the size last painted, made when first needed
  };
  // The picture at width x height, made again only when the size changed; empty when it cannot be.
  const DibPicture& Sized(Picture& picture, int width, int height);

  std::array<Picture, 3> backgrounds_;
  Picture logo_;
  HDC source_;  // pictures are copied from it
  bool built_in_score_pictures_ = false;
  bool built_in_logo_ = false;
};

// The built-in pictures, the JPEGs decoded no larger than a screen width x height needs.
void LoadBuiltInPictures(ScreenLayers& layers, int screen_width, int screen_height);

// The picture files in `folder` (ending in a backslash) put in place of the built-in pictures: the
// score picture (both score backgrounds), the splash picture and the logo (a PNG, or else a GIF)
// (names: picture_files.h). Each file stands alone: one that cannot be used leaves its picture as
// it was, is named in the report, and the others are read all the same.
screen::PictureReport ReadPictureFiles(ScreenLayers& layers, const std::wstring& folder, int screen_width,
                                       int screen_height);

}  // namespace win
