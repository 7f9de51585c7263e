// A machine-wide named lock that the system frees when the process ends, however it ends.
#pragma once

#include <memory>
#include <string>

namespace platform {

class SingleInstanceLock {
 public:
  virtual ~SingleInstanceLock() = default;
};

// The lock if this process is the first to hold `name`; nullptr when another process holds it.
std::unique_ptr<SingleInstanceLock> AcquireSingleInstance(const std::string& name);

}  // namespace platform
