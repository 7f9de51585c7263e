// The waits between tries: 1 to 1.25 s first, then 1.6 to 2, 3.2 to 4, and 4 to 5 s from then on.
#include "retry_schedule.h"

#include <algorithm>

namespace client {

RetrySchedule::RetrySchedule(std::uint32_t seed) : random_(seed) {}

std::chrono::milliseconds RetrySchedule::NextWait() {
  std::uniform_real_distribution<double> share(0.0, 1.0);
  const double r = share(random_);
  const int tries = tries_;
  if (tries_ < 16) ++tries_;  // the doubling has long reached the longest wait by then
  if (tries == 0) {
    // Never sooner than a second, up to a quarter later.
    return kFirst +
           std::chrono::milliseconds(static_cast<long long>(r * static_cast<double>(kFirst.count()) / 4));
  }
  const long long doubled = kFirst.count() << tries;
  const long long base = std::min<long long>(doubled, kLongest.count());
  // Up to a fifth shorter, never longer: the longest wait stays the longest.
  return std::chrono::milliseconds(base - static_cast<long long>(r * static_cast<double>(base) / 5));
}

}  // namespace client
