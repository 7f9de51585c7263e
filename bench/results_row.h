// One line of the benchmark table. Every bench program prints its lines on stdout in a fixed
// tab-separated form; bench/run gathers them from all programs and lays out the table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct Row {
  std::string figure;
  std::string ours;
  std::string reference;
  std::string ratio;
  std::string bar;
  std::optional<bool> pass;  // empty: reported, no bar
};

// "row<TAB>figure<TAB>ours<TAB>reference<TAB>ratio<TAB>bar<TAB>PASS|FAIL|-"
void EmitRow(const Row& row);

// A row whose figure could not be measured (the program it needs is missing or failed).
void EmitMissing(std::string_view figure, std::string_view bar, std::string_view why);

// "12.3 unit" with `decimals` digits after the point.
std::string Format(double value, int decimals, std::string_view unit);
// "1.84x"
std::string Ratio(double ours, double reference);

double Median(std::vector<double> values);
// Nearest-rank percentile, p in (0, 100].
double Percentile(std::vector<double> values, double p);

}  // namespace bench
