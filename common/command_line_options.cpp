// Reading "--name value" and "--name=value" options and wording their refusals.
#include "command_line_options.h"

namespace command_line {
namespace {

// The value of `name` at `args[i]`, without judging it; `missing` is the refusal of a bare name at
// the end of the line.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::optional<std::string>& value, std::string& error, const std::string& missing) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) {
      error = arg + missing;
      return true;
    }
    value = args[++i];
    return true;
  }
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

}  // namespace

bool TakeOption(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                std::optional<std::string>& value, std::string& error) {
  return TakeValue(args, i, name, value, error, " 后面缺少值");
}

bool TakeOnOff(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::optional<bool>& value, std::string& error) {
  std::optional<std::string> text;
  if (!TakeValue(args, i, name, text, error, " 后面缺少 on 或 off")) return false;
  if (!text) return true;
  if (*text == "on" || *text == "off")
    value = *text == "on";
  else
    error = std::string(name) + " 只能是 on 或 off，不能是“" + *text + "”";
  return true;
}

std::string UnknownArgument(const std::string& arg) {
  return "不认识的参数：" + arg;
}

}  // namespace command_line
