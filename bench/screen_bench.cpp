// Reply to screen: in the client's own score window, the time from a reply's arrival to the end
// of the repaint that shows it, over replies that alternate unit and score, score alone and
// splash; then over replies that only change the score, as most replies in a competition do.
// The window runs on a real X server of the given size (Xvfb), so the time includes putting the
// picture on the screen.
//   bench_screen --size WIDTHxHEIGHT [--replies N]
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench_args.h"
#include "client_read.h"
#include "picture_loader.h"
#include "profile_file.h"
#include "results_row.h"
#include "client/score_window.h"
#include "wait.h"
#include "wire_format.h"
#include "xvfb.h"

namespace {

using bench::Format;
using bench::Ratio;
using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60.0;

// A round trip to the X server: once it returns, every request sent before it (the window's
// picture among them) has been carried out.
void SyncWithXServer() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Handles the window's update request itself, so that it knows when painting and flushing end.
class RepaintWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::UpdateRequest || inside_) return false;
    inside_ = true;
    watched->event(event);
    inside_ = false;
    SyncWithXServer();
    painted_at = Clock::now();
    painted = true;
    return true;
  }
  bool painted = false;
  Clock::time_point painted_at;

 private:
  bool inside_ = false;
};

// The floor under any full-screen change on this machine and display: a bare window that shows
// one of the three backgrounds, already scaled to the screen, and does nothing else.
class BareScreen : public QWidget {
 public:
  explicit BareScreen(QSize screen) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(QRect(QPoint(0, 0), screen));
    for (const char* picture :
         {pictures::kUnitScorePicture, pictures::kScorePicture, pictures::kSplashPicture})
      pictures_.push_back(
          QPixmap::fromImage(pictures::LoadJpeg(picture, screen)
                                 .scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  }
  void Show(int picture) {
    shown_ = picture;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawPixmap(0, 0, pictures_[static_cast<std::size_t>(shown_)]);
  }

 private:
  std::vector<QPixmap> pictures_;
  int shown_ = 0;
};

// Runs `change` as a reply's arrival would and waits for the repaint; milliseconds, or nothing
// when no repaint came.
template <typename Change>
std::optional<double> ChangeToScreen(RepaintWatch& watch, Change change) {
  watch.painted = false;
  const auto start = Clock::now();
  change();
  QElapsedTimer waited;
  waited.start();
  while (!watch.painted && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!watch.painted) return std::nullopt;
  return std::chrono::duration<double, std::milli>(watch.painted_at - start).count();
}

std::optional<double> ReplyToScreen(client::ScoreWindow& window, RepaintWatch& watch, const std::string& reply) {
  return ChangeToScreen(watch, [&] { client::ClientRead(reply, nullptr, &window); });
}

// Unit and score, score alone, splash, in turn; names and scores change, as in a competition.
std::vector<std::string> Replies(int count) {
  const std::string poll = wire::BuildPoll("1");
  std::vector<std::string> replies;
  for (int i = 0; i < count; ++i) {
    const std::string score = std::to_string(80 + i % 20);
    switch (i % 3) {
      case 0:
        replies.push_back(wire::BuildResultReply(poll, "Team " + std::to_string(i % 7 + 1) + "," + score));
        break;
      case 1:
        replies.push_back(wire::BuildResultReply(poll, "-1," + score));
        break;
      default:
        replies.push_back(wire::BuildSplashReply(poll));
    }
  }
  return replies;
}

// The same unit with one new score after another.
std::vector<std::string> ScoreChanges(int count) {
  const std::string poll = wire::BuildPoll("1");
  std::vector<std::string> replies;
  for (int i = 0; i < count; ++i)
    replies.push_back(wire::BuildResultReply(poll, "Team 1," + std::to_string(80 + i % 20) + ".50"));
  return replies;
}

}  // namespace

