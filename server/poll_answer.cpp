/*
 * Turns a screen's poll into its reply: DecideAnswer weighs the display mode, the connection's
 * seat text and the result table, finds the seat's line, builds the result text from that line's
 * tab-separated fields and has the wire format build the bytes. Next to the bytes it keeps the
 * reply code and text as the screen will read them; AnswerPoll drops that part.
 */
#include "poll_answer.h"

#include <algorithm>
#include <charconv>

#include "blank_trim.h"
#include "wire_format.h"

namespace server {

DisplayMode DisplayModeOf(std::string_view mode_text) {
  // Matched exactly: a lower-case "a", or "A" with blanks around it, sets no mode.
  if (mode_text == "A") return DisplayMode::Splash;
  if (mode_text == "B") return DisplayMode::Results;
  return DisplayMode::None;
}

bool IsAllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == '\t') ++pos;
    // Trailing tabs add no empty field: "a\t\t" gives the single field "a".
    if (pos == line.size()) break;
    const std::size_t begin = pos;
    while (pos < line.size() && line[pos] != '\t') {
      const char c = line[pos++];
      // A quote skips to the next quote of its kind, or to the end of the line when none follows,
      // so "x'y\tz" stays one field.
      if (c != '\'' && c != '"') continue;
      while (pos < line.size() && line[pos] != c) ++pos;
      if (pos < line.size()) ++pos;  // the closing quote
    }
    fields.push_back(line.substr(begin, pos - begin));
  }
  return fields;
}

std::string ResultTextOf(std::string_view line, ResultTextChoice choice) {
  const std::vector<std::string_view> fields = SplitFields(line);
  if (fields.size() < 3) return {};
  std::string text;
  switch (choice) {
    case ResultTextChoice::UnitName:
      text.append(fields[0]);
      break;
    case ResultTextChoice::SecondName:
      text.append(fields[1]);
      break;
    case ResultTextChoice::ScoreOnly:
      // This choice puts the text -1 where a name would go: "A\tB\t90" gives "-1,90", against
      // "A,90" for the first column.
      text.append("-1");
      break;
  }
  text.append(",").append(fields[2]);
  return text;
}

std::optional<PollAnswer> DecideAnswer(std::string_view poll, DisplayMode mode,
                                       const std::optional<std::string>& seat_text, const ResultTable& table,
                                       ResultTextChoice choice) {
  // A poll without its seat byte has no room for a reply code in the replies built from it;
  // the screens never send one, and it gets no answer.
  if (poll.size() < wire::kSignatureLength + 1) return std::nullopt;
  const auto splash = [&] { return PollAnswer{wire::BuildSplashReply(poll), {wire::ReplyCode::Splash, {}}}; };
  const auto empty = [&] { return PollAnswer{wire::BuildEmptyReply(poll), {wire::ReplyCode::Empty, {}}}; };
  if (mode == DisplayMode::Splash) return splash();
  if (mode != DisplayMode::Results) return std::nullopt;

  const std::string_view seat =
      strings::TrimBlanks(seat_text ? std::string_view(*seat_text) : std::string_view());
  // A blank or non-numeric seat gets no answer at all, not an empty reply.
  if (seat.empty() || !IsAllDigits(seat)) return std::nullopt;
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(seat.data(), seat.data() + seat.size(), number);
  // A number too large for size_t, or past the last line, gets an empty reply: seat 7 with five
  // lines loaded is answered empty.
  if (error != std::errc() || number > table.LineCount()) return empty();

  std::string text = ResultTextOf(strings::TrimBlanks(table.Line(number)), choice);
  if (text.empty()) return empty();
  // The bytes carry the whole text; only the recorded content is cut at the first 0 byte, and when
  // there is none, find gives npos and the min keeps all of it.
  std::string bytes = wire::BuildResultReply(poll, text);
  // A screen reads the result text up to its first 0 byte.
  text.resize(std::min(text.size(), text.find('\0')));
  return PollAnswer{std::move(bytes), {wire::ReplyCode::Result, std::move(text)}};
}

std::optional<std::string> AnswerPoll(std::string_view poll, DisplayMode mode,
                                      const std::optional<std::string>& seat_text, const ResultTable& table,
                                      ResultTextChoice choice) {
  std::optional<PollAnswer> answer = DecideAnswer(poll, mode, seat_text, table, choice);
  if (!answer) return std::nullopt;
  return std::move(answer->bytes);
}

}  // namespace server
