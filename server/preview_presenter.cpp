// The preview's rows in words, and the tiles that changed.
#include "preview_presenter.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "gbk_utf8.h"

namespace server {

using platform::Utf8ToGbk;

namespace {

// Texts whose fit is remembered; a few screens' worth, forgotten all at once when exceeded.
constexpr std::size_t kMaxRememberedTexts = 256;

// The sentences, written here in UTF-8 and converted to GBK once; "%1" stands for a value.
struct Sentences {
  std::string seat = Utf8ToGbk("显示屏 %1");
  std::string connected = Utf8ToGbk("已连接");
  std::string not_connected = Utf8ToGbk("未连接");
  std::string polled_just_now = Utf8ToGbk("刚刚轮询过");
  std::string polled_seconds_ago = Utf8ToGbk("上次轮询 %1 秒前");
  std::string never_polled = Utf8ToGbk("尚未轮询");
  std::string nothing_shown_yet = Utf8ToGbk("尚无画面");
  std::string gets_no_answer = Utf8ToGbk("不会收到回答");
  std::string no_result_file = Utf8ToGbk("结果文件 %1 不存在，热键后将显示开场画面");
  std::string fewer_than_three_fields = Utf8ToGbk("第 %1 行少于三个字段，将显示开场画面");
  std::string beyond_last_line = Utf8ToGbk("结果文件没有第 %1 行，将显示开场画面");
  std::string text_shrinks = Utf8ToGbk("第 %1 行文字太宽，屏幕将缩小显示");
  std::string not_gbk = Utf8ToGbk("第 %1 行含有不是 GBK 的字节");
  std::string list_separator = Utf8ToGbk("、");
  std::string seat_taken_twice = Utf8ToGbk("%1 号屏登记了两次：本屏 %2，另一块屏 %3");
  std::string lost_characters = Utf8ToGbk("第 %1 行有 GBK 没有的字符 %2，屏幕上将显示为“?”");
  PreviewHeadings headings{Utf8ToGbk("显示屏"), Utf8ToGbk("正在显示"), Utf8ToGbk("按结果热键后"),
                           Utf8ToGbk("提醒"), Utf8ToGbk("还没有显示屏连上来。")};
};

const Sentences& Texts() {
  static const Sentences sentences;
  return sentences;
}

// `sentence` with its "%1" replaced by `value`. A GBK trail byte is never "%", so the mark is
// found whole.
std::string Filled(const std::string& sentence, std::string_view value, std::string_view mark = "%1") {
  std::string filled = sentence;
  const std::size_t at = filled.find(mark);
  if (at != std::string::npos) filled.replace(at, mark.size(), value);
  return filled;
}

std::string PollAge(const std::optional<Clock::duration>& since_last_poll) {
  if (!since_last_poll) return Texts().never_polled;
  // Whole seconds: a screen that polls as it should reads "just now" and its row stays still.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*since_last_poll).count();
  if (seconds < 1) return Texts().polled_just_now;
  return Filled(Texts().polled_seconds_ago, std::to_string(seconds));
}

// A connection as the operator finds it: its address, or its number where that is unknown.
std::string ConnectionName(ConnectionId id, const std::function<std::string(ConnectionId)>& address_of) {
  std::string address = address_of ? address_of(id) : std::string();
  return address.empty() ? Utf8ToGbk("连接 ") + std::to_string(id) : address;
}

// Characters the window cannot show in GBK, by their numbers: "U+1F600、U+00E9".
std::string CodePoints(const std::vector<std::string>& characters) {
  std::string named;
  for (const std::string& character : characters) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(character.data());
    const std::size_t length = character.size();
    char32_t code = length == 1 ? bytes[0] : bytes[0] & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (bytes[i] & 0x3F);
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
    if (!named.empty()) named += Texts().list_separator;
    named += number;
  }
  return named;
}

std::string WarningText(const SeatWarning& warning, const std::string& file_name, ConnectionId own,
                        const std::function<std::string(ConnectionId)>& address_of) {
  const std::string line = std::to_string(warning.line);
  switch (warning.kind) {
    case PreviewWarning::kSeatTakenTwice:
      return Filled(Filled(Filled(Texts().seat_taken_twice, line), ConnectionName(own, address_of), "%2"),
                    ConnectionName(warning.other, address_of), "%3");
    case PreviewWarning::kNoResultFile:
      return Filled(Texts().no_result_file, file_name);
    case PreviewWarning::kFewerThanThreeFields:
      return Filled(Texts().fewer_than_three_fields, line);
    case PreviewWarning::kBeyondLastLine:
      return Filled(Texts().beyond_last_line, line);
    case PreviewWarning::kTextShrinks:
      return Filled(Texts().text_shrinks, line);
    case PreviewWarning::kNotGbk:
      return Filled(Texts().not_gbk, line);
    case PreviewWarning::kLostCharacters:
      return Filled(Filled(Texts().lost_characters, line), CodePoints(warning.characters), "%2");
  }
  return {};
}

// Points the tile at `shown`, which remembers what it was last given.
void ShowTile(const std::optional<screen::ScreenState>& state, bool fresh,
              std::optional<screen::ScreenState>& shown, const std::string& placeholder, PreviewTile& tile) {
  tile.changed = fresh || shown != state;
  if (tile.changed) shown = state;
  tile.screen = shown ? &*shown : nullptr;
  tile.placeholder = shown ? std::string() : placeholder;
}

void SetText(std::string text, std::string& shown, bool& changed, bool fresh) {
  changed = fresh || text != shown;
  shown = std::move(text);
}

}  // namespace

