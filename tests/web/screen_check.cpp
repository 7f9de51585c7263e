// Judges a browser's screenshots of a seat's page against the screens' own drawing of the same
// answer: where the texts lie and what colours the background and the texts have.
//
//   web_screen_check compare W H UNIT SCORE WITH_TEXT.png WITHOUT_TEXT.png
//   web_screen_check transparent SHOT.png
//
// UNIT and SCORE are UTF-8; an empty UNIT means the score alone. Exit status 0 when it matches.
#include <QGuiApplication>
#include <QImage>
#include <QStringEncoder>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "reply_state.h"
#include "screen_renderer.h"
#include "screen_state.h"

namespace {

// An empty box keeps its start values, left and top far above any coordinate and right and bottom
// at -1, so the first ink pixel sets all four through min and max.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

// Where `with` differs from `without` between the rows `top` and `bottom`: the text's ink.
Box InkBox(const QImage& with, const QImage& without, int top, int bottom, QColor* ink = nullptr) {
  Box box;
  long r = 0, g = 0, b = 0, count = 0;
  // Rows are clamped to the image, so a label box running past an edge is cut short; `without`
  // must be at least as large as `with`.
  for (int y = std::max(0, top); y < std::min(bottom, with.height()); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      const QColor a = with.pixelColor(x, y);
      const QColor c = without.pixelColor(x, y);
      // A pixel counts as ink when its red, green and blue differences add up to 120 or more, out
      // of at most 765; fainter changes are skipped.
      if (std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue()) < 120) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
      r += a.red(), g += a.green(), b += a.blue(), ++count;
    }
  }
  // The ink is the mean colour of the counted pixels as they are in `with`; when none are counted,
  // *ink keeps its former value.
  if (ink && count > 0) *ink = QColor(int(r / count), int(g / count), int(b / count));
  return box;
}

QColor Mean(const QImage& image) {
  long r = 0, g = 0, b = 0, count = 0;
  // Samples every fourth pixel of every fourth row: a 1024x768 image gives 256 times 192, or 49152
  // samples.
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4) {
      const QColor c = image.pixelColor(x, y);
      r += c.red(), g += c.green(), b += c.blue(), ++count;
    }
  return QColor(int(r / count), int(g / count), int(b / count));
}

