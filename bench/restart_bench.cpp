// A server killed while showing results and started again: the time from the new start until all
// five screens get their results again, with no key pressed.
//   bench_restart --server PATH [--runs N]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_args.h"
#include "results_row.h"
#include "server_harness.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kScreens = 5;
const char* kFigure = "Server restart to results on all five screens, no key pressed";

// Five peers on the restarted server: connected, registered, and polling until each gets its
// result text. Milliseconds from `started`, or a negative value when they never do.
double UntilAllShowResults(Clock::time_point started, std::uint16_t port) {
  bench::PollPeers peers;
  if (!peers.Connect(port, kScreens, 30s) || !peers.RegisterSeats(10s)) return -1;
  std::vector<bool> showing(kScreens, false);
  int left = kScreens;
  const auto deadline = started + 30s;
  while (left > 0 && Clock::now() < deadline) {
    for (int i = 0; i < kScreens; ++i) {
      if (showing[i]) continue;
      const std::string reply = peers.PollOnce(i, 200ms);
      if (reply.size() >= 18 && reply.substr(18) == bench::ExpectedResultText(i + 1)) {
        showing[i] = true;
        --left;
      }
    }
  }
  if (left > 0) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

}  // namespace

int main(int argc, char** argv) {
  bench::IgnoreClosedOutput();
  auto args = bench::ParseArgs(argc, argv);
  const int runs = args.count("runs") ? std::stoi(args["runs"]) : 10;
  if (!bench::Executable(args["server"])) {
    bench::EmitMissing(kFigure, "-", "no server program");
    return 0;
  }
  testsupport::Xvfb display(1024, 768);
  bench::ServerOptions options;
  options.binary = args["server"];
  options.result_file = bench::ResultFileText(kScreens);
  bench::ServerUnderTest server(display.display(), options);
  const std::uint16_t port = bench::ServerPort();
  {
    // The operator's state before the first kill: results on every screen.
    bench::PollPeers peers;
    if (!server.WaitListening(30s) || !peers.Connect(port, kScreens) || !peers.RegisterSeats() ||
        !server.PressResultKey() || !peers.WaitResultMode(10s)) {
      bench::EmitMissing(kFigure, "-", "the server never showed results");
      return 1;
    }
  }
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto started = Clock::now();
    server.Restart();
    const double ms = UntilAllShowResults(started, port);
    if (ms < 0) {
      bench::EmitMissing(kFigure, "-", "the screens never got results after a restart");
      return 1;
    }
    times.push_back(ms);
  }
  server.Stop(5s);
  bench::EmitRow({std::string(kFigure) + ", median", bench::Format(bench::Median(times), 0, "ms"), "-", "-", "-", {}});
  bench::EmitRow({std::string(kFigure) + ", slowest", bench::Format(bench::Percentile(times, 100), 0, "ms"), "-", "-",
                  "-", {}});
  return 0;
}
