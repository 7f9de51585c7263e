// A private X display for a test: Xvfb with -noreset (so its keymap survives its clients),
// on a display number it picks itself, stopped when the test lets go of it.
#pragma once

#include <memory>
#include <string>

#include "child_process.h"

namespace testsupport {

class Xvfb {
 public:
  explicit Xvfb(int width = 1024, int height = 768);
  ~Xvfb();
  const std::string& display() const { return display_; }  // ":N"
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  std::unique_ptr<ChildProcess> process_;
  std::string display_;
  int width_;
  int height_;
};

}  // namespace testsupport
