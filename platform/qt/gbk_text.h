// Texts travel and are stored as GBK bytes; they become Unicode only to be shown, and what the
// operator types goes back to GBK. For both programs' windows.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

QString FromGbk(std::string_view bytes);
std::string ToGbk(const QString& text);

}  // namespace platform
