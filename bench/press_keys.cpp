// Presses the key combinations it reads, one a line, on $DISPLAY, and answers each with "ok" (or
// "unknown") once the key events are with the X server. Lets a bench written in another language
// press keys without starting a program per press.
//   bench_press_keys < lines like "ctrl+shift+alt+r"
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "key_presser.h"

int main() {
  const char* display = std::getenv("DISPLAY");
  bench::KeyPresser keys(display ? display : "");
  if (!keys.ok()) {
    std::cerr << "bench_press_keys: cannot open the display\n";
    return 1;
  }
  for (std::string line; std::getline(std::cin, line);) {
    std::cout << (keys.Press(line) ? "ok" : "unknown") << std::endl;
  }
  return 0;
}
