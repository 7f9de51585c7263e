// What the server keeps across a restart, so that a server killed in the middle of an event comes
// back where it was: the name choice, the result-file choice and the display mode, in the
// settings file beside the program (profile format, GBK, like the screens' settings file).
#pragma once

#include <string>

#include "poll_answer.h"

namespace server {

enum class ResultFileChoice { First, Second };

struct ResumePoint {
  ResultTextChoice text = ResultTextChoice::SecondName;
  ResultFileChoice file = ResultFileChoice::First;
  DisplayMode mode = DisplayMode::None;
  friend bool operator==(const ResumePoint&, const ResumePoint&) = default;
};

class ResumeStore {
 public:
  virtual ~ResumeStore() = default;
  // What was kept; the start's own choices where nothing (or nothing readable) was.
  virtual ResumePoint Load() const = 0;
  // False when it cannot be written.
  virtual bool Save(const ResumePoint& point) = 0;
};

// Keeps nothing: a session without a settings file starts as the program always did.
class NoResumeStore final : public ResumeStore {
 public:
  ResumePoint Load() const override { return {}; }
  bool Save(const ResumePoint&) override { return true; }
};

// The settings file of the server; other parts of the program keep their own keys in it.
class ServerSettingsFile final : public ResumeStore {
 public:
  // `folder` ends in a separator.
  explicit ServerSettingsFile(const std::string& folder);
  ResumePoint Load() const override;
  bool Save(const ResumePoint& point) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace server
