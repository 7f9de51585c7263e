// The real library and host program on a private X display: what reaches the display, the
// access setting beside the library, no display, and a hotkey of another process.
#include <dlfcn.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "access_setting.h"
#include "child_process.h"
#include "platform/key_sink.h"
#include "publics.h"
#include "wait.h"
#include "xvfb.h"

// Last: Xlib's macros (None, True, Status...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::TempDir;

// X errors must fail a test, never end the test program.
int RecordXError(Display*, XErrorEvent*) {
  return 0;
}

// A copy of libpublics.so in a folder of its own, loaded from there, so that a test can put an
// access setting beside it.
class LibraryCopy {
 public:
  LibraryCopy() {
    path_ = testsupport::CopyInto(PUBLICS_LIBRARY, dir_.path());
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) send_key_ = reinterpret_cast<SendKeyFunction>(dlsym(handle_, "SendKey"));
  }
  ~LibraryCopy() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  bool loaded() const { return send_key_ != nullptr; }
  std::int32_t SendKey(const char* key_text, const char* access_text) const {
    return send_key_(key_text, access_text);
  }
  std::string SettingFile() const { return dir_ / publics::kAccessSettingFileName; }

 private:
  TempDir dir_;
  std::string path_;
  void* handle_ = nullptr;
  SendKeyFunction send_key_ = nullptr;
};

struct KeyEvent {
  bool press;
  unsigned keycode;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
  friend std::ostream& operator<<(std::ostream& out, const KeyEvent& e) {
    return out << (e.press ? "press " : "release ") << e.keycode;
  }
};

// A focused window on the display that collects every key event it is given.
class KeyWatcher {
 public:
  explicit KeyWatcher(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
    if (x_ == nullptr) return;
    window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 200, 200, 0, 0, 0);
    XSelectInput(x_, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(x_, window_);
    bool mapped = false;
    testsupport::WaitUntil([&] {
      while (XPending(x_) > 0) {
        XEvent event;
        XNextEvent(x_, &event);
        if (event.type == MapNotify) mapped = true;
      }
      return mapped;
    });
    XSetInputFocus(x_, window_, RevertToPointerRoot, CurrentTime);
    XSync(x_, False);
    ready_ = mapped;
  }
  ~KeyWatcher() {
    if (x_ != nullptr) XCloseDisplay(x_);
  }
  bool ready() const { return ready_; }
  unsigned Keycode(KeySym keysym) const { return XKeysymToKeycode(x_, keysym); }

  // The key events that arrive until `count` have come, or 10 s have passed.
  std::vector<KeyEvent> Take(std::size_t count) {
    std::vector<KeyEvent> events;
    testsupport::WaitUntil([&] {
      while (XPending(x_) > 0) {
        XEvent event;
        XNextEvent(x_, &event);
        if (event.type == KeyPress || event.type == KeyRelease)
          events.push_back({event.type == KeyPress, event.xkey.keycode});
      }
      return events.size() >= count;
    });
    return events;
  }

 private:
  Display* x_;
  Window window_ = 0;
  bool ready_ = false;
};

class OnDisplay : public testing::Test {
 protected:
  void SetUp() override {
    XSetErrorHandler(&RecordXError);
    setenv("DISPLAY", x_.display().c_str(), 1);
    ASSERT_TRUE(library_.loaded());
    ASSERT_TRUE(watcher_.ready());
  }

  testsupport::Xvfb x_;
  LibraryCopy library_;
  KeyWatcher watcher_{x_.display()};
  const std::string access_ = publics::BuiltInAccessText();
};

TEST_F(OnDisplay, PressesModifiersAndKeyInTheLibrarysOrder) {
  ASSERT_EQ(library_.SendKey("Ctrl+Shift+Alt+K", access_.c_str()), 1);
  const unsigned shift = watcher_.Keycode(XK_Shift_L), alt = watcher_.Keycode(XK_Alt_L),
                 ctrl = watcher_.Keycode(XK_Control_L), k = watcher_.Keycode(XK_k);
  EXPECT_EQ(watcher_.Take(8), (std::vector<KeyEvent>{{true, shift},
                                                     {true, alt},
                                                     {true, ctrl},
                                                     {true, k},
                                                     {false, k},
                                                     {false, shift},
                                                     {false, alt},
                                                     {false, ctrl}}));
}

TEST_F(OnDisplay, RefusedAccessAndKeysWithoutKeycodeSendNothing) {
  EXPECT_EQ(library_.SendKey("Shift+A", "not the access text"), 0);
  EXPECT_EQ(library_.SendKey("Shift+A", nullptr), 0);
  // Outside the notation the key is virtual key 0, which no keycode carries: still reported sent.
  EXPECT_EQ(library_.SendKey("Ctrl+Foo", access_.c_str()), 1);
  // A marker behind them: the first events to arrive must be its own.
  ASSERT_EQ(library_.SendKey("Z", access_.c_str()), 1);
  const unsigned z = watcher_.Keycode(XK_z);
  EXPECT_EQ(watcher_.Take(2), (std::vector<KeyEvent>{{true, z}, {false, z}}));
}

