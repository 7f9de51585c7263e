// The options reader both programs parse their command lines with: the two spellings of a value,
// names that only begin like an option, and the refusals in the programs' words.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command_line_options.h"

namespace {

// One TakeOption case. what labels the case in failure output, taken is the expected return value,
// value and error are what the call leaves in its out-parameters, and index_after is where the
// index ends up.
struct ReadCase {
  const char* what;
  std::vector<std::string> args;
  bool taken;
  std::optional<std::string> value;
  std::string error;
  std::size_t index_after;
};

// Every case starts at index 0 with the name "--seat". The index moves to 1 only when the value is
// the next argument: "--seat=3" leaves it at 0. A missing value still counts as taken, but leaves
// no value and an error. The name must match whole, so "--seats" and "--seatx=3" are not taken.
TEST(TakeOption, ReadsBothSpellingsAndRefusesAMissingValue) {
  const ReadCase cases[] = {
      {"value after a space", {"--seat", "3", "--x"}, true, "3", "", 1},
      {"value after =", {"--seat=3"}, true, "3", "", 0},
      {"empty value after =", {"--seat="}, true, "", "", 0},
      {"a value that looks like an option", {"--seat", "--help"}, true, "--help", "", 1},
      {"missing at the end", {"--seat"}, true, std::nullopt, "--seat 后面缺少值", 0},
      {"a longer name", {"--seats", "3"}, false, std::nullopt, "", 0},
      {"a longer name with =", {"--seatx=3"}, false, std::nullopt, "", 0},
      {"another option", {"--help"}, false, std::nullopt, "", 0},
  };
  // Fresh out-parameters for each case keep one case's leftovers from satisfying the next.
  for (const ReadCase& c : cases) {
    std::size_t i = 0;
    std::optional<std::string> value;
    std::string error;
    EXPECT_EQ(command_line::TakeOption(c.args, i, "--seat", value, error), c.taken) << c.what;
    EXPECT_EQ(value, c.value) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(i, c.index_after) << c.what;
  }
}

// Only the lower-case words on and off are accepted, so "ON" is refused.
TEST(TakeOnOff, TakesOnlyOnOrOff) {
  struct Case {
    std::vector<std::string> args;
    std::optional<bool> value;
    std::string error;
  };
  const Case cases[] = {
      {{"--web", "on"}, true, ""},
      {{"--web=off"}, false, ""},
      {{"--web", "yes"}, std::nullopt, "--web 只能是 on 或 off，不能是“yes”"},
      {{"--web=ON"}, std::nullopt, "--web 只能是 on 或 off，不能是“ON”"},
      {{"--web"}, std::nullopt, "--web 后面缺少 on 或 off"},
  };
  for (const Case& c : cases) {
    std::size_t i = 0;
    std::optional<bool> value;
    std::string error;
    // The call reports true even for a refusal. The refusal shows instead as an empty value
    // together with an error text.
    EXPECT_TRUE(command_line::TakeOnOff(c.args, i, "--web", value, error)) << c.args[0];
    EXPECT_EQ(value, c.value) << c.args[0];
    EXPECT_EQ(error, c.error) << c.args[0];
  }
}

// The refusal text is built from the argument exactly as given.
TEST(UnknownArgument, NamesTheArgument) {
  EXPECT_EQ(command_line::UnknownArgument("--bogus"), "不认识的参数：--bogus");
}

}  // namespace
