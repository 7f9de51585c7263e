// Login items on Windows: a value under the current user's Run key, holding a command line. The
// value is written in UTF-16 from the wide program path, so that a folder named in Chinese (or in
// any script the code page lacks) starts at login as it was typed.
#include <windows.h>

#include "autostart.h"

namespace platform {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr,
                      nullptr);
  return utf8;
}

// Quoting by the rules that CommandLineToArgvW and the C run-time read back: backslashes double
// only before a quote.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted(1, L'"');
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

std::string ErrorText(LSTATUS status) {
  return "错误 " + std::to_string(static_cast<long>(status));
}

}  // namespace

AutostartResult SetAutostart(const std::string& name, const std::filesystem::path& program,
                             const std::vector<std::string>& arguments, bool on) {
  if (name.empty() || name.find('\\') != std::string::npos)
    return {false, "“" + name + "”不能作为登录项的名称"};
  HKEY key = nullptr;
  LSTATUS status =
      RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return {false, "无法打开注册表的 Run 键：" + ErrorText(status)};
  const std::wstring value_name = Wide(name);
  AutostartResult result;
  if (on) {
    std::wstring command = Quoted(program.wstring());
    for (const std::string& argument : arguments) command += L' ' + Quoted(Wide(argument));
    status = RegSetValueExW(key, value_name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                            static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    result = status == ERROR_SUCCESS
                 ? AutostartResult{true, "已添加登录项 " + name + "：" + Utf8(command)}
                 : AutostartResult{false, "无法添加登录项 " + name + "：" + ErrorText(status)};
  } else {
    status = RegDeleteValueW(key, value_name.c_str());
    if (status == ERROR_SUCCESS)
      result = {true, "已删除登录项 " + name};
    else if (status == ERROR_FILE_NOT_FOUND)
      result = {true, "没有要删除的登录项：" + name + " 不存在"};
    else
      result = {false, "无法删除登录项 " + name + "：" + ErrorText(status)};
  }
  RegCloseKey(key);
  return result;
}

}  // namespace platform
