// What sendkey tells a caller about a key text that SendKey would not understand: SendKey itself
// presses virtual key 0 for it and reports success, which helps nobody at a command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace publics {

// nullopt when `key_text` names a key in the shortcut notation (with the key names that the
// installed layout provider adds). Otherwise one line in Chinese, UTF-8, that quotes the part not
// understood: a modifier that is none of Shift+, Ctrl+, ^ and Alt+, a key name outside the
// notation, or the key name missing after the modifiers.
std::optional<std::string> KeyTextProblem(std::string_view key_text);

}  // namespace publics
