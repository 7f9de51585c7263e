// The server's rules, driven as the window drives them: each case is a script of connects,
// reads, closes, failures, hotkeys and clock ticks, and the sends and closes it must cause.
#include "server_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "message_bytes.h"

namespace server {
namespace {

using namespace std::chrono_literals;
namespace bytes = testsupport::bytes;

// The same prefix and separator are given to the core and to Line, so expected seat lines match
// the core's byte for byte.
constexpr std::string_view kPrefix = "Seat ";
constexpr std::string_view kSeparator = " fd: ";

// ---- Script steps ---------------------------------------------------------------------------

struct Step {
  // Calls one core entry with the clock time the script has reached, and returns the effects it
  // produced.
  std::function<Effects(ServerCore&, Clock::time_point)> run;
  Clock::duration wait{};  // how long the clock moves on before this step
};

// Each builder wraps one ServerCore entry; steps that ignore the time still receive it.
Step Connect(ConnectionId id) {
  return {[id](ServerCore& core, Clock::time_point now) { return core.Connected(id, now); }};
}
Step Read(ConnectionId id, std::string data) {
  return {[id, data](ServerCore& core, Clock::time_point now) { return core.Received(id, data, now); }};
}
Step PeerCloses(ConnectionId id) {
  return {[id](ServerCore& core, Clock::time_point) { return core.Closed(id); }};
}
Step Fails(ConnectionId id) {
  return {[id](ServerCore& core, Clock::time_point) { return core.Failed(id); }};
}
// The optional text is the table handed over with the hotkey, as the results cases pass kTable.
Step Press(DisplayMode mode, std::optional<std::string> file = std::nullopt) {
  return {[mode, file](ServerCore& core, Clock::time_point) { return core.HotKey(mode, file); }};
}
Step Choose(ResultTextChoice choice) {
  return {[choice](ServerCore& core, Clock::time_point) { return core.ChoiceChanged(choice); }};
}
Step DoubleClick() {
  return {[](ServerCore& core, Clock::time_point) { return core.ResendRoster(); }};
}
Step StopListening() {
  return {[](ServerCore& core, Clock::time_point) { return core.Stop(); }};
}
// The clock moves on by `wait`, then the window's timer ticks.
Step TickAfter(Clock::duration wait) {
  return {[](ServerCore& core, Clock::time_point now) { return core.Tick(now); }, wait};
}

// `step`, once the clock has moved on by `wait`.
Step After(Clock::duration wait, Step step) {
  // Overrides only the wait; the step's own call is unchanged.
  step.wait = wait;
  return step;
}

// ---- Expected effects -----------------------------------------------------------------------

Effect Sent(ConnectionId id, std::string data) {
  // Fields go in the order kind, connection, bytes; a close carries no bytes.
  return {Effect::Kind::Send, id, std::move(data)};
}
Effect Closed(ConnectionId id) {
  return {Effect::Kind::Close, id, {}};
}

using Seats = std::vector<std::pair<std::string, ConnectionId>>;

// Builds the expected roster: a header holding the seat count, then each seat's entry in list
// order.
std::string Roster(const Seats& seats) {
  std::string roster = bytes::RosterHeader(static_cast<std::int32_t>(seats.size()));
  for (const auto& [text, id] : seats) roster += bytes::RosterEntry(text, id);
  return roster;
}
// The roster of `seats` to every seat, in list order.
std::vector<Effect> RosterToAll(const Seats& seats) {
  std::vector<Effect> out;
  // Sends one copy per seat record, so a connection holding two seats receives two copies.
  for (const auto& seat : seats) out.push_back(Sent(seat.second, Roster(seats)));
  return out;
}
// Appends b to a copy of a; nested calls build the expected effects in order.
std::vector<Effect> Then(std::vector<Effect> a, const std::vector<Effect>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Register and Poll take a single-character seat, with their byte layouts coming from
// message_bytes.
std::string Register(char seat) {
  return bytes::Register(seat);
}
std::string RegisterText(const std::string& text) {
  // Unlike Register, this carries any seat text ended by a zero byte: leading spaces, a $ prefix
  // or hundreds of bytes.
  return bytes::Signature(14, 10) + text + '\0';
}
std::string Poll(char seat) {
  return bytes::Poll(seat);
}
// Splash and Empty replies carry one zero byte under codes 10 and 11; a result reply carries its
// text under code 15.
std::string Splash(char seat) {
  return bytes::Reply(seat, 10, std::string(1, '\0'));
}
std::string Empty(char seat) {
  return bytes::Reply(seat, 11, std::string(1, '\0'));
}
std::string Result(char seat, const std::string& text) {
  return bytes::Reply(seat, 15, text);
}

const std::string kTable = "P1\tQ1\t10\nP2\tQ2\t20\nonly\ttwo\n";

struct CoreCase {
  const char* name;
  std::vector<Step> script;
  std::vector<Effect> expected;  // sends and closes, in order
  std::vector<std::string> seat_lines_after;
};

std::string Line(const std::string& seat, ConnectionId id) {
  return std::string(kPrefix) + seat + std::string(kSeparator) + std::to_string(id);
}

// The scripts also show several other rules. A message cut across two reads is handled once it is
// whole, and stray bytes before a signature are skipped. A 5000-byte unterminated tail closes its
// connection, and a reused id drops the old connection. Stopping closes every connection without a
// roster and forgets the mode.
std::vector<CoreCase> Cases() {
  // Connection 4 sends six registers for seat 1 in one read. Each of the first five appends and
  // sends the growing roster to every seat. The sixth closes connection 4 and drops its five
  // seats, and then the roster goes to seat 2 alone.
  std::string greedy_script_reads;
  for (int i = 0; i < 6; ++i) greedy_script_reads += Register('1');
  std::vector<Effect> greedy;
  {
    Seats seats = {{"2", 3}};
    for (int i = 0; i < 5; ++i) {
      seats.push_back({"1", 4});
      greedy = Then(greedy, RosterToAll(seats));
    }
    greedy.push_back(Closed(4));
    greedy = Then(greedy, RosterToAll({{"2", 3}}));
  }

  // In the silence cases the clock starts at zero. Seat 2, last heard at 0, is closed by the tick
  // at exactly 10 s, not at 9.999 s, while seat 1, heard at 6 s, survives the tick at 15 s. A
  // connection with no seat, or one that left its seat, is closed only at 60 s. In results mode a
  // poll is answered under the poll's seat. A hotkey or choice change instead sends to every seat
  // under its registered text.
  return {
      {"a register is answered with the roster, to every seat",
       {Connect(3), Connect(4), Read(3, Register('1')), Read(4, Register('2'))},
       Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}, {"2", 4}})),
       {Line("1", 3), Line("2", 4)}},
      {"two messages in one read are both handled; a cut one waits for its end",
       {Connect(3), Read(3, Register('1') + Register('2')), Read(3, bytes::Leave('2').substr(0, 9)),
        Read(3, bytes::Leave('2').substr(9))},
       Then(Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}, {"2", 3}})), RosterToAll({{"1", 3}})),
       {Line("1", 3)}},
      {"bytes that cannot begin a signature are skipped within the read",
       {Connect(3), Read(3, "XYZ" + Register('1'))},
       RosterToAll({{"1", 3}}),
       {Line("1", 3)}},
      {"a tail that outgrows its bound closes the connection and takes its seat",
       {Connect(3), Connect(4), Read(3, Register('1')), Read(4, Register('2')),
        Read(4, bytes::Signature(14, 10) + std::string(5000, '7'))},
       Then(Then(Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}, {"2", 4}})), {Closed(4)}),
            RosterToAll({{"1", 3}})),
       {Line("1", 3)}},
      {"a leave and then a close each send the roster",
       {Connect(3), Connect(4), Read(3, Register('1')), Read(4, Register('2')), Read(4, bytes::Leave('2')),
        PeerCloses(4)},
       Then(Then(Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}, {"2", 4}})), RosterToAll({{"1", 3}})),
            RosterToAll({{"1", 3}})),
       {Line("1", 3)}},
      {"a leave by another connection removes nothing but sends the roster",
       {Connect(3), Connect(4), Read(3, Register('1')), Read(4, bytes::Leave('1'))},
       Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}})),
       {Line("1", 3)}},
      {"polls without a seat: splash mode answers, result mode and no mode do not",
       {Connect(3), Read(3, Poll('9')), Press(DisplayMode::Splash), Read(3, Poll('9')),
        Press(DisplayMode::Results, kTable), Read(3, Poll('1'))},
       {Sent(3, Splash('9'))},
       {}},
      {"result mode answers each seat from its line of the table",
       {Connect(3), Read(3, Register('2')), Connect(4), Read(4, RegisterText(" 3")), Connect(5),
        Read(5, Register('5')), Press(DisplayMode::Results, kTable), Read(3, Poll('2')), Read(4, Poll('3')),
        Read(5, Poll('5')), Choose(ResultTextChoice::ScoreOnly), Read(3, Poll('2'))},
       Then(Then(Then(RosterToAll({{"2", 3}}), RosterToAll({{"2", 3}, {" 3", 4}})),
                 RosterToAll({{"2", 3}, {" 3", 4}, {"5", 5}})),
            {Sent(3, Result('2', "Q2,20")), Sent(4, bytes::Reply(' ', 11, std::string(2, '\0'))),
             Sent(5, Empty('5')), Sent(3, Result('2', "Q2,20")), Sent(4, Empty('3')), Sent(5, Empty('5')),
             Sent(3, Result('2', "-1,20")), Sent(4, bytes::Reply(' ', 11, std::string(2, '\0'))),
             Sent(5, Empty('5')), Sent(3, Result('2', "-1,20"))}),
       {Line("2", 3), Line(" 3", 4), Line("5", 5)}},
      {"an error on a connection without seats closes it and sends no roster",
       {Connect(3), Connect(4), Read(3, Register('1')), Fails(4)},
       Then(RosterToAll({{"1", 3}}), {Closed(4)}),
       {Line("1", 3)}},
      {"an error on a seat's connection takes the seat and tells the others",
       {Connect(3), Connect(4), Read(3, Register('1')), Read(4, Register('2')), Fails(4)},
       Then(Then(Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}, {"2", 4}})), {Closed(4)}),
            RosterToAll({{"1", 3}})),
       {Line("1", 3)}},
      {"the sixth register on one connection drops it with all its seats",
       {Connect(3), Read(3, Register('2')), Connect(4), Read(4, greedy_script_reads)},
       Then(RosterToAll({{"2", 3}}), greedy),
       {Line("2", 3)}},
      {"a seat number outside 1 to 5 is a leave, then the connection is closed",
       {Connect(3), Read(3, Register('1')), Connect(4), Read(4, Register('6')), Read(4, Register('2'))},
       Then(Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}})), {Closed(4)}),
       {Line("1", 3)}},
      {"a seat text that is no number is a leave; the connection stays",
       {Connect(3), Read(3, Register('1')), Connect(4), Read(4, RegisterText("")), Read(4, Register('2'))},
       Then(Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}})), RosterToAll({{"1", 3}, {"2", 4}})),
       {Line("1", 3), Line("2", 4)}},
      {"a seat text too long for a record is ignored altogether",
       {Connect(3), Read(3, Register('1')), Connect(4), Read(4, RegisterText(std::string(300, ' ') + "2"))},
       RosterToAll({{"1", 3}}),
       {Line("1", 3)}},
      {"a double-click sends the roster again; with no seats nothing",
       {DoubleClick(), Connect(3), Read(3, Register('4')), DoubleClick()},
       Then(RosterToAll({{"4", 3}}), RosterToAll({{"4", 3}})),
       {Line("4", 3)}},
      {"a reused id means the old connection is gone",
       {Connect(3), Read(3, Register('1')), Connect(4), Read(4, Register('2')), Connect(4)},
       Then(Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}, {"2", 4}})), RosterToAll({{"1", 3}})),
       {Line("1", 3)}},
      {"stopping closes everyone, sends no roster and forgets the mode",
       {Connect(3), Read(3, Register('1')), Press(DisplayMode::Splash), Connect(4), StopListening(),
        Connect(5), Read(5, Poll('1'))},
       Then(RosterToAll({{"1", 3}}), {Sent(3, Splash('1')), Closed(3), Closed(4)}),
       {}},
      {"a hotkey sends every seat at once what a poll with its seat text would get",
       {Connect(3), Read(3, Register('1')), Connect(4), Read(4, RegisterText(" 2")), Connect(5),
        Read(5, RegisterText("$4")), Connect(6), Read(6, Register('5')), Read(6, Register('3')), Connect(7),
        Press(DisplayMode::Splash), Press(DisplayMode::Results, kTable), Choose(ResultTextChoice::UnitName)},
       Then(Then(Then(Then(Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}, {" 2", 4}})),
                           RosterToAll({{"1", 3}, {" 2", 4}, {"$4", 5}})),
                      RosterToAll({{"1", 3}, {" 2", 4}, {"$4", 5}, {"5", 6}})),
                 RosterToAll({{"1", 3}, {" 2", 4}, {"$4", 5}, {"5", 6}, {"3", 6}})),
            // Not to the seat named in hexadecimal, nor to the connection without a seat; the
            // connection with two seats hears once, for its first.
            {Sent(3, Splash('1')), Sent(4, bytes::Reply(' ', 10, std::string(2, '\0'))), Sent(6, Splash('5')),
             Sent(3, Result('1', "Q1,10")), Sent(4, Result(' ', "Q2,20")), Sent(6, Empty('5')),
             Sent(3, Result('1', "P1,10")), Sent(4, Result(' ', "P2,20")), Sent(6, Empty('5'))}),
       {Line("1", 3), Line(" 2", 4), Line("$4", 5), Line("5", 6), Line("3", 6)}},
      {"a seat silent for ten seconds is closed like a closed connection",
       {Connect(3), Read(3, Register('1')), Connect(4), Read(4, Register('2')), After(6s, Read(3, Poll('1'))),
        TickAfter(3999ms), TickAfter(1ms), TickAfter(5s)},
       Then(Then(Then(RosterToAll({{"1", 3}}), RosterToAll({{"1", 3}, {"2", 4}})), {Closed(4)}),
            RosterToAll({{"1", 3}})),
       {Line("1", 3)}},
      {"a connection without a seat may stay silent for a minute",
       {Connect(3), Connect(4), Read(4, Register('2')), Read(4, bytes::Leave('2')), TickAfter(59s),
        TickAfter(1s)},
       Then(RosterToAll({{"2", 4}}), {Closed(3), Closed(4)}),
       {}},
      {"any bytes count as a sign of life, garbage too",
       {Connect(3), Read(3, Register('1')), After(9s, Read(3, "?")), TickAfter(9s), TickAfter(1s)},
       Then(RosterToAll({{"1", 3}}), {Closed(3)}),
       {}},
  };
}

