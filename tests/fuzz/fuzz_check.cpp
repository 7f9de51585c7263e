/*
 * Reports a broken fuzz rule on standard error, then aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"

namespace fuzz {

void Fail(const char* what) {
  // The text FUZZ_CHECK passes holds the file, line and failed condition.
  std::fprintf(stderr, "broken rule: %s\n", what);
  std::abort();
}

}  // namespace fuzz
