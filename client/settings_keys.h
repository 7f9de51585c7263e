// Names of the colour settings in the settings file, as the file holds them (GBK).
#pragma once

#include <QString>

#include <string>

#include "gbk_text.h"

namespace client {

inline std::string SettingsSection() {
  return platform::ToGbk(QStringLiteral("设置"));
}
inline std::string UnitColourKey() {
  return platform::ToGbk(QStringLiteral("单位字体颜色"));
}
inline std::string ScoreColourKey() {
  return platform::ToGbk(QStringLiteral("分数字体颜色"));
}
inline constexpr char kDefaultColourText[] = "$000000";

}  // namespace client
