// Start time (process start to its first window mapped on the X server) and peak memory of the
// server and the client, against a minimal Qt Widgets program measured in the same run.
//   bench_start --server PATH --client PATH --hello PATH [--runs N]
#include <X11/Xlib.h>
#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_args.h"
#include "process_stats.h"
#include "results_row.h"
#include "server_harness.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;
using bench::Format;
using bench::Ratio;
using Clock = std::chrono::steady_clock;

// The 60 MB limit is checked in bytes against 60e6, so a median of 57.3 MiB (60,083,405 bytes)
// fails it.
constexpr double kMiB = 1024.0 * 1024.0;

// Watches the root window for top-level windows being mapped.
class MapWatch {
 public:
  // Selecting SubstructureNotify on the root window reports a MapNotify for each top-level window.
  // XSync with True discards events already queued. If the display cannot be opened, x_ stays null
  // and only ok() may be called.
  explicit MapWatch(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
    if (x_) {
      XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
      XSync(x_, True);
    }
  }
  ~MapWatch() {
    if (x_) XCloseDisplay(x_);
  }
  bool ok() const { return x_ != nullptr; }

  // Drops what was seen so far.
  void Reset() { XSync(x_, True); }

  // The time the next top-level window that satisfies `wanted` (width, height) was mapped.
  std::optional<Clock::time_point> NextMap(std::chrono::milliseconds timeout,
                                           const std::function<bool(int, int)>& wanted) {
    // Pending events are handled first. Only when none is left does the loop wait on the
    // connection's descriptor for the time still remaining.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      while (XPending(x_) > 0) {
        XEvent event;
        XNextEvent(x_, &event);
        // Override-redirect windows, such as popups, never count.
        if (event.type != MapNotify || event.xmap.override_redirect) continue;
        // The time is taken when the event is read, before the attribute round trip, so the query
        // is not counted in the start time.
        const auto at = Clock::now();
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(x_, event.xmap.window, &attributes) &&
            wanted(attributes.width, attributes.height))
          return at;
      }
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      fd_set read_set;
      FD_ZERO(&read_set);
      FD_SET(ConnectionNumber(x_), &read_set);
      // The remaining time is split into a timeval: 2,500,000 us gives 2 s and 500000 us. Whether
      // select wakes for data or on timeout, the loop reads events and checks the deadline again.
      timeval tv{static_cast<time_t>(left.count() / 1000000),
                 static_cast<suseconds_t>(left.count() % 1000000)};
      select(ConnectionNumber(x_) + 1, &read_set, nullptr, nullptr, &tv);
    }
  }

 private:
  Display* x_;
};

bool AnyWindow(int, int) {
  return true;
}

std::map<std::string, std::string> GuiEnvironment(const std::string& display,
                                                  const std::string& runtime_dir) {
  return {{"DISPLAY", display},
          {"QT_QPA_PLATFORM", "xcb"},
          {"XDG_RUNTIME_DIR", runtime_dir},
          {"HOME", runtime_dir}};
}

struct Program {
  std::string name;
  std::string binary;  // a copy in its own folder, beside the files it would read
  std::vector<double> start_ms;
  std::vector<double> idle_rss;
};

// Starts the program, times its first window, and reads its peak memory once it has settled.
void StartOnce(Program& program, const std::string& display, MapWatch& watch) {
  testsupport::TempDir runtime;
  // Maps left over from the previous program are discarded before the clock starts, so they cannot
  // end this measurement.
  watch.Reset();
  // The clock starts before the spawn, so spawning counts in the start time.
  const auto start = Clock::now();
  testsupport::ChildProcess process({program.binary}, GuiEnvironment(display, runtime.path()), {},
                                    "/dev/null");
  const auto mapped = watch.NextMap(30s, AnyWindow);
  // A start with no window within 30 s adds no sample to either list, which later makes main
  // report the row as missing.
  if (mapped) {
    program.start_ms.push_back(std::chrono::duration<double, std::milli>(*mapped - start).count());
    std::this_thread::sleep_for(1s);  // let it paint and settle before reading its peak memory
    program.idle_rss.push_back(static_cast<double>(bench::PeakRssBytes(process.pid())) / kMiB);
  }
  process.Stop(5s);
}

// The client connected to a server in splash mode, its score window up at full screen.
std::optional<double> ClientWithScoreWindowRss(const std::string& display, MapWatch& watch,
                                               const std::string& server, const std::string& client,
                                               int width, int height) {
  bench::ServerOptions options;
  options.binary = server;
  bench::ServerUnderTest server_process(display, options);
  // The splash key is pressed before the client connects.
  if (!server_process.WaitListening(30s) || !server_process.PressSplashKey()) return std::nullopt;
  testsupport::TempDir folder;
  const std::string binary = testsupport::CopyInto(client, folder.path());
  watch.Reset();
  testsupport::ChildProcess process({binary, "--connect", "127.0.0.1", "--seat", "1"},
                                    GuiEnvironment(display, folder.path()), folder.path(), "/dev/null");
  // Smaller windows are passed over until one exactly the display's size is mapped.
  const auto full_screen = watch.NextMap(30s, [&](int w, int h) { return w == width && h == height; });
  if (!full_screen) return std::nullopt;
  std::this_thread::sleep_for(1s);
  const double rss = static_cast<double>(bench::PeakRssBytes(process.pid())) / kMiB;
  process.Stop(5s);
  server_process.Stop(5s);
  return rss;
}

}  // namespace

