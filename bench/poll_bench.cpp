// Poll round trip and server CPU per poll, against the blocking echo server measured in the same
// run; and what a 100,000-line result table costs to load and to poll against.
//   bench_poll --server PATH --echo PATH [--trials N] [--polls N per peer and trial] [--wrap "PROGRAM ARGS"]
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "bench_args.h"
#include "process_stats.h"
#include "results_row.h"
#include "server_harness.h"
#include "wire_format.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;
using bench::Format;
using bench::Ratio;

constexpr std::uint16_t kEchoPort = 7788;
constexpr int kPeers = 5;
constexpr int kBigTableLines = 100000;
constexpr int kCpuPolls = 2000;
constexpr int kLoadTrials = 3;

// The figures of one system over all trials: each trial gives one value. A round-trip figure is
// the median over the trials, so that a trial that met a busy moment of the machine does not
// decide; a CPU figure is the lowest, since other work on the machine only ever adds to it (a
// woken thread that lands on a busy core can be charged ten times its due).
struct Trials {
  std::vector<double> median_us;
  std::vector<double> p99_us;
  std::vector<double> cpu_ms_per_10k;
  bool failed = false;
};

double Lowest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// The peers polling all at once: round trips under load.
void MeasureRoundTrips(const std::vector<int>& fds, int polls_per_peer, Trials& trials) {
  const bench::LoadResult load = bench::RunPollLoad(fds, polls_per_peer, bench::kResultReplySize, 120s);
  if (load.timed_out || load.bad_replies > 0 || load.round_trip_us.empty()) {
    trials.failed = true;
    return;
  }
  trials.median_us.push_back(bench::Median(load.round_trip_us));
  trials.p99_us.push_back(bench::Percentile(load.round_trip_us, 99));
}

// One poll at a time, the peers in turn: every poll costs a whole wake-up, so the CPU time per
// poll does not depend on how many polls the scheduler lets pile up between two wake-ups.
void MeasureCpu(const char* what, pid_t pid, const std::vector<int>& fds, int polls, Trials& trials) {
  const bench::OnOneCpu together(pid);
  const std::int64_t before = bench::ProcessCpuNanoseconds(pid);
  const auto start = std::chrono::steady_clock::now();
  if (!bench::RunSequentialPolls(fds, polls, bench::kResultReplySize)) {
    trials.failed = true;
    return;
  }
  const double cpu_ms = static_cast<double>(bench::ProcessCpuNanoseconds(pid) - before) / 1e6;
  const double wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "bench_poll: %s: %d polls in %.1f ms, %.1f ms CPU\n", what, polls, wall_ms, cpu_ms);
  trials.cpu_ms_per_10k.push_back(cpu_ms * 10000.0 / polls);
}

// From the loading hotkey to the first result reply, starting in splash mode so that every poll
// is answered and the first result reply marks the end of the load.
double MeasureLoadMs(bench::ServerUnderTest& server, bench::PollPeers& peers) {
  server.PressSplashKey();
  if (!testsupport::WaitUntil(
          [&] {
            const auto reply = wire::ReadClientMessage(peers.PollOnce(0, 500ms));
            return reply.kind == wire::ClientMessageKind::Reply && reply.code == wire::ReplyCode::Splash;
          },
          20s, 1ms))
    return -1;
  const auto start = std::chrono::steady_clock::now();
  server.PressResultKey();
  for (int attempt = 0; attempt < 200; ++attempt) {
    const auto reply = wire::ReadClientMessage(peers.PollOnce(0, 10s));
    if (reply.kind == wire::ClientMessageKind::Reply && reply.code == wire::ReplyCode::Result)
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  return -1;
}

void EmitServerMissing(const std::string& why) {
  bench::EmitMissing("Poll round trip, median (5 peers)", "<= 2x echo", why);
  bench::EmitMissing("Poll round trip, p99 (5 peers)", "<= 3x echo", why);
  bench::EmitMissing("Server CPU per 10,000 polls", "<= 3x echo", why);
  bench::EmitMissing("Load 100,000-line result file", "report", why);
  bench::EmitMissing("CPU per 10,000 polls, 100,000-line table", "<= 1.5x 5-line table", why);
  bench::EmitMissing("Poll round trip, median, preview open", "<= 1.25x closed", why);
  bench::EmitMissing("Server CPU per 10,000 polls, preview open", "<= 1.25x closed", why);
}

}  // namespace