class CoreScript : public testing::TestWithParam<CoreCase> {};

// Summarizes effects as kind, connection and byte count only, so a failure shows the order of
// sends and closes without dumping binary payloads.
std::string Describe(const Effects& effects) {
  std::string text;
  for (const Effect& e : effects) {
    text += e.kind == Effect::Kind::Send ? "send " : "close ";
    text += std::to_string(e.connection);
    if (e.kind == Effect::Kind::Send) text += " (" + std::to_string(e.bytes.size()) + " bytes)";
    text += "\n";
  }
  return text;
}

// The clock starts at the zero time point and moves on by each step's wait before its call.
// SeatsChanged effects are dropped here and counted separately below.
TEST_P(CoreScript, SendsAndClosesAsExpected) {
  const CoreCase& c = GetParam();
  ServerCore core{std::string(kPrefix), std::string(kSeparator)};
  Clock::time_point now{};
  Effects seen;
  for (const Step& step : c.script) {
    now += step.wait;
    for (Effect& effect : step.run(core, now))
      if (effect.kind != Effect::Kind::SeatsChanged) seen.push_back(std::move(effect));
  }
  EXPECT_EQ(seen, c.expected) << "seen:\n" << Describe(seen) << "expected:\n" << Describe(c.expected);
  // After the script, the core's display lines must match exactly, in registration order.
  EXPECT_EQ(core.seat_lines(), c.seat_lines_after);
}