int main(int argc, char** argv) {
  bench::IgnoreClosedOutput();
  auto args = bench::ParseArgs(argc, argv);
  // Uses 15 runs unless --runs is given; stoi throws on a non-number.
  const int runs = args.count("runs") ? std::stoi(args["runs"]) : 15;
  const char* kClientStart = "Client start to connection window, median";
  const char* kServerStart = "Server start to window, median";
  const char* kServerRss = "Server idle peak RSS";
  const char* kClientRss = "Client peak RSS, score window shown at 1920x1080";
  // Only the reference program is required. The server and client rows are reported missing when
  // their program is not executable.
  if (!bench::Executable(args["hello"])) {
    std::fprintf(stderr, "bench_start: --hello must name the reference program\n");
    return 2;
  }
  const bool have_server = bench::Executable(args["server"]);
  const bool have_client = bench::Executable(args["client"]);

  constexpr int kWidth = 1920;
  constexpr int kHeight = 1080;
  // A full-screen window on this display measures exactly kWidth by kHeight, which
  // ClientWithScoreWindowRss relies on.
  testsupport::Xvfb display(kWidth, kHeight);
  MapWatch watch(display.display());
  if (!watch.ok()) {
    std::fprintf(stderr, "bench_start: cannot open the display\n");
    return 1;
  }
  // Each copy gets its own folder, held here until main returns.
  std::vector<std::unique_ptr<testsupport::TempDir>> folders;
  const auto copy = [&](const std::string& binary) {
    folders.push_back(std::make_unique<testsupport::TempDir>());
    return testsupport::CopyInto(binary, folders.back()->path());
  };
  Program hello{"hello", copy(args["hello"]), {}, {}};
  Program server{"server", have_server ? copy(args["server"]) : "", {}, {}};
  Program client{"client", have_client ? copy(args["client"]) : "", {}, {}};

  // The three take turns, so that all see the same moments of the machine.
  for (int run = 0; run < runs; ++run) {
    StartOnce(hello, display.display(), watch);
    if (have_server) StartOnce(server, display.display(), watch);
    if (have_client) StartOnce(client, display.display(), watch);
  }
  const double hello_start = bench::Median(hello.start_ms);
  const double hello_rss = bench::Median(hello.idle_rss);
  const std::string runs_text = " (" + std::to_string(runs) + " runs)";
  const std::string hello_ref = " (minimal Qt window)";

  // The row is reported only if every run mapped a window: with 15 runs and 14 samples it is
  // reported missing with "no window".
  if (have_client && client.start_ms.size() == static_cast<std::size_t>(runs)) {
    const double ours = bench::Median(client.start_ms);
    bench::EmitRow({kClientStart + runs_text, Format(ours, 0, "ms"), Format(hello_start, 0, "ms") + hello_ref,
                    Ratio(ours, hello_start), "< 300 ms", ours < 300});
  } else {
    bench::EmitMissing(kClientStart, "< 300 ms", have_client ? "no window" : "no client program");
  }
  if (have_server && server.start_ms.size() == static_cast<std::size_t>(runs)) {
    const double ours = bench::Median(server.start_ms);
    bench::EmitRow({kServerStart + runs_text, Format(ours, 0, "ms"), Format(hello_start, 0, "ms") + hello_ref,
                    Ratio(ours, hello_start), "report", std::nullopt});
    const double rss = bench::Median(server.idle_rss);
    bench::EmitRow({kServerRss, Format(rss, 1, "MiB"), Format(hello_rss, 1, "MiB") + hello_ref,
                    Ratio(rss, hello_rss), "< 60 MB", rss * kMiB < 60e6});
  } else {
    bench::EmitMissing(kServerStart, "report", have_server ? "no window" : "no server program");
    bench::EmitMissing(kServerRss, "< 60 MB", have_server ? "no window" : "no server program");
  }
  if (have_server && have_client) {
    // The original paths are passed, because ServerUnderTest and this helper make copies of their
    // own.
    const auto rss =
        ClientWithScoreWindowRss(display.display(), watch, args["server"], args["client"], kWidth, kHeight);
    if (rss)
      bench::EmitRow({kClientRss, Format(*rss, 1, "MiB"), Format(hello_rss, 1, "MiB") + hello_ref,
                      Ratio(*rss, hello_rss), "report", std::nullopt});
    else
      bench::EmitMissing(kClientRss, "report", "the score window did not show");
  } else {
    bench::EmitMissing(kClientRss, "report", "needs the server and the client");
  }
  return 0;
}
