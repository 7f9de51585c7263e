// sendkey: presses a key combination through the key-sending library, for scripts and scoring
// software that drive the server's and the screens' hotkeys.
//
//   sendkey [--library PATH] KEY_TEXT ACCESS_TEXT   press KEY_TEXT ("Ctrl+Shift+Alt+S")
//   sendkey [--library PATH] --list                 print the library's function table (Windows)
//
// ACCESS_TEXT "-" reads the access text from the first line of standard input, which keeps it
// out of the process list. Exit status: 0 sent, 1 not sent (access refused, no display),
// 2 usage or loading error. The access text is never printed.
#include <iostream>
#include <string>
#include <vector>

#include "function_table.h"
#include "library_loader.h"

namespace {

constexpr int kSent = 0;
constexpr int kNotSent = 1;
constexpr int kFailed = 2;

int Usage() {
  std::cerr << "usage: sendkey [--library PATH] KEY_TEXT ACCESS_TEXT\n"
               "       sendkey [--library PATH] --list\n"
               "ACCESS_TEXT - reads the access text from the first line of standard input.\n";
  return kFailed;
}

int ListFunctions(publics::LoadedLibrary& library) {
  const auto list_bytes = library.FunctionTableResource(publics::kFunctionListName);
  if (!list_bytes) {
    std::cerr << "sendkey: the library carries no function table\n";
    return kFailed;
  }
  const auto names = publics::ParseFunctionList(*list_bytes);
  if (!names) {
    std::cerr << "sendkey: the function list is malformed\n";
    return kFailed;
  }
  int status = kSent;
  for (const std::string& name : *names) {
    std::string resource_name = name;
    for (char& c : resource_name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto bytes = library.FunctionTableResource(resource_name);
    const auto record = bytes ? publics::ParseFunctionRecord(name, *bytes) : std::nullopt;
    if (record) {
      std::cout << publics::DescribeFunction(*record) << "\n";
    } else {
      std::cerr << "sendkey: no valid record for " << name << "\n";
      status = kFailed;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::filesystem::path library_path = publics::DefaultLibraryPath();
  if (args.size() >= 2 && args[0] == "--library") {
    library_path = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  const bool list = args.size() == 1 && args[0] == "--list";
  if (!list && args.size() != 2) return Usage();

  std::string error;
  const std::unique_ptr<publics::LoadedLibrary> library = publics::LoadLibraryAt(library_path, error);
  if (!library) {
    std::cerr << "sendkey: " << error << "\n";
    return kFailed;
  }
  if (list) return ListFunctions(*library);

  const SendKeyFunction send_key = library->FindSendKey();
  if (send_key == nullptr) {
    std::cerr << "sendkey: " << library_path.string() << " has no SendKey\n";
    return kFailed;
  }
  std::string access = args[1];
  if (access == "-") {
    std::getline(std::cin, access);
    if (!access.empty() && access.back() == '\r') access.pop_back();
  }
  if (send_key(args[0].c_str(), access.c_str()) == 1) return kSent;
  std::cerr << "sendkey: not sent (access refused, or no display to send to)\n";
  return kNotSent;
}
