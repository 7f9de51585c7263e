// SendKey's decision and its event sequence, against a recording sink.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "access_setting.h"
#include "key_press.h"
#include "recording_sink.h"

namespace {

using publics_test::Down;
using publics_test::RecordedEvent;
using publics_test::Up;

constexpr std::uint8_t kShift = 0x10, kCtrl = 0x11, kAlt = 0x12;

struct Outcome {
  std::int32_t result = -1;
  int sinks_opened = 0;
  std::vector<RecordedEvent> events;
  std::vector<std::uint32_t> mapped;
};

Outcome Send(const char* key_text, const char* access_text, const std::optional<std::string>& expected,
             bool sink_available = true) {
  Outcome outcome;
  outcome.result =
      publics::SendKeyThrough(key_text, access_text, expected, [&]() -> std::unique_ptr<platform::KeySink> {
        ++outcome.sinks_opened;
        if (!sink_available) return nullptr;
        return std::make_unique<publics_test::RecordingSink>(outcome.events, outcome.mapped);
      });
  return outcome;
}

struct PressCase {
  const char* name;
  const char* key_text;
  std::vector<RecordedEvent> events;
};
void PrintTo(const PressCase& c, std::ostream* out) {
  *out << c.name;
}

class PressTest : public testing::TestWithParam<PressCase> {};

TEST_P(PressTest, SendsTheSequenceAndReportsOne) {
  const std::string access = publics::BuiltInAccessText();
  const Outcome outcome = Send(GetParam().key_text, access.c_str(), access);
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.events, GetParam().events);
  // The scan code is asked for anew for each event, with that event's own code.
  std::vector<std::uint32_t> expected_mapped;
  for (const RecordedEvent& e : GetParam().events) expected_mapped.push_back(e.vk);
  EXPECT_EQ(outcome.mapped, expected_mapped);
}

INSTANTIATE_TEST_SUITE_P(
    KeyTexts, PressTest,
    testing::Values(
        PressCase{
            "CtrlAltF5", "Ctrl+Alt+F5", {Down(kAlt), Down(kCtrl), Down(0x74), Up(0x74), Up(kAlt), Up(kCtrl)}},
        PressCase{"ShiftA", "Shift+A", {Down(kShift), Down(0x41), Up(0x41), Up(kShift)}},
        // All three: pressed Shift, Alt, Ctrl and released in that same order, not reversed.
        PressCase{
            "AllThreeModifiers",
            "ctrl+alt+shift+s",
            {Down(kShift), Down(kAlt), Down(kCtrl), Down(0x53), Up(0x53), Up(kShift), Up(kAlt), Up(kCtrl)}},
        PressCase{"CaretIsCtrl", "^Q", {Down(kCtrl), Down(0x51), Up(0x51), Up(kCtrl)}},
        PressCase{"NoModifier", "Del", {Down(0x2E), Up(0x2E)}},
        PressCase{"DigitIsTheMainKeyboards", "Alt+5", {Down(kAlt), Down(0x35), Up(0x35), Up(kAlt)}},
        // Outside the notation: no modifier at all, only virtual key 0, and still 1.
        PressCase{"UnknownKeyName", "Ctrl+Foo", {Down(0), Up(0)}},
        PressCase{"ModifiersOnly", "Ctrl+", {Down(0), Up(0)}}, PressCase{"EmptyText", "", {Down(0), Up(0)}},
        PressCase{"NullText", nullptr, {Down(0), Up(0)}}),
    [](const testing::TestParamInfo<PressCase>& param_info) { return std::string(param_info.param.name); });

struct RefusalCase {
  const char* name;
  std::optional<std::string> caller;  // nullopt: a null pointer
  std::optional<std::string> expected;
};
void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, ReturnsZeroAndOpensNothing) {
  const auto& c = GetParam();
  const Outcome outcome = Send("Shift+A", c.caller ? c.caller->c_str() : nullptr, c.expected);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.sinks_opened, 0);
  EXPECT_TRUE(outcome.events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    AccessTexts, RefusalTest,
    testing::Values(RefusalCase{"OtherCase", "sECRET-tEXT1", "Secret-Text1"},
                    RefusalCase{"OneMore", "Secret-Text1x", "Secret-Text1"},
                    RefusalCase{"OneLess", "Secret-Text", "Secret-Text1"},
                    RefusalCase{"Trimmed", "Secret-Text1 ", "Secret-Text1"},
                    RefusalCase{"NullPointer", std::nullopt, "Secret-Text1"},
                    RefusalCase{"Empty", "", "Secret-Text1"},
                    // A setting that cannot be read lets nobody in, not even an empty text.
                    RefusalCase{"NoSettingEmptyCaller", "", std::nullopt},
                    RefusalCase{"NoSettingNullCaller", std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<RefusalCase>& param_info) { return std::string(param_info.param.name); });

TEST(SendKeyThrough, ComparesBytesUpToTheCallersFirstZero) {
  // 8-bit bytes compare as they are, and the caller's text ends at its 0 byte.
  const std::string gbk = "\xB7\xD6\xD6\xB5";
  EXPECT_EQ(Send("A", gbk.c_str(), gbk).result, 1);
  const char with_zero[] = "\xB7\xD6\xD6\xB5\0tail";
  EXPECT_EQ(Send("A", with_zero, gbk).result, 1);
}

TEST(SendKeyThrough, ReportsZeroWhenNoSinkCanBeOpened) {
  const Outcome outcome =
      Send("Shift+A", "Secret-Text1", std::string("Secret-Text1"), /*sink_available=*/false);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.sinks_opened, 1);
}

}  // namespace
