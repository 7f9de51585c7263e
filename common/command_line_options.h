// The programs' command-line options: "--name value" or "--name=value", read one at a time, with
// the refusals both programs give in the same words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command_line {

// Reads option `name` at `args[i]`. False when `args[i]` is not that option (an option whose name
// only begins with `name` is not it). Otherwise true: `value` holds the value and `i` is left on
// the last argument taken, or `error` says the value is missing.
bool TakeOption(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                std::optional<std::string>& value, std::string& error);

// The same for an option that is switched on or off: anything but "on" or "off" is refused.
bool TakeOnOff(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::optional<bool>& value, std::string& error);

// The refusal of an argument that no option of the program takes.
std::string UnknownArgument(const std::string& arg);

}  // namespace command_line
