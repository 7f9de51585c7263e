// The on-air log keeps, for each connection, the screen that the replies sent on it make: the
// same screen that the client builds from the bytes it reads.
#include "on_air.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "message_bytes.h"
#include "reply_state.h"

namespace server {
namespace {

namespace bytes = testsupport::bytes;
using screen::ScoreLabel;

const Clock::time_point kStart{};

// The screen a client makes of every reply in `effects` sent on `id`, from the bytes alone.
void ReadAsTheClient(const Effects& effects, ConnectionId id, screen::ScreenState& screen) {
  for (const Effect& effect : effects)
    if (effect.kind == Effect::Kind::Send && effect.connection == id) screen::HandleReply(screen, effect.bytes);
}

TEST(OnAirLogTest, EachScreenIsWhatItsClientReads) {
  struct Step {
    const char* name;
    DisplayMode mode;
    std::optional<std::string> file;
  };
  // Unit and score, a score alone, a line cut by a 0 byte, a line too short (empty reply), splash.
  constexpr char kFile[] = "A\tTeam A\t95\n-1\t-1\t88\nC\tTeam C\t77\0x\nD\n";
  const std::string file(kFile, sizeof kFile - 1);
  const Step steps[] = {
      {"results", DisplayMode::Results, file},
      {"splash", DisplayMode::Splash, std::nullopt},
      {"results again", DisplayMode::Results, file},
  };
  ServerCore core("P:", " S: ");
  OnAirLog on_air;
  std::map<ConnectionId, screen::ScreenState> clients;
  for (ConnectionId id = 1; id <= 4; ++id) {
    on_air.Record(core.Connected(id, kStart));
    const Effects registered = core.Received(id, bytes::Register(static_cast<char>('0' + id)), kStart);
    on_air.Record(registered);
    clients.emplace(id, screen::ScreenState(kAssumedScreenWidth, kAssumedScreenHeight));
  }
  for (const Step& step : steps) {
    const Effects sent = core.HotKey(step.mode, step.file);
    on_air.Record(sent);
    for (auto& [id, client] : clients) {
      ReadAsTheClient(sent, id, client);
      ASSERT_NE(on_air.Of(id), nullptr) << step.name << ", connection " << id;
      EXPECT_EQ(*on_air.Of(id), client) << step.name << ", connection " << id;
    }
  }
  EXPECT_EQ(on_air.Of(3)->Label(ScoreLabel::kScore).caption, "77");
}

TEST(OnAirLogTest, RostersChangeNoScreenAndAClosedConnectionIsForgotten) {
  ServerCore core("P:", " S: ");
  OnAirLog on_air;
  on_air.Record(core.Connected(1, kStart));
  on_air.Record(core.Received(1, bytes::Register('1'), kStart));
  EXPECT_EQ(on_air.Of(1), nullptr);
  on_air.Record(core.HotKey(DisplayMode::Splash, std::nullopt));
  ASSERT_NE(on_air.Of(1), nullptr);
  on_air.Record(core.Failed(1));
  EXPECT_EQ(on_air.Of(1), nullptr);
}

// Readers (the web side) look again only when the count moved: it must move whenever a screen
// comes to show something else, and a poll answered as the one before must leave it.
TEST(OnAirLogTest, ChangesCountWhatAScreenComesToShowNotPollsAnsweredAsBefore) {
  ServerCore core("P:", " S: ");
  OnAirLog on_air;
  on_air.Record(core.Connected(1, kStart));
  on_air.Record(core.Received(1, bytes::Register('1'), kStart));
  EXPECT_EQ(on_air.Changes(), 0u) << "a roster shows nothing";

  on_air.Record(core.HotKey(DisplayMode::Splash, std::nullopt));
  EXPECT_EQ(on_air.Changes(), 1u);
  on_air.Record(core.Received(1, bytes::Poll('1'), kStart));
  EXPECT_EQ(on_air.Changes(), 1u) << "the same splash again";

  on_air.Record(core.HotKey(DisplayMode::Results, std::string("A\tTeam A\t95\n")));
  EXPECT_EQ(on_air.Changes(), 2u);
  on_air.Record(core.Received(1, bytes::Poll('1'), kStart));
  EXPECT_EQ(on_air.Changes(), 2u) << "the same result again";
  EXPECT_EQ(on_air.Of(1)->Label(ScoreLabel::kScore).caption, "95");

  on_air.Record(core.HotKey(DisplayMode::Splash, std::nullopt));
  EXPECT_EQ(on_air.Changes(), 3u) << "back to the splash";
  on_air.Record(core.Failed(1));
  EXPECT_EQ(on_air.Changes(), 4u) << "forgotten";
  on_air.Forget(1);
  EXPECT_EQ(on_air.Changes(), 4u) << "nothing left to forget";
}

}  // namespace
}  // namespace server
