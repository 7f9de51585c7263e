// The score screen's stack painted with GDI, and the pictures it is painted from.
#include "screen_layers_gdi.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "picture_files.h"
#include "picture_files_win32.h"
#include "score_type_gdi.h"

namespace win {
namespace {

using screen::Background;
using screen::ScoreLabel;

// The stacking order: each layer is painted over the ones before it.
enum class Layer {
  kUnitAndScorePicture,
  kUnitName,
  kScore,
  kScoreAlonePicture,
  kLoneScore,
  kSplashPicture,
  kLogo
};
// Bottom to top: each background is followed by the labels drawn over it, and the logo comes last
// so it lies over every background and label.
constexpr std::array<Layer, 7> kStack{
    Layer::kUnitAndScorePicture, Layer::kUnitName,      Layer::kScore, Layer::kScoreAlonePicture,
    Layer::kLoneScore,           Layer::kSplashPicture, Layer::kLogo};

// Maps a picture layer to the background it draws; label and logo layers get nullopt, which is how
// Paint tells the three kinds of layer apart.
std::optional<Background> PictureOf(Layer layer) {
  switch (layer) {
    case Layer::kUnitAndScorePicture:
      return Background::kUnitAndScore;
    case Layer::kScoreAlonePicture:
      return Background::kScoreAlone;
    case Layer::kSplashPicture:
      return Background::kSplash;
    default:
      return std::nullopt;
  }
}

std::optional<ScoreLabel> LabelOf(Layer layer) {
  switch (layer) {
    case Layer::kUnitName:
      return ScoreLabel::kUnitName;
    case Layer::kScore:
      return ScoreLabel::kScore;
    case Layer::kLoneScore:
      return ScoreLabel::kScoreAlone;
    default:
      return std::nullopt;
  }
}

// The enum values double as indexes into the three-entry arrays of backgrounds, visibility flags
// and labels, so they have to stay 0 to 2.
std::size_t IndexOf(Background image) {
  return static_cast<std::size_t>(image);
}
std::size_t IndexOf(ScoreLabel label) {
  return static_cast<std::size_t>(label);
}

std::wstring FromUtf8(std::string_view text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// A picture that cannot be scaled (out of memory) is left out of the paint, which goes on.
pictures::BgraImage StretchedOrNothing(const pictures::BgraImage& picture, int width, int height) {
  try {
    return pictures::Stretched(picture, width, height);
  } catch (const pictures::DecodeError&) {
    return {};
  }
}

}  // namespace

// source_ is one memory DC reused for every copy: each picture is selected into it only for the
// span of its BitBlt or GdiAlphaBlend.
ScreenLayers::ScreenLayers() : source_(CreateCompatibleDC(nullptr)) {}

ScreenLayers::~ScreenLayers() {
  DeleteDC(source_);
}

void ScreenLayers::SetBackground(Background which, pictures::BgraImage picture) {
  // Replacing a picture also drops its sized copy, so the next paint scales the new one.
  backgrounds_[IndexOf(which)] = Picture{std::move(picture), DibPicture()};
}

void ScreenLayers::SetLogo(pictures::BgraImage picture) {
  logo_ = Picture{std::move(picture), DibPicture()};
}

const DibPicture& ScreenLayers::Sized(Picture& picture, int width, int height) {
  // A fresh DibPicture is 0 x 0, so the first paint at any real size builds the copy; a failed
  // stretch also stays 0 x 0 and is tried again on the next paint.
  if (picture.sized.Width() != width || picture.sized.Height() != height)
    picture.sized = DibPicture(StretchedOrNothing(picture.picture, width, height));
  return picture.sized;
}

void ScreenLayers::Paint(HDC canvas, const RECT& area, const PaintedScreen& screen) {
  // SelectClipRgn uses a copy of the region, so the handle is deleted at the end, after the clip
  // is removed.
  HRGN clip = CreateRectRgnIndirect(&area);
  SelectClipRgn(canvas, clip);

  // Backgrounds fill the screen: painting starts at the top-most one that shows.
  std::size_t first = 0;
  bool covered = false;
  // The loop keeps the last visible background in stack order, the top-most one: with the splash
  // showing, first is 5 and only the splash and logo are painted; with none showing, first stays 0
  // and every label is drawn over the face colour.
  for (std::size_t i = 0; i < kStack.size(); ++i) {
    if (const auto picture = PictureOf(kStack[i]); picture && screen.backgrounds_visible[IndexOf(*picture)]) {
      first = i;
      covered = true;
    }
  }
  if (!covered) FillRect(canvas, &area, GetSysColorBrush(COLOR_BTNFACE));
  for (std::size_t i = first; i < kStack.size(); ++i) {
    const Layer layer = kStack[i];
    if (const auto image = PictureOf(layer)) {
      if (!screen.backgrounds_visible[IndexOf(*image)]) continue;
      const DibPicture& sized = Sized(backgrounds_[IndexOf(*image)], screen.width, screen.height);
      // A visible picture that could not be scaled still hides what lies below it, with the face
      // colour in its place.
      if (sized.Empty()) {
        FillRect(canvas, &area, GetSysColorBrush(COLOR_BTNFACE));
        continue;
      }
      SelectedBitmap picture(source_, sized.Bitmap());
      // The sized copy is screen-sized, so source and canvas share coordinates and area's corner
      // is read from the same place it is written.
      BitBlt(canvas, area.left, area.top, area.right - area.left, area.bottom - area.top, source_, area.left,
             area.top, SRCCOPY);
    } else if (const auto which = LabelOf(layer)) {
      const PaintedLabel& label = screen.labels[IndexOf(*which)];
      PaintCaption(canvas, label.text, label.font_height, label.rect, label.colour);
    } else {
      const int width = screen.logo.right - screen.logo.left;
      const int height = screen.logo.bottom - screen.logo.top;
      // An all-zero logo rect, as DrawScreen leaves it when there is no logo, skips the layer.
      if (width <= 0 || height <= 0) continue;
      const DibPicture& sized = Sized(logo_, width, height);
      if (sized.Empty()) continue;
      SelectedBitmap picture(source_, sized.Bitmap());
      // AC_SRC_ALPHA with a constant alpha of 255 uses each pixel's own alpha, which GDI takes as
      // premultiplied.
      const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      GdiAlphaBlend(canvas, screen.logo.left, screen.logo.top, width, height, source_, 0, 0, width, height,
                    blend);
    }
  }

  SelectClipRgn(canvas, nullptr);
  DeleteObject(clip);
}

void LoadBuiltInPictures(ScreenLayers& layers, int screen_width, int screen_height) {
  const auto built_in = [&](pictures::BuiltInPicture picture) {
    // The JPEGs are decoded for the screen size; the logo is loaded as it is and scaled only at
    // paint time by Sized.
    return pictures::ToBgra(pictures::LoadJpeg(picture, screen_width, screen_height));
  };
  layers.SetBackground(Background::kUnitAndScore, built_in(pictures::BuiltInPicture::kUnitScore));
  layers.SetBackground(Background::kScoreAlone, built_in(pictures::BuiltInPicture::kScore));
  layers.SetBackground(Background::kSplash, built_in(pictures::BuiltInPicture::kSplash));
  layers.SetLogo(pictures::LoadLogo(pictures::BuiltInPicture::kLogo));
  // Both flags true, so the labels' text is placed clear of the built-in panel and logo marks.
  layers.SetBuiltIn(true, true);
}

namespace {

// The toolkit's half of reading picture files: wide paths, pictures decoded for one screen size.
class GdiPictureFiles final : public screen::PictureFileLoader {
 public:
  GdiPictureFiles(ScreenLayers& layers, const std::wstring& folder, int screen_width, int screen_height)
      : layers_(layers), folder_(folder), width_(screen_width), height_(screen_height) {}

