// Which picture files beside a program replace which of a screen's built-in pictures, and what a
// file that cannot be used does: each file stands alone, so a bad one leaves only its own picture
// built-in and the others are still read. The toolkits load; this decides and words the outcome.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "picture_check.h"
#include "picture_files.h"

namespace screen {

// The picture a file replaces: the score picture serves both score backgrounds.
enum class PictureSlot { kScore, kSplash, kLogo };

// What a toolkit does with the files of one folder.
class PictureFileLoader {
 public:
  virtual ~PictureFileLoader() = default;
  // The file `name` (UTF-8, picture_files.h) is in the folder.
  virtual bool Exists(std::string_view name) = 0;
  // Loads the file into `slot`, or throws pictures::PictureError and leaves the slot as it was.
  virtual void Load(PictureSlot slot, std::string_view name) = 0;
};

// A file that was not used, and why.
struct RefusedPicture {
  std::string name;  // the file's name, UTF-8
  pictures::PictureFault fault;
  std::string detail;  // technical, for the log
};

class PictureReport {
 public:
  void Refuse(std::string_view name, const pictures::PictureError& error);
  const std::vector<RefusedPicture>& Refused() const { return refused_; }
  bool LogoReplaced() const { return logo_replaced_; }
  void SetLogoReplaced() { logo_replaced_ = true; }

  // One line for the log of the day per refused file, naming it and why (UTF-8).
  std::vector<std::string> LogLines() const;
  // What the connection window's status line adds while the program runs: empty when every file
  // was used (UTF-8).
  std::string Notice() const;

 private:
  std::vector<RefusedPicture> refused_;
  bool logo_replaced_ = false;
};

// Reads the score picture, the splash picture and the logo (a PNG, or else a GIF) in that order.
PictureReport ReadPictureFiles(PictureFileLoader& loader);

}  // namespace screen
