// The score window's pictures as QImages: the built-in ones (resources under :/pictures/) and the
// picture files beside the program. JPEGs go through libjpeg (jpeg_decoder.h); the logo is the
// first frame of a GIF.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "picture_check.h"

namespace pictures {

// The built-in pictures (formats and colours: README.md beside this file).
inline constexpr char kUnitScorePicture[] = ":/pictures/unit_score.jpg";  // unit and score
inline constexpr char kScorePicture[] = ":/pictures/score.jpg";           // score alone
inline constexpr char kSplashPicture[] = ":/pictures/splash.jpg";         // splash
inline constexpr char kLogoPicture[] = ":/pictures/logo.gif";             // logo

// Makes the built-in pictures reachable under :/pictures/. The loaders below do this themselves;
// call it only to open the resources some other way.
void RegisterBuiltInPictures();

// A JPEG file or resource as an opaque QImage (Format_RGB32). With a minimum size, libjpeg decodes
// at the smallest scale (1/8 .. 1) not below it. A file cut short or beyond kMaxPicturePixels is
// refused (picture_check.h). Throws PictureError, its detail naming the file.
QImage LoadJpeg(const QString& path, QSize min_size = QSize());

// The first frame of a GIF file or resource, its transparent colour turned into alpha 0
// (Format_ARGB32_Premultiplied). Further frames are never read. Throws PictureError.
QImage LoadGifFirstFrame(const QString& path);

// A logo picture file: a PNG or the first frame of a GIF, told apart by their content, with their
// transparency (Format_ARGB32_Premultiplied). Anything else, pictures cut short and pictures
// beyond kMaxPicturePixels are refused. Throws PictureError.
QImage LoadLogo(const QString& path);

}  // namespace pictures