  bool Exists(std::string_view name) override {
    return GetFileAttributesW(PathOf(name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  void Load(screen::PictureSlot slot, std::string_view name) override {
    const std::wstring path = PathOf(name);
    switch (slot) {
      case screen::PictureSlot::kScore: {
        pictures::BgraImage picture = pictures::ToBgra(pictures::LoadJpegFile(path, width_, height_));
        // One score picture serves both score backgrounds: the first call takes a copy and the
        // second takes the original.
        layers_.SetBackground(Background::kUnitAndScore, picture);
        layers_.SetBackground(Background::kScoreAlone, std::move(picture));
        // Only the score pictures stop counting as built-in; the logo's flag keeps its value.
        layers_.SetBuiltIn(false, layers_.BuiltInLogo());
        break;
      }
      case screen::PictureSlot::kSplash:
        layers_.SetBackground(Background::kSplash, pictures::ToBgra(pictures::LoadJpegFile(path, width_, height_)));
        break;
      case screen::PictureSlot::kLogo:
        layers_.SetLogo(pictures::LoadLogoFile(path));
        // Likewise, a new logo clears only the logo's flag.
        layers_.SetBuiltIn(layers_.BuiltInScorePictures(), false);
        break;
    }
  }

 private:
  // The folder already ends in a backslash, so the converted name is appended as it stands.
  std::wstring PathOf(std::string_view name) const { return folder_ + FromUtf8(name); }
  ScreenLayers& layers_;
  std::wstring folder_;
  int width_;
  int height_;
};

}  // namespace

screen::PictureReport ReadPictureFiles(ScreenLayers& layers, const std::wstring& folder, int screen_width,
                                       int screen_height) {
  GdiPictureFiles files(layers, folder, screen_width, screen_height);
  // screen::ReadPictureFiles drives the reading through this loader's Exists and Load.
  return screen::ReadPictureFiles(files);
}

}  // namespace win
