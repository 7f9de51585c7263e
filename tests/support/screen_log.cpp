// Reads a screen program's log of the day for its last connection event.
#include "screen_log.h"

#include "wait.h"

namespace testsupport {
namespace {

constexpr char kLogName[] = "/scoreboard-client.log";
constexpr char kRegistered[] = "，并以座号 ";
constexpr char kDropped[] = "的连线已中断";

// Where the last registration and the last drop are in the log; npos for none.
struct LastEvents {
  std::string::size_type registered = std::string::npos;
  std::string::size_type dropped = std::string::npos;
  std::string log;
};

LastEvents Read(const std::string& folder) {
  LastEvents last;
  last.log = ReadFile(folder + kLogName);
  last.registered = last.log.rfind(kRegistered);
  last.dropped = last.log.rfind(kDropped);
  return last;
}

}  // namespace

bool ScreenRegistered(const std::string& folder, const std::string& seat) {
  const LastEvents last = Read(folder);
  if (last.registered == std::string::npos) return false;
  if (last.dropped != std::string::npos && last.dropped > last.registered) return false;
  if (seat.empty()) return true;
  const std::string said = std::string(kRegistered) + seat + " 注册";
  return last.log.compare(last.registered, said.size(), said) == 0;
}

bool ScreenDropped(const std::string& folder) {
  const LastEvents last = Read(folder);
  return last.dropped != std::string::npos &&
         (last.registered == std::string::npos || last.dropped > last.registered);
}

}  // namespace testsupport
