// The one face every Qt window of both programs writes its texts in.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// SimSun at 12 pixels, the face the Chinese texts of the windows are laid out for; where it is
// missing, the nearest faces a Linux desktop has, so that no Chinese text turns to boxes.
inline QFont WidgetFont() {
  QFont font;
  font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"),
                    QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(12);
  return font;
}

}  // namespace platform