TEST_F(OnDisplay, TheAccessSettingBesideTheLibraryReplacesTheBuiltInText) {
  testsupport::WriteFile(library_.SettingFile(), "Hall-B 2026\r\n");
  EXPECT_EQ(library_.SendKey("Z", access_.c_str()), 0);
  EXPECT_EQ(library_.SendKey("Z", "Hall-B 2026"), 1);

  // Read on every call: an emptied setting locks the library at once.
  testsupport::WriteFile(library_.SettingFile(), "");
  EXPECT_EQ(library_.SendKey("Z", "Hall-B 2026"), 0);
  EXPECT_EQ(library_.SendKey("Z", access_.c_str()), 0);
  EXPECT_EQ(library_.SendKey("Z", ""), 0);

  std::filesystem::remove(library_.SettingFile());
  EXPECT_EQ(library_.SendKey("Z", "Hall-B 2026"), 0);
  EXPECT_EQ(library_.SendKey("Z", access_.c_str()), 1);
}

TEST_F(OnDisplay, TheScanCodeIsTheKeycodeLessEight) {
  const auto sink = platform::OpenSystemKeySink();
  ASSERT_TRUE(sink);
  EXPECT_EQ(sink->MapVirtualKey(0x41), watcher_.Keycode(XK_a) - 8);
  EXPECT_EQ(sink->MapVirtualKey(0x74), watcher_.Keycode(XK_F5) - 8);
  EXPECT_EQ(sink->MapVirtualKey(0), 0u);              // no key at all
  EXPECT_EQ(sink->MapVirtualKey(0x41 + 0x1000), 0u);  // beyond the table
}

TEST(WithoutDisplay, NothingCanBeSentSoTheResultIsZero) {
  LibraryCopy library;
  ASSERT_TRUE(library.loaded());
  const std::string access = publics::BuiltInAccessText();
  unsetenv("DISPLAY");
  EXPECT_EQ(platform::OpenSystemKeySink(), nullptr);
  EXPECT_EQ(library.SendKey("Shift+A", access.c_str()), 0);
  setenv("DISPLAY", ":4093", 1);  // nothing listens there
  EXPECT_EQ(platform::OpenSystemKeySink(), nullptr);
  EXPECT_EQ(library.SendKey("Shift+A", access.c_str()), 0);
}

// The host program, as scripts and scoring software run it.
class HostProgram : public testing::Test {
 protected:
  void SetUp() override { setenv("DISPLAY", x_.display().c_str(), 1); }

  int Run(std::vector<std::string> args, const std::string& log) {
    args.insert(args.begin(), SENDKEY_PROGRAM);
    ChildProcess process(args, {{"DISPLAY", x_.display()}}, {}, log);
    return process.Wait(20s).value_or(-1);
  }

  testsupport::Xvfb x_;
  TempDir dir_;
  const std::string access_ = publics::BuiltInAccessText();
};

TEST_F(HostProgram, ExitsWithTheResultAndNeverPrintsTheAccessText) {
  EXPECT_EQ(Run({"Shift+A", access_}, dir_ / "sent.log"), 0);
  EXPECT_EQ(Run({"Shift+A", "Wrong-Access-77"}, dir_ / "refused.log"), 1);
  EXPECT_EQ(testsupport::ReadFile(dir_ / "refused.log").find("Wrong-Access-77"), std::string::npos);
  EXPECT_EQ(testsupport::ReadFile(dir_ / "sent.log").find(access_), std::string::npos);

  // From standard input, out of the process list.
  ChildProcess piped({"/bin/sh", "-c", "printf '%s\\r\\n' \"$ACCESS\" | \"$PROGRAM\" Shift+A -"},
                     {{"ACCESS", access_}, {"PROGRAM", SENDKEY_PROGRAM}, {"DISPLAY", x_.display()}}, {},
                     dir_ / "piped.log");
  EXPECT_EQ(piped.Wait(20s), 0);
}

