// A stand-in for a program that owns global hotkeys: registers them through the platform layer
// and reports on standard output when one fires.
//   hotkey_listener SHORTCUT_TEXT HOTKEY_NAME [SHORTCUT_TEXT HOTKEY_NAME ...]
//   prints "registered <atom>" per hotkey, then "hotkey <atom>" for every press.
#include <QGuiApplication>

#include <cstdio>

#include "hotkeys.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: hotkey_listener SHORTCUT_TEXT HOTKEY_NAME [...]\n");
    return 2;
  }
  const auto registrar = platform::CreateHotKeyRegistrar([](platform::HotKeyAtom pressed) {
    std::printf("hotkey %u\n", pressed);
    std::fflush(stdout);
  });
  for (int i = 1; i + 1 < argc; i += 2)
    std::printf("registered %u\n", platform::RegisterShortCut(*registrar, argv[i], argv[i + 1]));
  std::fflush(stdout);
  return app.exec();
}
