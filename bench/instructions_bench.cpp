// Instructions per poll, counted by callgrind: the stable twin of the CPU-time figures. Each
// count is the difference of two runs that differ only in the number of polls, so start-up,
// registration and shutdown cancel out.
//   bench_instructions --server PATH --echo PATH [--low N] [--high N] [--keep DIR]
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "bench_args.h"
#include "results_row.h"
#include "server_harness.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;
using bench::Format;
using bench::Ratio;

constexpr std::uint16_t kEchoPort = 7789;
constexpr int kPeers = 5;

std::vector<std::string> Callgrind(const std::string& out_file) {
  return {"/usr/bin/valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file, "--dump-line=no"};
}

// The "totals:" (or "summary:") line of a callgrind output file: instructions executed.
std::optional<double> TotalInstructions(const std::string& out_file) {
  std::ifstream in(out_file);
  std::string line;
  std::optional<double> total;
  while (std::getline(in, line)) {
    if (line.rfind("totals:", 0) == 0) return std::stod(line.substr(7));
    if (line.rfind("summary:", 0) == 0) total = std::stod(line.substr(8));
  }
  return total;
}

// Where callgrind's files go: a fresh folder, or --keep DIR to look at them afterwards with
// callgrind_annotate.
std::string g_keep;

std::string OutFile(const testsupport::TempDir& out, const std::string& name) {
  return g_keep.empty() ? out / "callgrind.out" : g_keep + "/" + name + ".callgrind";
}

std::optional<double> ServerRun(const std::string& display, const std::string& binary,
                                const std::string& table, int polls) {
  testsupport::TempDir out;
  const std::string out_file =
      OutFile(out, "server-" + std::to_string(std::count(table.begin(), table.end(), '\n')) + "-lines-" +
                       std::to_string(polls) + "-polls");
  {
    bench::ServerOptions options;
    options.binary = binary;
    options.result_file = table;
    options.wrapper = Callgrind(out_file);
    bench::ServerUnderTest server(display, options);
    bench::PollPeers peers;
    if (!server.WaitListening(300s) || !peers.Connect(bench::ServerPort(), kPeers, 60s) ||
        !peers.RegisterSeats(60s))
      return std::nullopt;
    server.PressResultKey();
    if (!peers.WaitResultMode(120s)) return std::nullopt;
    peers.Drain(2s);  // valgrind may answer a poll that WaitResultMode gave up on only now
    if (!bench::RunSequentialPolls(peers.fds(), polls, bench::kResultReplySize)) return std::nullopt;
    server.Stop(300s);
  }
  return TotalInstructions(out_file);
}

std::optional<double> EchoRun(const std::string& binary, int polls) {
  testsupport::TempDir out;
  const std::string out_file = OutFile(out, "echo-" + std::to_string(polls) + "-polls");
  {
    std::vector<std::string> argv = Callgrind(out_file);
    argv.push_back(binary);
    argv.push_back(std::to_string(kEchoPort));
    testsupport::ChildProcess echo(argv, {}, {}, "/dev/null");
    bench::PollPeers peers;
    if (!peers.Connect(kEchoPort, kPeers, 60s) ||
        !bench::RunSequentialPolls(peers.fds(), polls, bench::kResultReplySize))
      return std::nullopt;
    peers = {};
    echo.Stop(300s);
  }
  return TotalInstructions(out_file);
}

template <typename Run>
std::optional<double> PerPoll(Run run, int low, int high) {
  const auto a = run(low);
  const auto b = run(high);
  if (!a || !b) return std::nullopt;
  return (*b - *a) / static_cast<double>(high - low);
}

}  // namespace

int main(int argc, char** argv) {
  bench::IgnoreClosedOutput();
  auto args = bench::ParseArgs(argc, argv);
  const int low = args.count("low") ? std::stoi(args["low"]) : 500;
  const int high = args.count("high") ? std::stoi(args["high"]) : 4500;
  g_keep = args.count("keep") ? args["keep"] : "";
  const char* kPerPoll = "Instructions per poll (callgrind, user space)";
  const char* kBigTable = "Instructions per poll, 100,000-line table";
  if (!bench::Executable(args["echo"])) {
    std::fprintf(stderr, "bench_instructions: --echo must name the echo server\n");
    return 2;
  }
  if (!bench::Executable(args["server"])) {
    bench::EmitMissing(kPerPoll, "report (user space only)", "no server program");
    bench::EmitMissing(kBigTable, "<= 1.1x 5-line table", "no server program");
    return 0;
  }
  testsupport::Xvfb display(1024, 768);
  const std::string small_table = bench::ResultFileText(kPeers);
  const std::string big_table = bench::ResultFileText(100000);

  const auto echo = PerPoll([&](int polls) { return EchoRun(args["echo"], polls); }, low, high);
  const auto small = PerPoll(
      [&](int polls) { return ServerRun(display.display(), args["server"], small_table, polls); }, low, high);
  const auto big = PerPoll(
      [&](int polls) { return ServerRun(display.display(), args["server"], big_table, polls); }, low, high);

  // Callgrind sees user space only. The echo's work for a poll is almost all in the kernel (two
  // system calls), the server's includes its event loop, so this ratio is reported, and the
  // bar on a poll's cost is held by the CPU time (user + system) of bench_poll.
  const char* kPerPollBar = "report (user space only)";
  if (echo && small)
    bench::EmitRow({kPerPoll, Format(*small, 0, ""), Format(*echo, 0, ""), Ratio(*small, *echo), kPerPollBar,
                    std::nullopt});
  else
    bench::EmitMissing(kPerPoll, kPerPollBar, "a callgrind run failed");
  if (small && big)
    bench::EmitRow({kBigTable, Format(*big, 0, ""), Format(*small, 0, "") + " (5 lines)", Ratio(*big, *small),
                    "<= 1.1x 5-line table", *big <= 1.1 * *small});
  else
    bench::EmitMissing(kBigTable, "<= 1.1x 5-line table", "a callgrind run failed");
  return 0;
}
