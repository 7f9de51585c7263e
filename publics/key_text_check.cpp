#include "key_text_check.h"

#include <cctype>

#include "shortcut.h"

namespace publics {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// The key text after its modifier prefixes, read by the same rule as the notation.
std::string_view AfterModifiers(std::string_view text) {
  for (;;) {
    std::size_t length = 0;
    for (const std::string_view prefix : {"Shift+", "^", "Ctrl+", "Alt+"})
      if (StartsWithNoCase(text, prefix)) length = prefix.size();
    if (length == 0) return text;
    text.remove_prefix(length);
  }
}

std::string Quoted(std::string_view part) {
  return "“" + std::string(part) + "”";
}

}  // namespace

std::optional<std::string> KeyTextProblem(std::string_view key_text) {
  if (shortcut::ShortCutFromText(key_text) != 0) return std::nullopt;
  if (key_text.empty()) return "按键文本是空的：请写出要按的组合键，例如 Ctrl+Shift+Alt+R。";
  const std::string_view rest = AfterModifiers(key_text);
  if (rest.empty()) return "按键文本 " + Quoted(key_text) + " 在修饰键之后缺少按键名称。";
  // "Shft+Alt+R": a misspelt modifier stops the prefixes; the piece before its "+" is the culprit.
  const std::size_t plus = rest.find('+');
  if (plus != std::string_view::npos && plus > 0 && plus + 1 < rest.size())
    return "按键文本 " + Quoted(key_text) + " 中的 " + Quoted(rest.substr(0, plus + 1)) +
           " 不是修饰键（可用 Shift+、Ctrl+、^、Alt+）。";
  return "按键文本 " + Quoted(key_text) + " 中的按键名称 " + Quoted(rest) + " 无法识别。";
}

}  // namespace publics