// Each failure has its own exit status and says what went wrong; the key text's failures quote
// the part that was not understood.
TEST_F(HostProgram, EachFailureHasItsOwnStatusAndMessage) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> environment;  // beside DISPLAY
    int status;
    const char* says;  // found in the output
  };
  const std::string missing = dir_ / "missing.so";
  const Case cases[] = {
      {"sent", {"Shift+A", access_}, {}, 0, ""},
      {"help", {"--help"}, {}, 0, "退出码"},
      {"help after arguments", {"Shift+A", "--help"}, {}, 0, "用法"},
      {"refused", {"Shift+A", "Wrong-Access-77"}, {}, 1, "访问口令不对"},
      {"too few arguments", {"Shift+A"}, {}, 2, "缺少参数"},
      {"too many arguments", {"Shift+A", access_, "x"}, {}, 2, "参数太多"},
      {"no function table here", {"--list"}, {}, 2, "--list"},
      {"misspelt modifier", {"Ctrl+Shft+Alt+R", access_}, {}, 3, "“Shft+”"},
      {"unknown key name", {"Ctrl+Shift+Alt+Foo", access_}, {}, 3, "“Foo”"},
      {"modifiers only", {"Ctrl+Alt+", access_}, {}, 3, "缺少按键名称"},
      {"missing library", {"--library", missing, "Shift+A", access_}, {}, 4, "missing.so"},
      {"not a library", {"--library", HOTKEY_LISTENER, "Shift+A", access_}, {}, 4, "无法载入库"},
      {"no display", {"Shift+A", access_}, {{"DISPLAY", ":4093"}}, 5, "显示器"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), SENDKEY_PROGRAM);
    std::map<std::string, std::string> environment{{"DISPLAY", x_.display()}};
    for (const auto& [name, value] : c.environment) environment[name] = value;
    const std::string log = dir_ / "case.log";
    ChildProcess process(args, environment, {}, log);
    EXPECT_EQ(process.Wait(20s).value_or(-1), c.status) << c.name;
    const std::string output = testsupport::ReadFile(log);
    EXPECT_NE(output.find(c.says), std::string::npos) << c.name << ": " << output;
    EXPECT_EQ(output.find("Wrong-Access-77"), std::string::npos) << c.name;
    if (c.status != 0) EXPECT_EQ(output.find(access_), std::string::npos) << c.name;
  }
  EXPECT_EQ(Run({"--library", PUBLICS_LIBRARY, "Shift+A", access_}, dir_ / "explicit.log"), 0);
}

int CountOf(const std::string& text, const std::string& line) {
  int count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  return count;
}

// A hotkey_listener registering each shortcut text of `shortcuts` under a name of its own; the
// atoms it registered, in order, once it has registered them all.
std::vector<std::string> StartListener(std::unique_ptr<ChildProcess>& listener, const std::string& display,
                                       const std::vector<std::string>& shortcuts, const std::string& log) {
  std::vector<std::string> argv{HOTKEY_LISTENER};
  for (std::size_t i = 0; i < shortcuts.size(); ++i) {
    argv.push_back(shortcuts[i]);
    argv.push_back("PublicsTestHotKey" + std::to_string(i));
  }
  listener = std::make_unique<ChildProcess>(
      argv, std::map<std::string, std::string>{{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}},
      std::string(), log);
  std::vector<std::string> atoms;
  testsupport::WaitUntil([&] {
    const std::string text = testsupport::ReadFile(log);
    const std::regex registered("registered (\\d+)\n");
    atoms.clear();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), registered); it != std::sregex_iterator();
         ++it)
      atoms.push_back((*it)[1]);
    return atoms.size() == shortcuts.size();
  });
  return atoms;
}

TEST_F(HostProgram, FiresAHotkeyThatAnotherProcessRegistered) {
  const std::string log = dir_ / "listener.log";
  std::unique_ptr<ChildProcess> listener;
  const std::vector<std::string> atoms =
      StartListener(listener, x_.display(), {"Ctrl+Shift+Alt+J", "Alt+M"}, log);
  ASSERT_EQ(atoms.size(), 2u) << testsupport::ReadFile(log);
  const std::string hotkey = "hotkey " + atoms[0] + "\n", marker = "hotkey " + atoms[1] + "\n";

  EXPECT_EQ(Run({"Ctrl+Shift+Alt+J", "Wrong-Access-77"}, dir_ / "refused.log"), 1);
  EXPECT_EQ(Run({"Ctrl+Shift+Alt+J", access_}, dir_ / "sent.log"), 0);
  EXPECT_EQ(Run({"Ctrl+Shift+Alt+H", access_}, dir_ / "other.log"), 0);  // nobody's hotkey
  EXPECT_EQ(Run({"Ctrl+Shift+Alt+J", access_}, dir_ / "again.log"), 0);
  // The marker comes last on the same connection: once it is there, everything before it is.
  EXPECT_EQ(Run({"Alt+M", access_}, dir_ / "marker.log"), 0);
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    return testsupport::ReadFile(log).find(marker) != std::string::npos;
  })) << testsupport::ReadFile(log);
  const std::string text = testsupport::ReadFile(log);
  EXPECT_EQ(CountOf(text, hotkey), 2) << text;
  EXPECT_LT(text.rfind(hotkey), text.find(marker)) << text;
}

// Keys outside the notation's fixed table take their names from the display's keyboard layout, in
// the listener's hotkeys and in sendkey alike, so that the same text meets on the same key.
TEST_F(HostProgram, KeysNamedByTheLayoutFireTheHotkeysOfTheSameTexts) {
  const std::string log = dir_ / "listener.log";
  const std::vector<std::string> texts{"Ctrl+;", "Alt+-", "Shift+/", "Ctrl+Alt+="};
  std::unique_ptr<ChildProcess> listener;
  const std::vector<std::string> atoms = StartListener(listener, x_.display(), texts, log);
  ASSERT_EQ(atoms.size(), texts.size()) << testsupport::ReadFile(log);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(Run({texts[i], access_}, dir_ / "sent.log"), 0) << texts[i];
    EXPECT_TRUE(testsupport::WaitUntil([&] {
      return testsupport::ReadFile(log).find("hotkey " + atoms[i] + "\n") != std::string::npos;
    })) << texts[i]
        << "\n"
        << testsupport::ReadFile(log);
  }
}

}  // namespace
