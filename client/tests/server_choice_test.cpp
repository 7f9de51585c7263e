// The choice among servers that announce themselves, and when a screen's server has started anew,
// as sequences of announcements heard.
#include "server_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace client {
namespace {

constexpr std::uint32_t kA = 0x0100000A;  // 10.0.0.1 in network byte order
constexpr std::uint32_t kB = 0x0200000A;  // 10.0.0.2
constexpr std::uint32_t kC = 0x0300000A;  // 10.0.0.3

// One step: an announcement heard (or, with `tries`, the screen trying its chosen server).
struct Step {
  std::uint32_t sender;
  // The same sender announcing a different identity counts as a new start, as in
  // restart_after_a_try_is_new.
  std::uint64_t identity;
  std::string hall;
  // Whether the screen is connected when the announcement is heard. A start heard while connected
  // is answered kOwn, not kOwnAnew.
  bool connected;
  Heard expected;
  // When true, the other fields are not read; the step calls Trying instead of Hear.
  bool tries = false;
};

struct ChoiceCase {
  const char* name;
  bool search;  // else the address kA is typed
  std::string wanted_hall;
  std::vector<Step> steps;
  std::uint32_t chosen;  // 0: none
  // Expected OthersAnswered() after all steps. In hall_picks_its_server_among_others, servers of
  // another hall or with no hall leave it false.
  bool others_answered;
};

// A step that only marks the chosen server as tried, so that later announcements of the same
// identity count as already known.
Step Tries() {
  return {0, 0, "", false, Heard::kNotOwn, true};
}

class ServerChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ServerChoiceTest, FollowsTheAnnouncements) {
  const ChoiceCase& c = GetParam();
  // Search starts with no server and picks from what it hears; Fixed starts bound to the typed
  // address kA.
  ServerChoice choice = c.search ? ServerChoice::Search(c.wanted_hall) : ServerChoice::Fixed(kA);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    if (step.tries) {
      choice.Trying();
      continue;
    }
    // Every announcement carries port 6688; only the sender, identity and hall differ between
    // steps.
    EXPECT_EQ(choice.Hear(step.sender, {6688, step.identity, step.hall}, step.connected), step.expected)
        << "step " << i;
  }
  // An empty Chosen() is compared as 0, matching the "none" convention of the chosen field.
  EXPECT_EQ(choice.Chosen() ? choice.Chosen()->address : 0, c.chosen);
  EXPECT_EQ(choice.OthersAnswered(), c.others_answered);
}

// The cases show that a repeated identity stays kOwnAnew until Trying or a connection has marked
// it known. A wanted hall with blanks around it still matches "Hall B". A hall follows its server
// to a new computer unless the announcement comes while connected. A typed address ignores both
// other senders and hall names.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ServerChoiceTest,
    testing::Values(
        ChoiceCase{"first_heard_is_taken_others_counted",
                   true, "",
                   {{kA, 1, "", false, Heard::kOwnAnew}, {kB, 2, "", false, Heard::kNotOwn},
                    {kA, 1, "", false, Heard::kOwnAnew}},
                   kA, true},
        ChoiceCase{"tried_start_is_not_new",
                   true, "",
                   {{kA, 1, "", false, Heard::kOwnAnew}, Tries(), {kA, 1, "", false, Heard::kOwn}},
                   kA, false},
        ChoiceCase{"restart_after_a_try_is_new",
                   true, "",
                   {{kA, 1, "", false, Heard::kOwnAnew}, Tries(), {kA, 2, "", false, Heard::kOwnAnew}},
                   kA, false},
        ChoiceCase{"start_heard_while_connected_is_the_connected_one",
                   true, "",
                   {{kA, 1, "", true, Heard::kOwn}, {kA, 1, "", false, Heard::kOwn},
                    {kA, 5, "", false, Heard::kOwnAnew}},
                   kA, false},
        ChoiceCase{"another_server_never_replaces_the_first_without_a_hall",
                   true, "",
                   {{kA, 1, "", false, Heard::kOwnAnew}, Tries(), {kB, 7, "", false, Heard::kNotOwn},
                    {kB, 8, "", false, Heard::kNotOwn}},
                   kA, true},
        ChoiceCase{"hall_picks_its_server_among_others",
                   true, "Hall B",
                   {{kA, 1, "Hall A", false, Heard::kNotOwn}, {kB, 2, "Hall B", false, Heard::kOwnAnew},
                    {kC, 3, "", false, Heard::kNotOwn}},
                   kB, false},
        ChoiceCase{"hall_name_is_compared_as_announced",
                   true, "  Hall B\t",
                   {{kB, 2, "Hall B", false, Heard::kOwnAnew}},
                   kB, false},
        ChoiceCase{"hall_follows_its_server_to_another_computer",
                   true, "Hall B",
                   {{kA, 1, "Hall B", false, Heard::kOwnAnew}, Tries(), {kB, 2, "Hall B", false, Heard::kOwnAnew}},
                   kB, false},
        ChoiceCase{"hall_keeps_its_server_against_a_known_other",
                   true, "Hall B",
                   {{kA, 1, "Hall B", false, Heard::kOwnAnew}, Tries(), {kB, 2, "Hall B", true, Heard::kNotOwn},
                    {kA, 1, "Hall B", true, Heard::kOwn}, {kB, 2, "Hall B", false, Heard::kNotOwn}},
                   kA, true},
        ChoiceCase{"typed_address_hears_only_itself",
                   false, "",
                   {{kB, 1, "", false, Heard::kNotOwn}, {kA, 2, "Hall", false, Heard::kOwnAnew}},
                   kA, true},
        ChoiceCase{"typed_address_tried_before_any_start_heard",
                   false, "",
                   {Tries(), {kA, 2, "", false, Heard::kOwnAnew}, Tries(), {kA, 2, "", false, Heard::kOwn},
                    {kA, 3, "", false, Heard::kOwnAnew}},
                   kA, false},
        ChoiceCase{"typed_address_ignores_hall_names",
                   false, "",
                   {{kA, 2, "Hall X", true, Heard::kOwn}},
                   kA, false},
        ChoiceCase{"nothing_heard", true, "", {Tries()}, 0, false}),
    [](const testing::TestParamInfo<ChoiceCase>& param_info) { return param_info.param.name; });

TEST(DottedIPv4Test, WritesTheBytesInOrder) {
  EXPECT_EQ(DottedIPv4(kA), "10.0.0.1");
  EXPECT_EQ(DottedIPv4(0xFFFFFFFF), "255.255.255.255");
  EXPECT_EQ(DottedIPv4(0x0101A8C0), "192.168.1.1");
}

}  // namespace
}  // namespace client
