// The picture files beside a program that replace a score screen's built-in pictures, in the order
// they are read: the score picture (both score backgrounds), the splash picture, and the logo (a
// PNG, or else a GIF). Names in UTF-8; each toolkit reads them into its own pictures.
#pragma once

namespace screen {

inline constexpr char kScorePictureFile[] = "分值.jpg";
inline constexpr char kSplashPictureFile[] = "竞赛.jpg";
inline constexpr char kLogoPngFile[] = "标志.png";
inline constexpr char kLogoGifFile[] = "标志.gif";

}  // namespace screen
