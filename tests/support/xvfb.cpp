/*
 * Starts a private Xvfb server of the asked size for a test and learns which display number it
 * took. With -displayfd, Xvfb chooses a free display and writes its number, followed by a newline,
 * to the pipe's write end. The constructor reads that number before returning, and the destructor
 * stops the server.
 */
#include "xvfb.h"

#include <poll.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

Xvfb::Xvfb(int width, int height) : width_(width), height_(height) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The write end must survive exec in the child; ChildProcess keeps inherited descriptors.
  process_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd",
                                                                     std::to_string(fds[1]), "-screen", "0", screen,
                                                                     "-noreset", "-nolisten", "tcp"},
                                            std::map<std::string, std::string>{}, std::string{}, "/dev/null");
  // Closing the parent's write end lets read return 0 if Xvfb exits without writing, instead of
  // waiting on the parent's own copy.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // Each byte is waited for up to 15 s. A timeout, a poll error, end of file or the newline ends
  // the number.
  while (poll(&p, 1, 15000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + number;
}

Xvfb::~Xvfb() {
  // Stop is given up to 2000 ms.
  if (process_) process_->Stop(std::chrono::milliseconds(2000));
}

}  // namespace testsupport
