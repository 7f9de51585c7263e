#include "key_press.h"

#include <string_view>

#include "shortcut.h"

namespace publics {
namespace {

std::string_view TextOf(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

// The scan code is asked for anew for every event, from the whole key code; the event itself
// carries the low 8 bits of the key and of its scan code.
void Event(platform::KeySink& sink, std::uint16_t code, std::uint32_t flags) {
  const auto scan = static_cast<std::uint8_t>(sink.MapVirtualKey(code) & 0xFF);
  sink.KeyEvent(static_cast<std::uint8_t>(code & 0xFF), scan, flags);
}

}  // namespace

bool AccessGranted(const char* caller, const std::optional<std::string>& expected) {
  return expected.has_value() && TextOf(caller) == std::string_view(*expected);
}

void PressShortCut(platform::KeySink& sink, const char* key_text) {
  std::uint16_t key = 0;
  shortcut::Modifiers modifiers;
  shortcut::SplitShortCut(shortcut::ShortCutFromText(TextOf(key_text)), key, modifiers);

  constexpr std::uint32_t kDown = 0;
  constexpr std::uint32_t kUp = platform::kKeyEventKeyUp;
  if (modifiers.shift) Event(sink, shortcut::kVkShift, kDown);
  if (modifiers.alt) Event(sink, shortcut::kVkMenu, kDown);
  if (modifiers.ctrl) Event(sink, shortcut::kVkControl, kDown);
  Event(sink, key, kDown);
  Event(sink, key, kUp);
  // Released in the order they were pressed: callers and hotkey owners have always seen it so.
  if (modifiers.shift) Event(sink, shortcut::kVkShift, kUp);
  if (modifiers.alt) Event(sink, shortcut::kVkMenu, kUp);
  if (modifiers.ctrl) Event(sink, shortcut::kVkControl, kUp);
}

std::int32_t SendKeyThrough(const char* key_text, const char* access_text,
                            const std::optional<std::string>& expected_access, const SinkOpener& open_sink) {
  if (!AccessGranted(access_text, expected_access)) return 0;
  std::unique_ptr<platform::KeySink> sink = open_sink();
  if (!sink) return 0;
  PressShortCut(*sink, key_text);
  return 1;
}

}  // namespace publics