int Distance(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Puts the text, byte for byte, after a fixed prefix; both states below get their replies from
// here.
std::string Reply(const std::string& gbk_text) {
  std::string reply;
  for (int i = 0; i < 8; ++i) reply += "\x0F\x0A";
  return reply + "1" + "\x0F" + gbk_text;
}

int Compare(int width, int height, const std::string& unit, const std::string& score, const QImage& shot_with,
            const QImage& shot_without) {
  // UNIT and SCORE arrive as UTF-8 and go into the reply as GBK bytes.
  QStringEncoder to_gbk("GBK");
  const QByteArray unit_gbk = to_gbk.encode(QString::fromStdString(unit));
  const QByteArray score_gbk = to_gbk.encode(QString::fromStdString(score));
  const bool alone = unit.empty();
  screen::ScreenState texts(width, height);
  // With no unit, the unit field holds -1, as in the blank reply below, so both states come from
  // replies of the same form.
  screen::HandleReply(texts, Reply((alone ? std::string("-1") : unit_gbk.toStdString()) + "," + score_gbk.toStdString()));
  screen::ScreenState blank(width, height);
  // The blank state gets its own texts, and SetCaption then empties all three labels, so it is
  // drawn with the same layout and no text.
  screen::HandleReply(blank, Reply(alone ? "-1,\x01" : "\x01,\x01"));
  for (auto label : {screen::ScoreLabel::kUnitName, screen::ScoreLabel::kScore, screen::ScoreLabel::kScoreAlone})
    blank.SetCaption(label, "");
  screen::ScreenPictures pictures = screen::BuiltInPictures(QSize(width, height));
  // The logo covers part of the texts in both; drawn clear, only the texts differ, laid out
  // around it all the same.
  pictures.logo.fill(Qt::transparent);
  const QImage own_with = screen::DrawScreen(texts, pictures, {});
  const QImage own_without = screen::DrawScreen(blank, pictures, {});
  const QImage with = shot_with.convertToFormat(QImage::Format_RGB32);
  const QImage without = shot_without.convertToFormat(QImage::Format_RGB32);
  // A screenshot that failed to load is a null image of size 0x0, and the comparison ends here
  // with status 1.
  if (with.size() != QSize(width, height) || without.size() != with.size()) {
    std::printf("screenshots are %dx%d, not %dx%d\n", with.width(), with.height(), width, height);
    return 1;
  }
  int failures = 0;
  // Positions may differ by 2 percent of the size: 20 by 15 pixels at 1024x768.
  const int dx = width * 2 / 100, dy = height * 2 / 100;
  auto check = [&](const char* name, screen::ScoreLabel label) {
    const screen::LabelState& state = texts.Label(label);
    QColor own_ink, page_ink;
    // Both boxes are searched in the same rows, those of the label's box in the screens' own
    // state, across the full width.
    const Box own = InkBox(own_with, own_without, state.box.top, state.box.top + state.box.height, &own_ink);
    const Box page = InkBox(with, without, state.box.top, state.box.top + state.box.height, &page_ink);
    const bool near = !own.empty() && !page.empty() && std::abs(own.left - page.left) <= dx &&
                      std::abs(own.right - page.right) <= dx && std::abs(own.top - page.top) <= dy &&
                      std::abs(own.bottom - page.bottom) <= dy;
    const bool same_ink = Distance(own_ink, page_ink) <= 60;
    std::printf("%s: screen %d,%d-%d,%d ink %s; page %d,%d-%d,%d ink %s: %s\n", name, own.left, own.top, own.right,
                own.bottom, qPrintable(own_ink.name()), page.left, page.top, page.right, page.bottom,
                qPrintable(page_ink.name()), near && same_ink ? "same" : "DIFFERENT");
    // Failures are counted rather than returned at once, so every label and the background are
    // printed before the exit status.
    failures += !(near && same_ink);
  };
  if (alone) {
    check("score alone", screen::ScoreLabel::kScoreAlone);
  } else {
    check("unit", screen::ScoreLabel::kUnitName);
    check("score", screen::ScoreLabel::kScore);
  }
  // The background is judged on the images without text, with half the tolerance allowed for the
  // ink.
  const QColor own_background = Mean(own_without), page_background = Mean(without);
  const bool same_background = Distance(own_background, page_background) <= 30;
  std::printf("background: screen %s, page %s: %s\n", qPrintable(own_background.name()),
              qPrintable(page_background.name()), same_background ? "same" : "DIFFERENT");
  failures += !same_background;
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // This is set before QGuiApplication is built, so Qt renders without any display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "compare" && argc == 8) {
    // atoi gives 0 for a non-number, which then fails the size check in Compare.
    return Compare(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argv[5], QImage(argv[6]), QImage(argv[7]));
  }
  if (mode == "transparent" && argc == 3) {
    // Converted to ARGB32 so that alpha is kept and read the same way whatever the PNG's format.
    const QImage shot = QImage(argv[2]).convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) opaque += qAlpha(shot.pixel(x, y)) > 0;
    // A null image counts as fully opaque and fails. At 1024x768, passing means fewer than 275252
    // of the 786432 pixels have any alpha.
    const double share = shot.isNull() ? 1 : double(opaque) / (shot.width() * shot.height());
    std::printf("%.1f %% of the pixels are not transparent\n", share * 100);
    // Only the texts may cover anything.
    return !shot.isNull() && qAlpha(shot.pixel(0, 0)) == 0 && share < 0.35 ? 0 : 1;
  }
  // Any other mode or argument count ends here with 2, which keeps usage errors apart from the 0
  // and 1 of the checks.
  std::fprintf(stderr, "usage: web_screen_check compare W H UNIT SCORE WITH.png WITHOUT.png | transparent SHOT.png\n");
  return 2;
}
