// Through Qt's GBK codec (ICU), both ways.
#include "gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

// Each call makes its own decoder, so no partial byte sequence carries over from one text to the
// next.
QString FromGbk(std::string_view bytes) {
  QStringDecoder decoder("GBK");
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToGbk(const QString& text) {
  QStringEncoder encoder("GBK");
  const QByteArray bytes = encoder.encode(text);
  // The byte count is passed, so zero bytes inside the result are kept.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace platform
