// Build tool: a UTF-8 text file written out as Windows programs read it, with CR LF line ends.
//   windows_text --gbk|--utf8-bom IN OUT
// --gbk: GBK bytes, the encoding of result files. --utf8-bom: UTF-8 behind a byte-order mark, so
// that Notepad on every Windows version takes it for UTF-8 rather than the ANSI code page.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "utf8_to_gbk.h"

namespace {

// Every line end as CR LF, whether the source ends its lines with LF or CR LF already.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  if (mode != "--gbk" && mode != "--utf8-bom") {
    std::cerr << "usage: windows_text --gbk|--utf8-bom IN OUT\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  if (!in) {
    std::cerr << "windows_text: cannot read " << argv[2] << "\n";
    return 1;
  }
  std::string text = read.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  try {
    text = mode == "--gbk" ? Utf8ToGbk(WithCrLf(text)) : "\xEF\xBB\xBF" + WithCrLf(text);
  } catch (const std::exception& error) {
    std::cerr << "windows_text: " << argv[2] << ": " << error.what() << "\n";
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "windows_text: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
