// What the server answers to a poll: nothing, a splash reply, an empty reply or the polling
// seat's line of the result table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result_table.h"
#include "wire_format.h"

namespace server {

// What polls are answered with: nothing, a splash reply, or the seat's line of the result table.
enum class DisplayMode { None, Splash, Results };

// The mode a hotkey's stored mode text sets: "A" splash, "B" results, any other text none.
DisplayMode DisplayModeOf(std::string_view mode_text);

// Which name goes with the score.
enum class ResultTextChoice { UnitName, SecondName, ScoreOnly };

// True when every byte is a decimal digit; true for the empty text.
bool IsAllDigits(std::string_view text);

// Fields separated by runs of tabs (no empty fields). A ' or " opens a quoted stretch up to the
// next quote of the same kind or the end of the line; tabs in it do not split, and the quotes
// stay in the field.
std::vector<std::string_view> SplitFields(std::string_view line);

// The result text for a table line, empty when the line has fewer than three fields.
std::string ResultTextOf(std::string_view line, ResultTextChoice choice);

// A reply as the screen will read it: its code and, for a result reply, the result text.
struct ReplyContent {
  wire::ReplyCode code = wire::ReplyCode::Empty;
  std::string result_text;
  friend bool operator==(const ReplyContent&, const ReplyContent&) = default;
};

// A reply's bytes and what they say.
struct PollAnswer {
  std::string bytes;
  ReplyContent content;
};

// The answer to `poll` (whole, with its signature), or nullopt when none is sent. `seat_text` is
// that of the polling connection's first seat record, nullopt when it has none.
std::optional<PollAnswer> DecideAnswer(std::string_view poll, DisplayMode mode,
                                       const std::optional<std::string>& seat_text, const ResultTable& table,
                                       ResultTextChoice choice);

// The reply's bytes alone.
std::optional<std::string> AnswerPoll(std::string_view poll, DisplayMode mode,
                                      const std::optional<std::string>& seat_text, const ResultTable& table,
                                      ResultTextChoice choice);

}  // namespace server
