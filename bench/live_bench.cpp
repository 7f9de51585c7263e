// Live operation in a hall of five screens, each the real client program on an X display of its
// own, against the real server:
//  - key press to pixels: the server's hotkey pressed (XTest, on the server's display) to the new
//    view on every screen, alternating splash and results; the slowest screen of each press
//    counts, against the 900 ms a screen would wait for its next poll;
//  - server restart: the server stopped and a new one started; from the moment it listens (and
//    the results hotkey is pressed, as the scoring program does after a restart) to all five
//    screens showing results again: the screens search for their server (--connect auto) and try
//    again the moment it announces its new start.
//   bench_live --server PATH --client PATH [--presses N] [--restarts N] [--size WIDTHxHEIGHT]
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_args.h"
#include "key_presser.h"
#include "child_process.h"
#include "results_row.h"
#include "server_harness.h"
#include "wait.h"
#include "xvfb.h"

// Last: Xlib's macros (None, Status, Bool) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;
using bench::Format;
using Clock = std::chrono::steady_clock;

constexpr int kScreens = 5;
constexpr double kPollIntervalMs = 900;

enum class View { UnitAndScore, ScoreAlone, Splash, Hidden };

int Distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The top left corner, a sixty-fourth of the screen each way: no label or logo ever covers it,
// and each background has its own colour there. Read straight from the X server, small enough
// to be looked at every millisecond or two.
QRect CornerOf(int width, int height) {
  return QRect(0, 0, std::max(1, width / 64), std::max(1, height / 64));
}

// The corner colours of the built-in backgrounds, stretched to the screen as the score window
// draws them.
class ViewColours {
 public:
  ViewColours() {
    for (const char* name : {"unit_score.jpg", "score.jpg", "splash.jpg"}) {
      const QImage picture = QImage(QString::fromStdString(std::string(SCOREBOARD_PICTURES_DIR) + "/" + name))
                                 .convertToFormat(QImage::Format_RGB32);
      colours_.push_back(Mean(picture, CornerOf(picture.width(), picture.height())));
    }
  }
  bool ok() const { return colours_.size() == 3 && colours_[0].isValid(); }

  View Classify(const QColor& seen) const {
    if (seen.value() < 16) return View::Hidden;  // the black root window: no score window
    View best = View::Hidden;
    int best_distance = 90;
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      const int distance = Distance(seen, colours_[i]);
      if (distance < best_distance) {
        best_distance = distance;
        best = static_cast<View>(i);
      }
    }
    return best;
  }

  static QColor Mean(const QImage& image, const QRect& area) {
    long long r = 0, g = 0, b = 0, n = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
      for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        r += qRed(p);
        g += qGreen(p);
        b += qBlue(p);
        ++n;
      }
    if (n == 0) return {};
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
  }

 private:
  std::vector<QColor> colours_;
};

// One screen of the hall: its display, its client program, and a look at its corner.
class Screen {
 public:
  Screen(int seat, int width, int height, const std::string& client)
      : display_(width, height), corner_(CornerOf(width, height)) {
    const std::string binary = testsupport::CopyInto(client, folder_.path());
    process_ = std::make_unique<testsupport::ChildProcess>(
        std::vector<std::string>{binary, "--connect", "auto", "--seat", std::to_string(seat)},
        std::map<std::string, std::string>{{"DISPLAY", display_.display()},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"XDG_RUNTIME_DIR", folder_.path()},
                                           {"HOME", folder_.path()}},
        folder_.path(), "/dev/null");
    x_ = XOpenDisplay(display_.display().c_str());
  }
  ~Screen() {
    if (x_) XCloseDisplay(x_);
    process_->Stop(5s);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool ok() const { return x_ != nullptr; }

  View Seen(const ViewColours& colours) {
    XImage* image =
        XGetImage(x_, DefaultRootWindow(x_), corner_.x(), corner_.y(), static_cast<unsigned>(corner_.width()),
                  static_cast<unsigned>(corner_.height()), AllPlanes, ZPixmap);
    if (image == nullptr) return View::Hidden;
    long long r = 0, g = 0, b = 0;
    for (int y = 0; y < corner_.height(); ++y)
      for (int x = 0; x < corner_.width(); ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        r += static_cast<long long>((p >> 16) & 0xff);
        g += static_cast<long long>((p >> 8) & 0xff);
        b += static_cast<long long>(p & 0xff);
      }
    XDestroyImage(image);
    const long long n = static_cast<long long>(corner_.width()) * corner_.height();
    return colours.Classify(
        QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)));
  }

 private:
  testsupport::TempDir folder_;
  testsupport::Xvfb display_;
  QRect corner_;
  std::unique_ptr<testsupport::ChildProcess> process_;
  Display* x_ = nullptr;
};

