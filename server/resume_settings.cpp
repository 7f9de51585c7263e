// The server's choices in its settings file: each value is the caption the operator clicked (or
// the mode's name), so that a technician reading the file sees what the window showed.
#include "resume_settings.h"

#include "gbk_utf8.h"
#include "profile_file.h"
#include "server_texts.h"
#include "window_settings.h"

namespace server {

using platform::Utf8ToGbk;

namespace {

// The names are written here in UTF-8 and converted to GBK on each call, the form the settings
// file is kept in.
std::string Section() {
  return Utf8ToGbk("显示");
}
std::string TextChoiceKey() {
  return Utf8ToGbk("名称");
}
std::string FileChoiceKey() {
  return Utf8ToGbk("成绩文件");
}
std::string ModeKey() {
  return Utf8ToGbk("画面");
}
std::string ResultsModeValue() {
  return Utf8ToGbk("成绩");
}
std::string SplashModeValue() {
  return Utf8ToGbk("开场");
}

// The value written is the caption itself, and Load compares against these same strings, so a
// changed caption makes an older file read back as the default.
std::string TextChoiceValue(ResultTextChoice choice) {
  switch (choice) {
    case ResultTextChoice::UnitName:
      return Plain(server_texts::kUnitNameChoice);
    case ResultTextChoice::SecondName:
      return Plain(server_texts::kShortNameChoice);
    case ResultTextChoice::ScoreOnly:
      return Plain(server_texts::kScoreOnlyChoice);
  }
  // Reached only for a value outside the enum; it writes an empty value, which Load reads back as
  // the default.
  return {};
}

std::string ModeValue(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::Splash:
      return SplashModeValue();
    case DisplayMode::Results:
      return ResultsModeValue();
    // None writes an empty value, and an empty or unknown mode is read back as None.
    case DisplayMode::None:
      break;
  }
  return {};
}

}  // namespace

ServerSettingsFile::ServerSettingsFile(const std::string& folder) : path_(folder + Plain(server_texts::kSettingsFile)) {}

ResumePoint ServerSettingsFile::Load() const {
  const settings::ProfileFile file(path_);
  ResumePoint point;
  const std::string text = file.ReadString(Section(), TextChoiceKey(), "");
  // A text that matches no caption, including the empty default for a missing key, keeps the
  // ResumePoint default, SecondName.
  for (ResultTextChoice choice : {ResultTextChoice::UnitName, ResultTextChoice::SecondName, ResultTextChoice::ScoreOnly})
    if (text == TextChoiceValue(choice)) point.text = choice;
  // Only the second caption is tested: any other value, the first caption included, means First.
  if (file.ReadString(Section(), FileChoiceKey(), "") == Plain(server_texts::kSecondFileChoice))
    point.file = ResultFileChoice::Second;
  const std::string mode = file.ReadString(Section(), ModeKey(), "");
  if (mode == ResultsModeValue()) point.mode = DisplayMode::Results;
  if (mode == SplashModeValue()) point.mode = DisplayMode::Splash;
  return point;
}

bool ServerSettingsFile::Save(const ResumePoint& point) {
  settings::ProfileFile file(path_);
  // The first write that throws ends the save, so the keys after it are not attempted and false is
  // returned.
  try {
    file.WriteString(Section(), TextChoiceKey(), TextChoiceValue(point.text));
    file.WriteString(Section(), FileChoiceKey(),
                     Plain(point.file == ResultFileChoice::First ? server_texts::kFirstFileChoice
                                                                 : server_texts::kSecondFileChoice));
    file.WriteString(Section(), ModeKey(), ModeValue(point.mode));
  } catch (const settings::ProfileWriteError&) {
    return false;
  }
  return true;
}

}  // namespace server
