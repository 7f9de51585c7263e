// The Win32 hotkey backend fired by publics.dll, in this process and from sendkey.exe, and the
// key events that reach the system, seen through a low-level keyboard hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "access_setting.h"
#include "hotkeys.h"
#include "publics.h"
#include "shortcut.h"
#include "wine_support.h"

namespace {

struct SeenKey {
  unsigned vk;  // the generic modifier codes, whichever side the system reports
  unsigned scan;
  bool up;
  friend bool operator==(const SeenKey&, const SeenKey&) = default;
  friend std::ostream& operator<<(std::ostream& out, const SeenKey& k) {
    return out << "{vk 0x" << std::hex << k.vk << " scan 0x" << k.scan << (k.up ? " up}" : " down}")
               << std::dec;
  }
};

std::vector<SeenKey>* g_seen = nullptr;

unsigned Generic(unsigned vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return vk;
  }
}

LRESULT CALLBACK RecordKey(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && g_seen != nullptr) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
    g_seen->push_back({Generic(key->vkCode), key->scanCode, (key->flags & LLKHF_UP) != 0});
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

SeenKey Down(unsigned vk) {
  return {vk, MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) & 0xFF, false};
}
SeenKey Up(unsigned vk) {
  return {vk, MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) & 0xFF, true};
}

class HotKeys : public testing::Test {
 protected:
  void SetUp() override {
    registrar_ =
        platform::CreateHotKeyRegistrar([this](platform::HotKeyAtom atom) { fired_.push_back(atom); });
    dll_ = LoadLibraryW((wine_test::ProgramFolder() / "publics.dll").c_str());
    ASSERT_NE(dll_, nullptr);
    send_key_ = reinterpret_cast<SendKeyFunction>(reinterpret_cast<void*>(GetProcAddress(dll_, "SendKey")));
    ASSERT_NE(send_key_, nullptr);
  }
  void TearDown() override {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    g_seen = nullptr;
    registrar_.reset();
    if (dll_ != nullptr) FreeLibrary(dll_);
  }

  platform::HotKeyAtom Register(const char* text, const char* name) {
    std::uint16_t modifiers = 0, key = 0;
    shortcut::ShortCutToHotKey(shortcut::ShortCutFromText(text), modifiers, key);
    const platform::HotKeyAtom atom = platform::AddHotKeyAtom(name);
    registrar_->Register(atom, modifiers, key);
    return atom;
  }

  void Hook() {
    g_seen = &seen_;
    hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, &RecordKey, GetModuleHandleW(nullptr), 0);
    ASSERT_NE(hook_, nullptr);
  }

  bool Fired(platform::HotKeyAtom atom) {
    return wine_test::PumpUntil(
        [&] { return std::find(fired_.begin(), fired_.end(), atom) != fired_.end(); });
  }

  std::string SendKeyCommand(const std::string& key_text, const std::string& access) {
    std::string command(1, '"');  // appended, not "\"" + ...: g++ 12 warns falsely on that at -O2
    command += (wine_test::ProgramFolder() / "sendkey.exe").string();
    command += "\" \"" + key_text + "\" \"" + access + "\"";
    return command;
  }

  std::unique_ptr<platform::HotKeyRegistrar> registrar_;
  std::vector<platform::HotKeyAtom> fired_;
  std::vector<SeenKey> seen_;
  HHOOK hook_ = nullptr;
  HMODULE dll_ = nullptr;
  SendKeyFunction send_key_ = nullptr;
  const std::string access_ = publics::BuiltInAccessText();
};

TEST_F(HotKeys, SendKeyInThisProcessFiresTheRegisteredHotkey) {
  const platform::HotKeyAtom atom = Register("Ctrl+Shift+Alt+K", "PublicsWineTestK");
  ASSERT_NE(atom, 0u);
  EXPECT_EQ(send_key_("Ctrl+Shift+Alt+K", access_.c_str()), 1);
  EXPECT_TRUE(Fired(atom));
  EXPECT_EQ(fired_, std::vector<platform::HotKeyAtom>{atom});
}