class Hall {
 public:
  Hall(const std::string& server, const std::string& client, int width, int height)
      : server_binary_(server), server_display_(1024, 768), keys_(server_display_.display()) {
    for (int seat = 1; seat <= kScreens; ++seat)
      screens_.push_back(std::make_unique<Screen>(seat, width, height, client));
  }

  bool ok() const {
    return colours_.ok() && keys_.ok() &&
           std::all_of(screens_.begin(), screens_.end(), [](const auto& s) { return s->ok(); });
  }

  // A new server process; true once it listens, with the moment it was first seen listening.
  std::optional<Clock::time_point> StartServer() {
    bench::ServerOptions options;
    options.binary = server_binary_;
    options.result_file = bench::ResultFileText(kScreens);
    server_ = std::make_unique<bench::ServerUnderTest>(server_display_.display(), options);
    if (!server_->WaitListening(30s, 5ms)) return std::nullopt;
    return Clock::now();
  }

  void StopServer() {
    if (server_) server_->Stop(5s);
    server_.reset();
  }

  std::optional<Clock::time_point> Press(const std::string& keys) { return keys_.Press(keys); }

  // For each screen, the milliseconds from `since` until it shows `view`; nullopt when one has
  // not within `timeout`.
  std::optional<std::vector<double>> WaitAll(View view, Clock::time_point since,
                                             std::chrono::milliseconds timeout) {
    std::vector<double> ms(screens_.size(), -1);
    std::size_t left = screens_.size();
    const auto deadline = since + timeout;
    while (left > 0) {
      for (std::size_t i = 0; i < screens_.size(); ++i) {
        if (ms[i] >= 0 || screens_[i]->Seen(colours_) != view) continue;
        ms[i] = std::chrono::duration<double, std::milli>(Clock::now() - since).count();
        --left;
      }
      if (left == 0) break;
      if (Clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(1ms);
    }
    return ms;
  }

 private:
  std::string server_binary_;
  ViewColours colours_;
  testsupport::Xvfb server_display_;
  bench::KeyPresser keys_;
  std::vector<std::unique_ptr<Screen>> screens_;
  std::unique_ptr<bench::ServerUnderTest> server_;
};

double Slowest(const std::vector<double>& ms) {
  return *std::max_element(ms.begin(), ms.end());
}

// Presses the two hotkeys in turn; the slowest screen of each press.
std::optional<std::vector<double>> MeasurePresses(Hall& hall, int presses) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pause_ms(100, 400);
  std::vector<double> slowest;
  for (int k = 0; k < presses; ++k) {
    const bool results = k % 2 == 0;
    const auto pressed = hall.Press(results ? bench::ResultKeys() : bench::SplashKeys());
    if (!pressed) return std::nullopt;
    const auto ms = hall.WaitAll(results ? View::UnitAndScore : View::Splash, *pressed, 10s);
    if (!ms) {
      std::fprintf(stderr, "bench_live: press %d did not reach every screen\n", k);
      return std::nullopt;
    }
    slowest.push_back(Slowest(*ms));
    if (slowest.back() > 30) {
      std::fprintf(stderr, "bench_live: press %d (%s) took %.1f ms; screens:", k,
                   results ? "results" : "splash", slowest.back());
      for (const double one : *ms) std::fprintf(stderr, " %.1f", one);
      std::fprintf(stderr, "\n");
    }
    // Presses land at every moment of the screens' poll cycles.
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
  }
  return slowest;
}

