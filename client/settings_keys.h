// Names of the colour settings in the settings file, as the file holds them (GBK).
#pragma once

#include <string>

namespace client {

// 设置
inline std::string SettingsSection() {
  return "\xC9\xE8\xD6\xC3";
}
// 单位字体颜色
inline std::string UnitColourKey() {
  return "\xB5\xA5\xCE\xBB\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB";
}
// 分数字体颜色
inline std::string ScoreColourKey() {
  return "\xB7\xD6\xCA\xFD\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB";
}
inline constexpr char kDefaultColourText[] = "$000000";

}  // namespace client