TEST_F(HotKeys, TheSystemReceivesTheLibrarysSequence) {
  Hook();
  ASSERT_EQ(send_key_("Ctrl+Shift+Alt+K", access_.c_str()), 1);
  const std::vector<SeenKey> expected{Down(VK_SHIFT), Down(VK_MENU), Down(VK_CONTROL), Down('K'),
                                      Up('K'),        Up(VK_SHIFT),  Up(VK_MENU),      Up(VK_CONTROL)};
  EXPECT_TRUE(wine_test::PumpUntil([&] { return seen_.size() >= expected.size(); }));
  EXPECT_EQ(seen_, expected);
}

TEST_F(HotKeys, KeysOutsideTheFixedTableGoByTheLayoutsName) {
  char name[64] = {};
  GetKeyNameTextA(static_cast<LONG>(MapVirtualKeyA(VK_OEM_1, MAPVK_VK_TO_VSC) << 16), name, sizeof name);
  ASSERT_STRNE(name, "");
  Hook();
  ASSERT_EQ(send_key_(("Ctrl+" + std::string(name)).c_str(), access_.c_str()), 1);
  const std::vector<SeenKey> expected{Down(VK_CONTROL), Down(VK_OEM_1), Up(VK_OEM_1), Up(VK_CONTROL)};
  EXPECT_TRUE(wine_test::PumpUntil([&] { return seen_.size() >= expected.size(); }));
  EXPECT_EQ(seen_, expected) << "key name " << name;
}

TEST_F(HotKeys, TheHostProgramFiresAHotkeyOfAnotherProcessAndARefusedCallSendsNothing) {
  const platform::HotKeyAtom atom = Register("Ctrl+Shift+Alt+L", "PublicsWineTestL");
  const platform::HotKeyAtom marker = Register("Alt+M", "PublicsWineTestMarker");
  Hook();
  EXPECT_EQ(wine_test::Run(SendKeyCommand("Ctrl+Shift+Alt+L", "Wrong-Access-77")), 1);
  EXPECT_EQ(send_key_("Ctrl+Shift+Alt+L", "wrong"), 0);
  EXPECT_EQ(send_key_("Ctrl+Shift+Alt+L", nullptr), 0);
  EXPECT_EQ(wine_test::Run(SendKeyCommand("Alt+M", access_)), 0);
  ASSERT_TRUE(Fired(marker));
  // Everything before the marker has arrived by now: the refused calls pressed nothing.
  EXPECT_EQ(fired_, std::vector<platform::HotKeyAtom>{marker});
  EXPECT_EQ(seen_, (std::vector<SeenKey>{Down(VK_MENU), Down('M'), Up('M'), Up(VK_MENU)}));

  EXPECT_EQ(wine_test::Run(SendKeyCommand("Ctrl+Shift+Alt+L", access_)), 0);
  EXPECT_TRUE(Fired(atom));
}

TEST_F(HotKeys, AnUnregisteredHotkeyNoLongerFires) {
  const platform::HotKeyAtom atom = Register("Ctrl+Alt+U", "PublicsWineTestU");
  const platform::HotKeyAtom marker = Register("Alt+N", "PublicsWineTestMarker2");
  registrar_->Unregister(atom);
  EXPECT_EQ(send_key_("Ctrl+Alt+U", access_.c_str()), 1);
  EXPECT_EQ(send_key_("Alt+N", access_.c_str()), 1);
  ASSERT_TRUE(Fired(marker));
  EXPECT_EQ(fired_, std::vector<platform::HotKeyAtom>{marker});
}

TEST_F(HotKeys, TheSameNameGivesTheSameAtom) {
  EXPECT_EQ(platform::AddHotKeyAtom("PublicsWineTestSame"), platform::AddHotKeyAtom("PublicsWineTestSame"));
  EXPECT_NE(platform::AddHotKeyAtom("PublicsWineTestSame"), platform::AddHotKeyAtom("PublicsWineTestOther"));
}

}  // namespace