const PreviewHeadings& PreviewHeadingTexts() {
  return Texts().headings;
}

PreviewPresenter::PreviewPresenter(const ServerCore& core, ShownOnScreen on_air,
                                   std::function<std::string()> chosen_file, FileWatch& watch,
                                   ShrinkTest shrinks, std::function<Clock::time_point()> now)
    : core_(core),
      on_air_(std::move(on_air)),
      chosen_file_(std::move(chosen_file)),
      watch_(watch),
      shrinks_(std::move(shrinks)),
      now_(std::move(now)) {}

const PreviewPage& PreviewPresenter::Refresh() {
  const std::string path = chosen_file_();
  if (watch_.Refresh(path)) {
    table_.Clear();
    if (watch_.file()) table_.Load(*watch_.file());
  }
  // The name as it is stored, GBK, in whichever folder the program lies.
  file_name_ = path.substr(path.find_last_of("\\/") + 1);
  const std::vector<SeatPreview> seats = BuildPreview(
      core_, on_air_, watch_.file() ? &table_ : nullptr, now_(),
      [this](const screen::LabelState& label, int screen_width) { return Shrinks(label, screen_width); });

  page_.rows_changed = seats.size() != page_.rows.size();
  // A row that goes is forgotten whole: one that comes later is drawn anew.
  drawn_.resize(seats.size());
  page_.rows.resize(seats.size());
  for (std::size_t i = 0; i < seats.size(); ++i) ShowSeat(seats[i], drawn_[i], page_.rows[i]);
  return page_;
}

void PreviewPresenter::ShowSeat(const SeatPreview& seat, DrawnTiles& drawn, PreviewRow& row) const {
  const Sentences& texts = Texts();
  std::string status = Filled(texts.seat, seat.seat_text);
  status += '\n';
  status += seat.connected ? texts.connected : texts.not_connected;
  status += '\n';
  status += PollAge(seat.since_last_poll);
  SetText(std::move(status), row.seat, row.seat_changed, drawn.fresh);

  ShowTile(seat.on_air, drawn.fresh, drawn.on_air, texts.nothing_shown_yet, row.on_air);
  ShowTile(seat.next, drawn.fresh, drawn.next, texts.gets_no_answer, row.next);

  std::string warnings;
  for (const SeatWarning& warning : seat.warnings) {
    if (!warnings.empty()) warnings += "\n";
    warnings += WarningText(warning, file_name_, seat.connection, address_of_);
  }
  SetText(std::move(warnings), row.warnings, row.warnings_changed, drawn.fresh);
  drawn.fresh = false;
}

bool PreviewPresenter::Shrinks(const screen::LabelState& label, int screen_width) {
  // Measuring type is the costly part of a refresh, and the same texts come back every time.
  const auto key = std::make_tuple(label.caption, label.left, label.box, screen_width);
  const auto known = known_shrinks_.find(key);
  if (known != known_shrinks_.end()) return known->second;
  if (known_shrinks_.size() > kMaxRememberedTexts) known_shrinks_.clear();
  return known_shrinks_[key] = shrinks_(label, screen_width);
}

}  // namespace server
