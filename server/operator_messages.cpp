// The server's words to its operator; see operator_messages.h.
#include "operator_messages.h"

#include <cstdio>

#include "gbk_utf8.h"
#include "result_file.h"

namespace server::messages {

using platform::Utf8ToGbk;

namespace {

// Empty parts are skipped, so no separator doubles or trails: {"a", "", "b"} with "、" gives "a、b",
// and parts that are all empty give an empty text.
std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

}  // namespace

// The listening text is used as passed, without conversion; only a space and the port's digits are
// added, and those are the same bytes in GBK.
std::string ListeningOnPort(const std::string& listening_status, std::uint16_t port) {
  return listening_status + " " + std::to_string(port);
}

std::string PortTaken(std::uint16_t port) {
  return Utf8ToGbk("端口 " + std::to_string(port) + " 已被其他程序占用，每 2 秒重试");
}

std::string OwnAddresses(const std::vector<std::string>& addresses) {
  if (addresses.empty()) return Utf8ToGbk("本机没有 IP 地址");
  return Utf8ToGbk("本机地址 " + Joined(addresses, "、"));
}

// Only the fixed words go through Utf8ToGbk; the shortcut text is joined as given, and so are the
// file names in the two messages below.
std::string HotKeyTaken(const std::string& shortcut_text) {
  return Utf8ToGbk("热键 ") + shortcut_text + Utf8ToGbk(" 被其他程序占用，按下它本程序收不到");
}

std::string ResultFileMissing(const std::string& file_name) {
  return Utf8ToGbk("找不到成绩文件 ") + file_name + Utf8ToGbk("，各屏回到开场画面");
}

std::string ResultFileUnreadable(const std::string& file_name) {
  return Utf8ToGbk("成绩文件 ") + file_name + Utf8ToGbk(" 无法读取（可能被其他程序锁住），各屏回到开场画面");
}

std::string ConfirmClose(std::size_t screens) {
  return Utf8ToGbk("有 " + std::to_string(screens) + " 块显示屏正连着本服务器，关闭后这 " +
                   std::to_string(screens) + " 块屏将不再显示比分。\n确定关闭服务器吗？");
}

std::string StatusLine(const std::vector<std::string>& parts) {
  return Joined(parts, Utf8ToGbk("；"));
}

// Bytes 0x20 to 0x7E stay as they are and every other byte becomes four characters, so a tab reads
// "\x09" and byte 0xD6 reads "\xD6".
std::string Printable(const std::string& bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      // A backslash, an x and two hex digits plus the terminating zero fill the five bytes
      // exactly, so snprintf never cuts an escape.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

std::string ChoiceName(ResultTextChoice choice) {
  switch (choice) {
    case ResultTextChoice::UnitName:
      return "名称取第一栏";
    case ResultTextChoice::SecondName:
      return "名称取第二栏";
    case ResultTextChoice::ScoreOnly:
      return "只显示分数";
  }
  // Reached only for a value outside the enumeration, which then gets an empty name; the close
  // reasons below end the same way.
  return {};
}

std::string ResultFileLoaded(const std::string& file_name, std::size_t lines, std::size_t bytes,
                             ResultFileEncoding encoding, ResultTextChoice choice,
                             const std::vector<std::string>& lost_characters) {
  // The counts and the file name go in as given, and the literals stay UTF-8 because this line is
  // for the log, not the window.
  std::string line = "载入成绩文件 " + file_name + "：" + std::to_string(lines) + " 行，" + std::to_string(bytes) + " 字节，";
  switch (encoding) {
    case ResultFileEncoding::kAsStored:
      line += "GBK";
      break;
    case ResultFileEncoding::kUtf8WithMark:
      line += "UTF-8（带标记）";
      break;
    case ResultFileEncoding::kUtf8:
      line += "UTF-8（无标记）";
      break;
  }
  line += "，" + ChoiceName(choice);
  // The lost characters are listed only when there are any, joined as the status parts are, with
  // empty entries skipped.
  if (!lost_characters.empty())
    line += "；GBK 没有的字符在屏幕上显示为“?”：" + Joined(lost_characters, "、");
  return line;
}

std::string CloseReasonText(CloseReason reason) {
  switch (reason) {
    case CloseReason::Silent:
      return "太久没有消息";
    case CloseReason::Oversized:
      return "消息过长或无法识别";
    case CloseReason::SeatRefused:
      return "座号不在 1 到 5 之间";
    case CloseReason::TooManySeats:
      return "登记的座号过多";
    case CloseReason::Failed:
      return "连接出错（被重置）";
  }
  return {};
}

std::string RefusalText(RegisterAction action) {
  switch (action) {
    case RegisterAction::Ignore:
      return "座号过长";
    case RegisterAction::Leave:
      return "座号不是数字";
    case RegisterAction::LeaveAndClose:
      return "座号不在 1 到 5 之间";
    case RegisterAction::Close:
      return "登记的座号过多";
    // Append is no refusal and has no words: it gets the empty text, as an unknown value does.
    case RegisterAction::Append:
      break;
  }
  return {};
}

}  // namespace server::messages
