// The server's announcements through a recording port: when they go out, what they carry, and
// which datagrams are answered.
#include "announcer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fresh_folder.h"

namespace server {
namespace {

struct Sent {
  std::string bytes;
  std::string to;  // "broadcast" or "address:port"

  // The defaulted equality lets whole vectors of sends be compared in one expectation.
  bool operator==(const Sent&) const = default;
};

// Keeps each datagram the announcer sends in the test's vector instead of a network, and reports a
// fixed local port of 6688.
class RecordingPort : public platform::UdpPort {
 public:
  explicit RecordingPort(std::vector<Sent>& sent) : sent_(sent) {}
  std::uint16_t LocalPort() const override { return 6688; }
  void Broadcast(std::string_view bytes, std::uint16_t port) override {
    // Broadcasts are filed as "broadcast:" plus the port, so the target port is checked along with
    // the bytes.
    sent_.push_back({std::string(bytes), "broadcast:" + std::to_string(port)});
  }
  void SendTo(std::string_view bytes, std::uint32_t address, std::uint16_t port) override {
    // The address is recorded as its plain decimal value, not in dotted form.
    sent_.push_back({std::string(bytes), std::to_string(address) + ":" + std::to_string(port)});
  }

 private:
  std::vector<Sent>& sent_;
};

// The explicit length keeps the constant at exactly these 10 bytes.
const std::string kQuery("SCOREBRD\x01Q", 10);
// Port 6688, identity 0x0A0B0C0D01020304, hall "B2".
const std::string kAnnouncement("SCOREBRD\x01" "A\x1A\x20\x0A\x0B\x0C\x0D\x01\x02\x03\x04\x02" "B2", 23);

class AnnouncerTest : public testing::Test {
 protected:
  // The recording port goes in before any test step, so nothing reaches a real network.
  AnnouncerTest() { announcer_.SetPort(std::make_unique<RecordingPort>(sent_)); }

  std::vector<Sent> sent_;
  // The hall is given with spaces around it. The announcement carries only "B2", so the spaces are
  // trimmed.
  ServerAnnouncer announcer_{0x0A0B0C0D01020304, " B2 "};
};

TEST_F(AnnouncerTest, AnnouncesOnListeningAndEverySecondUntilStopped) {
  // Before Listening, an elapsed interval sends nothing.
  announcer_.IntervalElapsed();
  EXPECT_TRUE(sent_.empty());
  // Listening announces at once, and the next interval announces again, giving the two broadcasts
  // expected.
  announcer_.Listening(6688);
  announcer_.IntervalElapsed();
  EXPECT_EQ(sent_, (std::vector<Sent>{{kAnnouncement, "broadcast:6688"}, {kAnnouncement, "broadcast:6688"}}));
  announcer_.Stopped();
  announcer_.IntervalElapsed();
  EXPECT_EQ(sent_.size(), 2u);
  // Listening again is a new start: the identity's last byte goes from 04 to 05.
  announcer_.Listening(6688);
  ASSERT_EQ(sent_.size(), 3u);
  std::string restarted = kAnnouncement;
  // Index 19 holds the 0x04 that ends the identity in kAnnouncement.
  restarted[19] = '\x05';
  EXPECT_EQ(sent_.back().bytes, restarted);
}

TEST_F(AnnouncerTest, AnswersOnlyAQueryAndOnlyWhileListening) {
  announcer_.Received({kQuery, 0x0100000A, 40000});
  EXPECT_TRUE(sent_.empty());
  announcer_.Listening(6688);
  sent_.clear();
  // Nothing but the exact 10-byte query is answered: not another text, not the query with a byte
  // more or a byte short, and not an announcement.
  for (const std::string& other : {std::string("hello"), kQuery + "x", kQuery.substr(0, 9), kAnnouncement})
    announcer_.Received({other, 0x0100000A, 40000});
  EXPECT_TRUE(sent_.empty());
  announcer_.Received({kQuery, 0x0100000A, 40000});
  // The reply goes straight back to the asker: address 0x0100000A prints as 16777226, with the
  // asker's port 40000.
  EXPECT_EQ(sent_, (std::vector<Sent>{{kAnnouncement, "16777226:40000"}}));
}

TEST(AnnouncerStartTest, StartsDifferAndTheHallComesFromTheSettingsFile) {
  // Two fresh identities differ, so each start can be told apart.
  EXPECT_NE(NewStartIdentity(), NewStartIdentity());
  const testsupport::FreshFolder fresh("announcer_test_");
  const std::filesystem::path& folder = fresh.path();
  // "[网络]" and "会场=一号馆" in GBK.
  std::ofstream(folder / "scoreboard-server.ini", std::ios::binary)
      << "[\xCD\xF8\xC2\xE7]\r\n\xBB\xE1\xB3\xA1=\xD2\xBB\xBA\xC5\xB9\xDD\r\n";
  // The hall name comes back as the file's GBK bytes, unconverted.
  EXPECT_EQ(ReadHallName(folder.string() + "/"), "\xD2\xBB\xBA\xC5\xB9\xDD");
  std::filesystem::remove(folder / "scoreboard-server.ini");
  // With no settings file, the hall name is empty.
  EXPECT_EQ(ReadHallName(folder.string() + "/"), "");
}

}  // namespace
}  // namespace server