// From results on every screen, presses the identify hotkey: each screen turns to its number, a
// score alone, and back to its results when identify ends. The slowest screen of each press. The
// first press pays once for preparing the score-alone background at the screen's size, as the
// first results do; it is not counted.
std::optional<std::vector<double>> MeasureIdentify(Hall& hall, int presses) {
  std::vector<double> slowest;
  for (int k = 0; k <= presses; ++k) {
    const auto pressed = hall.Press(bench::IdentifyKeys());
    if (!pressed) return std::nullopt;
    const auto ms = hall.WaitAll(View::ScoreAlone, *pressed, 10s);
    if (!ms) {
      std::fprintf(stderr, "bench_live: identify %d did not reach every screen\n", k);
      return std::nullopt;
    }
    std::fprintf(stderr, "bench_live: identify %d: slowest screen %.1f ms\n", k, Slowest(*ms));
    if (k > 0) slowest.push_back(Slowest(*ms));
    if (!hall.WaitAll(View::UnitAndScore, Clock::now(), 10s)) {
      std::fprintf(stderr, "bench_live: identify %d: not every screen came back to its results\n", k);
      return std::nullopt;
    }
  }
  return slowest;
}

// Stops the server, lets every screen notice (the splash), starts a new one and presses the results hotkey as
// soon as it listens; the time from then to the last screen showing results.
std::optional<std::vector<double>> MeasureRestarts(Hall& hall, int restarts) {
  std::vector<double> times;
  for (int run = 0; run < restarts; ++run) {
    hall.StopServer();
    // An unattended screen keeps its window up and shows the splash while it has no server.
    if (!hall.WaitAll(View::Splash, Clock::now(), 20s)) {
      std::fprintf(stderr, "bench_live: the screens did not notice the server stopping\n");
      return std::nullopt;
    }
    const auto listening = hall.StartServer();
    if (!listening || !hall.Press(bench::ResultKeys())) return std::nullopt;
    const auto ms = hall.WaitAll(View::UnitAndScore, *listening, 30s);
    if (!ms) {
      std::fprintf(stderr, "bench_live: restart %d: not every screen came back\n", run);
      return std::nullopt;
    }
    times.push_back(Slowest(*ms));
    std::fprintf(stderr, "bench_live: restart %d: all screens back %.0f ms after the server listened\n", run,
                 times.back());
  }
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  bench::IgnoreClosedOutput();
  auto args = bench::ParseArgs(argc, argv);
  const int presses = args.count("presses") ? std::stoi(args["presses"]) : 200;
  const int restarts = args.count("restarts") ? std::stoi(args["restarts"]) : 10;
  // Each identify holds the screens for five seconds.
  const int identifies = args.count("identifies") ? std::stoi(args["identifies"]) : 20;
  int width = 1920, height = 1080;
  if (args.count("size")) std::sscanf(args["size"].c_str(), "%dx%d", &width, &height);

  const std::string screens =
      std::to_string(kScreens) + " screens at " + std::to_string(width) + "x" + std::to_string(height);
  const std::string press_median =
      "Key press to pixels, slowest of " + screens + ", median (" + std::to_string(presses) + " presses)";
  const std::string press_p99 = "Key press to pixels, slowest of " + screens + ", p99";
  const std::string first_results =
      "First results after the screens start, key press to pixels, slowest of " + std::to_string(kScreens) +
      " screens";
  const std::string restart_median =
      "Server restart to results on all " + screens + ", median (" + std::to_string(restarts) + " restarts)";
  const std::string restart_worst = "Server restart to results on all " + screens + ", slowest restart";
  const std::string identify_p99 = "Identify key press to pixels, slowest of " + screens + ", p99 (" +
                                   std::to_string(identifies) + " presses)";
  const std::string poll_reference = Format(kPollIntervalMs, 0, "ms") + " (poll interval)";
  const char* kPressBar = "p99 < 50 ms";
  const char* kRestartBar = "< 1 s after the new server listens";

  if (!bench::Executable(args["server"]) || !bench::Executable(args["client"])) {
    for (const std::string& figure : {press_median, press_p99, identify_p99, restart_median})
      bench::EmitMissing(figure, figure == restart_median ? kRestartBar : kPressBar,
                         "needs the server and the client");
    return 0;
  }

  Hall hall(args["server"], args["client"], width, height);
  if (!hall.ok() || !hall.StartServer()) {
    std::fprintf(stderr, "bench_live: the hall did not come up\n");
    return 1;
  }
  // Every screen connected and showing what the server says before anything is timed.
  const auto warm = hall.Press(bench::SplashKeys());
  if (!warm || !hall.WaitAll(View::Splash, *warm, 60s)) {
    std::fprintf(stderr, "bench_live: not every screen showed the splash picture\n");
    return 1;
  }
  // The first results after a screen starts pay once for preparing that background at the
  // screen's size; the figure of every later press is what the hall sees all event long.
  const auto first = hall.Press(bench::ResultKeys());
  const auto first_ms = first ? hall.WaitAll(View::UnitAndScore, *first, 10s) : std::nullopt;
  if (first_ms)
    bench::EmitRow({first_results, Format(Slowest(*first_ms), 1, "ms"), poll_reference,
                    bench::Ratio(Slowest(*first_ms), kPollIntervalMs), "report", std::nullopt});
  else
    bench::EmitMissing(first_results, "report", "the results did not reach every screen");
  const auto back = hall.Press(bench::SplashKeys());
  if (!back || !hall.WaitAll(View::Splash, *back, 10s)) return 1;

  const auto press_times = MeasurePresses(hall, presses);
  if (press_times) {
    const double median = bench::Median(*press_times);
    const double p99 = bench::Percentile(*press_times, 99);
    std::fprintf(stderr, "bench_live: slowest screen per press: median %.1f ms, p99 %.1f ms, max %.1f ms\n",
                 median, p99, *std::max_element(press_times->begin(), press_times->end()));
    bench::EmitRow({press_median, Format(median, 1, "ms"), poll_reference,
                    bench::Ratio(median, kPollIntervalMs), "report", std::nullopt});
    bench::EmitRow({press_p99, Format(p99, 1, "ms"), poll_reference, bench::Ratio(p99, kPollIntervalMs),
                    kPressBar, p99 < 50});
  } else {
    bench::EmitMissing(press_median, "report", "a press did not reach every screen");
    bench::EmitMissing(press_p99, kPressBar, "a press did not reach every screen");
  }

  const auto to_results = hall.Press(bench::ResultKeys());
  const auto identify_times = to_results && hall.WaitAll(View::UnitAndScore, *to_results, 10s)
                                  ? MeasureIdentify(hall, identifies)
                                  : std::nullopt;
  if (identify_times) {
    const double p99 = bench::Percentile(*identify_times, 99);
    bench::EmitRow({identify_p99, Format(p99, 1, "ms"), poll_reference, bench::Ratio(p99, kPollIntervalMs),
                    kPressBar, p99 < 50});
  } else {
    bench::EmitMissing(identify_p99, kPressBar, "identify did not reach every screen");
  }

  // The restarts begin from results on every screen.
  const auto results = hall.Press(bench::ResultKeys());
  const auto restart_times = results && hall.WaitAll(View::UnitAndScore, *results, 10s)
                                 ? MeasureRestarts(hall, restarts)
                                 : std::nullopt;
  if (restart_times) {
    const double median = bench::Median(*restart_times);
    const double worst = *std::max_element(restart_times->begin(), restart_times->end());
    bench::EmitRow({restart_median, Format(median / 1000, 2, "s"), "-", "-", kRestartBar, median < 1000});
    bench::EmitRow({restart_worst, Format(worst / 1000, 2, "s"), "-", "-", "report", std::nullopt});
  } else {
    bench::EmitMissing(restart_median, kRestartBar, "the screens did not come back");
  }
  hall.StopServer();
  return 0;
}