// Test names allow only letters, digits and underscores, so every other byte of the sentence
// becomes '_'.
INSTANTIATE_TEST_SUITE_P(Scripts, CoreScript, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CoreCase>& param_info) {
                           std::string name;
                           for (const char* p = param_info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(CoreSilence, LimitsCanBeSetForTheCore) {
  // The first limit applies to connections holding a seat and the second to those without. So the
  // seat on 3 is closed at 2 s, and the seatless 4 at 3 s.
  ServerCore core{std::string(kPrefix), std::string(kSeparator), SilenceLimits{2s, 3s}};
  const Clock::time_point start{};
  core.Connected(3, start);
  core.Received(3, Register('1'), start);
  core.Connected(4, start);
  EXPECT_EQ(core.Tick(start + 1999ms), Effects{});
  // Closing a seat adds SeatsChanged with connection 0 and no bytes. No roster is sent because no
  // seats remain.
  EXPECT_EQ(core.Tick(start + 2s), (Effects{Closed(3), {Effect::Kind::SeatsChanged, 0, {}}}));
  EXPECT_EQ(core.Tick(start + 3s), Effects{Closed(4)});
  EXPECT_EQ(core.connection_count(), 0u);
}

// SeatsChanged appears once for a register and once for closing a connection that held a seat. It
// does not appear for a poll, or for a leave naming a seat the connection does not hold.
TEST(CoreSeatsChanged, ReportedWhenTheSeatLinesChange) {
  ServerCore core{std::string(kPrefix), std::string(kSeparator)};
  auto changed = [](const Effects& effects) {
    return std::count_if(effects.begin(), effects.end(),
                         [](const Effect& e) { return e.kind == Effect::Kind::SeatsChanged; });
  };
  EXPECT_EQ(changed(core.Connected(3, {})), 0);
  EXPECT_EQ(changed(core.Received(3, Register('1'), {})), 1);
  EXPECT_EQ(changed(core.Received(3, Poll('1'), {})), 0);
  EXPECT_EQ(changed(core.Received(3, bytes::Leave('2'), {})), 0);
  EXPECT_EQ(changed(core.Closed(3)), 1);
}

}  // namespace
}  // namespace server
