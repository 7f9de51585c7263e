// Result files as the server reads them: any bytes load into a table whose lines split into
// fields by the tab rule, and every poll in result mode gets a well-formed reply from it.
//
// An input picks the text choice and whether the file opens with a UTF-8 byte-order mark; the
// rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "blank_trim.h"
#include "fuzz_input.h"
#include "gbk_utf8.h"
#include "poll_answer.h"
#include "result_file.h"
#include "result_table.h"
#include "wire_format.h"

namespace {

void CheckFields(std::string_view line) {
  const std::vector<std::string_view> fields = server::SplitFields(line);
  const char* previous_end = line.data();
  for (std::string_view field : fields) {
    // Fields are pieces of the line, in order, never empty, and never begin with a tab.
    FUZZ_CHECK(!field.empty());
    FUZZ_CHECK(field.data() >= previous_end && field.data() + field.size() <= line.data() + line.size());
    FUZZ_CHECK(field.front() != '\t');
    // Only tabs lie before, between and after the fields.
    for (const char* p = previous_end; p < field.data(); ++p) FUZZ_CHECK(*p == '\t');
    previous_end = field.data() + field.size();
  }
  for (const char* p = previous_end; p < line.data() + line.size(); ++p) FUZZ_CHECK(*p == '\t');
}

void CheckTable(const server::ResultTable& table, server::ResultTextChoice choice) {
  for (std::size_t n = 1; n <= table.LineCount(); ++n) {
    const std::string_view line = table.Line(n);
    FUZZ_CHECK(line.size() <= server::ResultTable::kMaxLineLength);
    FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
    CheckFields(line);
    CheckFields(strings::TrimBlanks(line));
  }
  // Seats 1 to 5 poll in result mode: a seat within the table gets its line, any other an
  // empty reply; never nothing.
  for (char seat = '1'; seat <= '5'; ++seat) {
    const std::string poll = wire::BuildPoll(std::string(1, seat));
    const auto reply =
        server::AnswerPoll(poll, server::DisplayMode::Results, std::string(1, seat), table, choice);
    FUZZ_CHECK(reply.has_value());
    const wire::ClientMessage read = wire::ReadClientMessage(*reply);
    FUZZ_CHECK(read.kind == wire::ClientMessageKind::Reply);
    const std::size_t n = static_cast<std::size_t>(seat - '0');
    if (read.code == wire::ReplyCode::Result) {
      FUZZ_CHECK(n <= table.LineCount());
      FUZZ_CHECK(reply->substr(wire::kReplyHeaderLength) ==
                 server::ResultTextOf(strings::TrimBlanks(table.Line(n)), choice));
    } else {
      FUZZ_CHECK(read.code == wire::ReplyCode::Empty);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t how = in.Byte();
  const auto choice = static_cast<server::ResultTextChoice>(how % 3);
  std::string file(in.Rest());
  // A file saved as UTF-8 with its mark is converted to GBK when it loads.
  if (how & 4) file = platform::Utf8ToGbk(file);

  server::ResultTable table;
  table.Load(file);
  FUZZ_CHECK(table.text().size() <= file.size());
  CheckTable(table, choice);
  CheckFields(file);
  return 0;
}
