// Picture files read one by one, a refusal noted and the reading going on.
#include "picture_file_reading.h"

namespace screen {

// Keeps the fault and the what() text, so that LogLines and Notice can word the refusal after all
// the reading is done.
void PictureReport::Refuse(std::string_view name, const pictures::PictureError& error) {
  refused_.push_back(RefusedPicture{std::string(name), error.Fault(), error.what()});
}

std::vector<std::string> PictureReport::LogLines() const {
  std::vector<std::string> lines;
  for (const RefusedPicture& refused : refused_) {
    lines.push_back("图片文件“" + refused.name + "”无法使用（" + pictures::FaultText(refused.fault) +
                    "），仍用内置图片：" + refused.detail);
  }
  return lines;
}

std::string PictureReport::Notice() const {
  std::string notice;
  for (const RefusedPicture& refused : refused_) {
    notice += "图片“" + refused.name + "”" + pictures::FaultText(refused.fault) + "，";
  }
  // The closing clause is added only after at least one refusal, so a run with no refusals gives
  // an empty notice.
  if (!notice.empty()) notice += "仍用内置图片。";
  return notice;
}

PictureReport ReadPictureFiles(PictureFileLoader& loader) {
  PictureReport report;
  // True when the file is there and was loaded.
  const auto replace = [&](PictureSlot slot, std::string_view name) {
    // A missing file is not refused: it leaves no entry, and the built-in picture stays.
    if (!loader.Exists(name)) return false;
    try {
      loader.Load(slot, name);
      return true;
    } catch (const pictures::PictureError& error) {
      report.Refuse(name, error);
      return false;
    }
  };
  // The calls run in this order, so entries in the report appear in this order.
  replace(PictureSlot::kScore, kScorePictureFile);
  replace(PictureSlot::kSplash, kSplashPictureFile);
  // The GIF is tried only when the PNG is absent or refused, so a refused PNG followed by a
  // refused GIF gives two entries. The flag is set only after a successful load.
  if (replace(PictureSlot::kLogo, kLogoPngFile) || replace(PictureSlot::kLogo, kLogoGifFile))
    report.SetLogoReplaced();
  return report;
}

}  // namespace screen
