// What a person does at a screen, done to a test's X display.
#pragma once

#include <QImage>
#include <string>

namespace testsupport {

// Presses a key combination in xdotool's notation ("ctrl+shift+alt+s") on `display`.
bool PressKeys(const std::string& display, const std::string& keys);

// Clicks the left button at root-window coordinates on `display`.
bool ClickAt(const std::string& display, int x, int y);

// Drags with the left button held from one point to another (root-window coordinates), in a few
// moves, as a hand would.
bool DragWithLeftButton(const std::string& display, int from_x, int from_y, int to_x, int to_y);

// Double-clicks `button` (1 left, 2 middle, 3 right) at root-window coordinates on `display`.
bool DoubleClickAt(const std::string& display, int x, int y, unsigned button);

// The whole root window of `display`.
QImage Screenshot(const std::string& display);

// True when a top-level window whose title contains `title_part` (UTF-8) is shown on `display`.
bool WindowMapped(const std::string& display, const std::string& title_part);

// The outer rectangle, in root coordinates, of the first shown top-level window whose title
// contains `title_part`; empty when there is none.
QRect WindowGeometry(const std::string& display, const std::string& title_part);

// How many shown top-level windows have a title that contains `title_part`: a box that takes its
// window's title is told apart from the window that way.
int WindowCount(const std::string& display, const std::string& title_part);

// The mean colour of a rectangle of `image`, for telling backgrounds apart.
QColor MeanColour(const QImage& image, const QRect& area);

// How many pixels of `area` lie within 40 of `colour` in every channel, for finding a drawing of a
// known colour on a screenshot.
int CountNear(const QImage& image, const QRect& area, QColor colour);

// Which of the three screen backgrounds a screenshot shows, by the colour of its top left corner,
// which neither the labels nor the centred logo cover: red splash, blue unit and score, green
// score alone.
enum class Hue { Red, Green, Blue };
Hue CornerHue(const QImage& shot);

}  // namespace testsupport
