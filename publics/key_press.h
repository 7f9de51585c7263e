// What SendKey does once the caller is let in: the key text becomes a fixed sequence of key
// events, handed to a sink, so that tests can record exactly what a real system would receive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/key_sink.h"

namespace publics {

// True when `caller` (up to its first 0 byte; a null pointer is the empty text) has the same
// bytes as `expected`. No access text is accepted when `expected` is nullopt.
bool AccessGranted(const char* caller, const std::optional<std::string>& expected);

// Presses the combination of `key_text` (null: the empty text): Shift, Alt, Ctrl down as the
// text names them, the key down and up, then Shift, Alt, Ctrl up, in that order (not reversed).
// A text outside the notation presses no modifier, only virtual key 0.
void PressShortCut(platform::KeySink& sink, const char* key_text);

using SinkOpener = std::function<std::unique_ptr<platform::KeySink>()>;

// The whole export: 1 when the events went to the sink; 0 when the access text is refused
// (nothing is opened then) or no sink can be opened.
std::int32_t SendKeyThrough(const char* key_text, const char* access_text,
                            const std::optional<std::string>& expected_access, const SinkOpener& open_sink);

}  // namespace publics