int main(int argc, char** argv) {
  bench::IgnoreClosedOutput();
  auto args = bench::ParseArgs(argc, argv);
  const int trials = args.count("trials") ? std::stoi(args["trials"]) : 10;
  const int polls_per_peer = args.count("polls") ? std::stoi(args["polls"]) : 1000;
  if (!bench::Executable(args["echo"])) {
    std::fprintf(stderr, "bench_poll: --echo must name the echo server\n");
    return 2;
  }
  const bool have_server = bench::Executable(args["server"]);
  if (!have_server) {
    EmitServerMissing("no server program");
    return 0;
  }

  testsupport::Xvfb display(1024, 768);
  testsupport::ChildProcess echo({args["echo"], std::to_string(kEchoPort)}, {}, {}, "/dev/null");
  bench::PollPeers echo_peers;
  if (!echo_peers.Connect(kEchoPort, kPeers)) {
    std::fprintf(stderr, "bench_poll: the echo server does not answer\n");
    return 1;
  }

  const std::string small_table = bench::ResultFileText(kPeers);
  const std::string big_table = bench::ResultFileText(kBigTableLines);
  bench::ServerOptions options;
  options.binary = args["server"];
  options.result_file = small_table;
  // For profiling only: runs the server under another program (its CPU figures are then that
  // program's), e.g. --wrap "/usr/bin/strace -f -c -o /tmp/server.strace".
  if (args.count("wrap")) {
    std::istringstream words(args["wrap"]);
    for (std::string word; words >> word;) options.wrapper.push_back(word);
  }
  bench::ServerUnderTest server(display.display(), options);
  bench::PollPeers peers;
  if (!server.WaitListening(30s) || !peers.Connect(bench::ServerPort(), kPeers) || !peers.RegisterSeats()) {
    EmitServerMissing("server did not start or register");
    return 0;
  }
  server.PressResultKey();
  if (!peers.WaitResultMode(30s)) {
    EmitServerMissing("no result replies after the loading hotkey");
    return 0;
  }
  peers.Drain();

  // Echo and server take turns in short trials, so that both see the same machine.
  Trials echo_trials, server_trials;
  for (int trial = 0; trial < trials; ++trial) {
    MeasureRoundTrips(echo_peers.fds(), polls_per_peer, echo_trials);
    MeasureRoundTrips(peers.fds(), polls_per_peer, server_trials);
    MeasureCpu("echo", echo.pid(), echo_peers.fds(), kCpuPolls, echo_trials);
    MeasureCpu("server", server.pid(), peers.fds(), kCpuPolls, server_trials);
  }
  const bool load_ok = !echo_trials.failed && !server_trials.failed;
  {
    const double ours = bench::Median(server_trials.median_us);
    const double ref = bench::Median(echo_trials.median_us);
    bench::EmitRow({"Poll round trip, median (5 peers)", Format(ours, 1, "us"), Format(ref, 1, "us"),
                    Ratio(ours, ref), "<= 2x echo", load_ok && ours <= 2 * ref});
  }
  {
    const double ours = bench::Median(server_trials.p99_us);
    const double ref = bench::Median(echo_trials.p99_us);
    bench::EmitRow({"Poll round trip, p99 (5 peers)", Format(ours, 1, "us"), Format(ref, 1, "us"),
                    Ratio(ours, ref), "<= 3x echo", load_ok && ours <= 3 * ref});
  }
  {
    const double ours = Lowest(server_trials.cpu_ms_per_10k);
    const double ref = Lowest(echo_trials.cpu_ms_per_10k);
    bench::EmitRow({"Server CPU (user+sys) per 10,000 polls", Format(ours, 1, "ms"), Format(ref, 1, "ms"),
                    Ratio(ours, ref), "<= 3x echo", load_ok && ours <= 3 * ref});
  }

  // Scale of input: the same server reloads a 5-line and a 100,000-line table in turn.
  std::vector<double> small_load_ms, big_load_ms;
  Trials small_trials, big_trials;
  const std::string table_path = server.folder() + "/" + bench::FirstResultFileName();
  // Puts a table in place and loads it: the first trials time the load, the others just load.
  const auto load = [&](const std::string& table, int trial, std::vector<double>& load_ms) {
    testsupport::WriteFile(table_path, table);
    if (trial < kLoadTrials) {
      load_ms.push_back(MeasureLoadMs(server, peers));
    } else {
      server.PressResultKey();
      peers.WaitResultMode(30s);
    }
    peers.Drain();
  };
  for (int trial = 0; trial < trials; ++trial) {
    load(small_table, trial, small_load_ms);
    MeasureCpu("server, 5-line table", server.pid(), peers.fds(), kCpuPolls, small_trials);
    load(big_table, trial, big_load_ms);
    MeasureCpu("server, 100,000-line table", server.pid(), peers.fds(), kCpuPolls, big_trials);
  }
  {
    const bool ok = std::count(small_load_ms.begin(), small_load_ms.end(), -1) == 0 &&
                    std::count(big_load_ms.begin(), big_load_ms.end(), -1) == 0;
    const double ours = bench::Median(big_load_ms);
    const double ref = bench::Median(small_load_ms);
    bench::EmitRow({"Load 100,000-line result file (hotkey to reply)", Format(ours, 1, "ms"),
                    Format(ref, 1, "ms") + " (5 lines)", Ratio(ours, ref), "report",
                    ok ? std::optional<bool>() : std::optional<bool>(false)});
  }
  {
    const bool ok = !small_trials.failed && !big_trials.failed;
    const double ours = Lowest(big_trials.cpu_ms_per_10k);
    const double ref = Lowest(small_trials.cpu_ms_per_10k);
    bench::EmitRow({"CPU per 10,000 polls, 100,000-line table", Format(ours, 1, "ms"),
                    Format(ref, 1, "ms") + " (5 lines)", Ratio(ours, ref), "<= 1.5x 5-line table",
                    ok && ours <= 1.5 * ref});
  }
  // The operator's preview costs the screens nothing: the same polls, with the first table back,
  // just before and then while it is open.
  load(small_table, kLoadTrials, small_load_ms);
  Trials closed_trials, open_trials;
  for (int trial = 0; trial < trials; ++trial) {
    MeasureRoundTrips(peers.fds(), polls_per_peer, closed_trials);
    MeasureCpu("server, preview closed", server.pid(), peers.fds(), kCpuPolls, closed_trials);
  }
  const bool opened = server.OpenPreview();
  for (int trial = 0; opened && trial < trials; ++trial) {
    MeasureRoundTrips(peers.fds(), polls_per_peer, open_trials);
    MeasureCpu("server, preview open", server.pid(), peers.fds(), kCpuPolls, open_trials);
  }
  {
    const bool ok = opened && !closed_trials.failed && !open_trials.failed;
    const double ours = bench::Median(open_trials.median_us);
    const double ref = bench::Median(closed_trials.median_us);
    bench::EmitRow({"Poll round trip, median, preview open", Format(ours, 1, "us"),
                    Format(ref, 1, "us") + " (closed)", Ratio(ours, ref), "<= 1.25x closed",
                    ok && ours <= 1.25 * ref});
  }
  {
    const bool ok = opened && !closed_trials.failed && !open_trials.failed;
    const double ours = Lowest(open_trials.cpu_ms_per_10k);
    const double ref = Lowest(closed_trials.cpu_ms_per_10k);
    bench::EmitRow({"Server CPU per 10,000 polls, preview open", Format(ours, 1, "ms"),
                    Format(ref, 1, "ms") + " (closed)", Ratio(ours, ref), "<= 1.25x closed",
                    ok && ours <= 1.25 * ref});
  }
  server.Stop(5s);
  echo.Stop(2s);
  return 0;
}
