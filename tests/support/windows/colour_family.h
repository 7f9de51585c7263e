// Which built-in background a picture shows, told from an average colour: the blue, green and red
// families hold whatever fonts and scaling a system brings.
#pragma once

namespace testsupport {

struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
};

enum class Family { kBlue, kGreen, kRed };

inline bool IsOfFamily(const Colour& a, Family family) {
  switch (family) {
    case Family::kBlue:
      return a.blue > 1.8 * a.green && a.blue > 3 * a.red;
    case Family::kGreen:
      return a.green > 1.5 * a.blue && a.green > 2 * a.red;
    case Family::kRed:
      return a.red > 3 * a.green && a.red > 3 * a.blue;
  }
  return false;
}

}  // namespace testsupport
