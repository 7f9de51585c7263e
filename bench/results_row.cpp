/*
 * Formats benchmark figures as tab-separated rows on stdout, with the median and nearest-rank
 * percentile used on samples.
 */
#include "results_row.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace bench {

void EmitRow(const Row& row) {
  // An empty pass prints "-"; EmitMissing always passes false, so a missing figure reads FAIL.
  const char* verdict = !row.pass ? "-" : (*row.pass ? "PASS" : "FAIL");
  std::cout << "row\t" << row.figure << '\t' << row.ours << '\t' << row.reference << '\t' << row.ratio << '\t'
            << row.bar << '\t' << verdict << std::endl;
}

void EmitMissing(std::string_view figure, std::string_view bar, std::string_view why) {
  EmitRow({std::string(figure), "not measured: " + std::string(why), "-", "-", std::string(bar), false});
}

std::string Format(double value, int decimals, std::string_view unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out(text);
  if (!unit.empty()) out += " " + std::string(unit);
  return out;
}

std::string Ratio(double ours, double reference) {
  // A zero or negative reference gives "-" rather than dividing by it.
  if (reference <= 0) return "-";
  return Format(ours / reference, 2, "") + "x";
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  // Even counts average the middle two: {1,2,3,4} gives 2.5.
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // With 10 values and p = 99, ceil(9.9) = 10 picks values[9], the largest; the clamp keeps a tiny
  // p at the smallest.
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace bench
