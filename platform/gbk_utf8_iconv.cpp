// GBK and UTF-8 one into the other through iconv.
#include "gbk_utf8.h"
#include "iconv_converter.h"
#include "lost_characters.h"
#include "utf8_text.h"

namespace platform {

std::string GbkToUtf8(std::string_view gbk) {
  const IconvConverter converter("UTF-8", "GBK");
  if (!converter.Opened()) return std::string(gbk);
  return converter.ConvertAll(gbk, [](std::string_view, std::string& out) {
    out += "\xEF\xBF\xBD";
    return std::size_t{1};
  });
}

std::string Utf8ToGbk(std::string_view utf8, std::vector<std::string>* lost) {
  const IconvConverter converter("GBK", "UTF-8");
  if (!converter.Opened()) return std::string(utf8);
  return converter.ConvertAll(utf8, [&](std::string_view rest, std::string& out) {
    // Invalid, cut short or not in GBK: one "?" for the whole sequence, then go on after it.
    const std::size_t skip = strings::Utf8SequenceLength(rest);
    NoteLost(rest.substr(0, skip), lost);
    out.push_back('?');
    return skip;
  });
}

}  // namespace platform