int main(int argc, char** argv) {
  bench::IgnoreClosedOutput();
  auto args = bench::ParseArgs(argc, argv);
  const std::string size = args.count("size") ? args["size"] : "1920x1080";
  const int count = args.count("replies") ? std::stoi(args["replies"]) : 200;
  const auto x = size.find('x');
  const int width = std::stoi(size.substr(0, x));
  const int height = std::stoi(size.substr(x + 1));
  const std::string figure =
      "Reply to screen, median at " + size + " (" + std::to_string(count) + " replies)";

  testsupport::TempDir dir;
  testsupport::Xvfb display(width, height);
  setenv("DISPLAY", display.display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  QApplication app(argc, argv);

  // No picture files beside the "program" and no settings file: built-in pictures, black labels.
  const settings::ProfileFile settings(dir / "scoreboard-client.ini");
  client::ScoreWindow window(QString::fromStdString(dir / "scoreboard-client"), &settings);
  RepaintWatch watch;
  window.installEventFilter(&watch);

  // The first reply shows the window; one of each kind then makes every background's one-time
  // scaling happen before the measured replies.
  const std::vector<std::string> warm_up = Replies(3);
  client::ClientRead(warm_up[2], nullptr, &window);
  const bool exposed = testsupport::WaitUntil(
      [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
      },
      std::chrono::seconds(20));
  bool ok = exposed;
  for (const std::string& reply : warm_up) ok = ok && ReplyToScreen(window, watch, reply).has_value();
  if (!ok) {
    bench::EmitMissing(figure, "< 16.7 ms (one frame)", "the score window did not repaint");
    return 0;
  }

  // The client's window and the bare one take turns in blocks, each alone on the screen (an
  // obscured window costs the X server nothing), so that both see the same moments of the machine.
  BareScreen bare(QSize(width, height));
  RepaintWatch bare_watch;
  bare.installEventFilter(&bare_watch);
  const auto bring_up = [&](QWidget& up, QWidget& down, const std::function<bool()>& first_change) {
    down.hide();
    up.show();
    up.raise();
    return testsupport::WaitUntil(
               [&] {
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                 return up.windowHandle() != nullptr && up.windowHandle()->isExposed();
               },
               std::chrono::seconds(20)) &&
           first_change();
  };
  // Takes turns between the bare window and the client's in blocks: the floor first, then
  // `replies`, the client's window opened by `opening` (a reply unlike the block's first, so that
  // it changes the screen whatever was shown last).
  struct Series {
    std::vector<double> times, floor_times;
    int missed = 0;
  };
  const auto measure = [&](const std::vector<std::string>& replies,
                           const std::function<std::string(int block)>& opening) {
    Series series;
    constexpr int kBlock = 20;
    const int total = static_cast<int>(replies.size());
    for (int first = 0; ok && first < total; first += kBlock) {
      const int last = std::min(total, first + kBlock);
      ok = bring_up(bare, window,
                    [&] { return ChangeToScreen(bare_watch, [&] { bare.Show(2); }).has_value(); });
      for (int i = first; ok && i < last; ++i)
        if (const auto ms = ChangeToScreen(bare_watch, [&] { bare.Show(i % 3); }))
          series.floor_times.push_back(*ms);
      ok = ok && bring_up(window, bare,
                          [&] { return ReplyToScreen(window, watch, opening(first / kBlock)).has_value(); });
      for (int i = first; ok && i < last; ++i) {
        if (const auto ms = ReplyToScreen(window, watch, replies[static_cast<std::size_t>(i)]))
          series.times.push_back(*ms);
        else
          ++series.missed;
      }
    }
    return series;
  };
  const std::string poll = wire::BuildPoll("1");

  const Series mixed = measure(Replies(count), [&](int block) {
    return wire::BuildResultReply(poll, "Block " + std::to_string(block) + ",0");
  });
  const double median = bench::Median(mixed.times);
  const double floor = bench::Median(mixed.floor_times);
  std::fprintf(
      stderr, "bench_screen %s: median %.2f ms, p90 %.2f ms, max %.2f ms, %d without repaint; bare %.2f ms\n",
      size.c_str(), median, bench::Percentile(mixed.times, 90), bench::Percentile(mixed.times, 100),
      mixed.missed, floor);
  bench::EmitRow({figure, Format(median, 2, "ms"), Format(floor, 2, "ms") + " (bare full-screen repaint)",
                  Ratio(median, floor), "< 16.7 ms (one frame)",
                  ok && mixed.missed == 0 && median < kFrameMs});

  // A score change repaints only the glyphs that changed: well under a full-screen change where the
  // screen is large. On smaller screens the fixed costs of a repaint (the event loop, the round
  // trip to the X server) weigh as much as the pixels, so the figure is only reported there.
  const Series scores =
      measure(ScoreChanges(count), [&](int) { return wire::BuildResultReply(poll, "Team 1,0"); });
  const double score_median = bench::Median(scores.times);
  const double score_floor = bench::Median(scores.floor_times);
  std::fprintf(
      stderr,
      "bench_screen %s score changes: median %.2f ms, p90 %.2f ms, %d without repaint; bare %.2f ms\n",
      size.c_str(), score_median, bench::Percentile(scores.times, 90), scores.missed, score_floor);
  const bool barred = width >= 3840;
  bench::EmitRow({"Score change to screen, median at " + size + " (" + std::to_string(count) + " replies)",
                  Format(score_median, 2, "ms"), Format(score_floor, 2, "ms") + " (bare full-screen repaint)",
                  Ratio(score_median, score_floor), barred ? "< 0.5x bare full-screen repaint" : "report",
                  barred ? std::optional<bool>(ok && scores.missed == 0 && score_median < 0.5 * score_floor)
                         : std::nullopt});
  return 0;
}
