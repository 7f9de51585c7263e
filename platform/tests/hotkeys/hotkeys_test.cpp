// The X11 hotkeys on a private display: key presses made through XTest by a separate X client,
// as another program's would be.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hotkeys.h"
#include "other_client.h"
#include "shortcut.h"
#include "wait.h"
#include "xvfb.h"

namespace {

using namespace hotkeys_test;

using shortcut::kModAlt;
using shortcut::kModControl;
using shortcut::kModShift;

bool g_offscreen = false;
std::string g_display;

class HotKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    if (g_offscreen) GTEST_SKIP() << "needs a display";
    registrar_ =
        platform::CreateHotKeyRegistrar([this](platform::HotKeyAtom atom) { received_.push_back(atom); });
    ASSERT_TRUE(other_.ok());
  }

  // Waits, running the event loop, until `atom` has arrived; then tells what arrived in all.
  bool Arrives(platform::HotKeyAtom atom) {
    return testsupport::WaitUntil([&] {
      QCoreApplication::processEvents();
      return std::find(received_.begin(), received_.end(), atom) != received_.end();
    });
  }

  std::unique_ptr<platform::HotKeyRegistrar> registrar_;
  std::vector<platform::HotKeyAtom> received_;
  OtherClient other_{g_display};
};

TEST_F(HotKeys, EachPressDeliversTheAtomOfItsOwnHotkey) {
  const platform::HotKeyAtom clear = platform::AddHotKeyAtom("TestClearKey");
  const platform::HotKeyAtom load = platform::AddHotKeyAtom("TestLoadKey");
  registrar_->Register(clear, kModControl | kModShift | kModAlt, 'S');
  registrar_->Register(load, kModControl | kModShift | kModAlt, 'R');

  other_.Press({kControlL, kShiftL, kAltL, 'r'});
  ASSERT_TRUE(Arrives(load));
  EXPECT_EQ(received_, std::vector<platform::HotKeyAtom>{load});

  other_.Press({'s'});                    // the key alone is no hotkey
  other_.Press({kControlL, kAltL, 's'});  // nor with other modifiers
  other_.Press({kControlL, kShiftL, kAltL, 's'});
  ASSERT_TRUE(Arrives(clear));
  EXPECT_EQ(received_, (std::vector<platform::HotKeyAtom>{load, clear}));
}

TEST_F(HotKeys, CapsLockAndNumLockNeverStopAHotkey) {
  const platform::HotKeyAtom atom = platform::AddHotKeyAtom("TestLockKey");
  registrar_->Register(atom, kModControl | kModAlt, 'L');
  const struct {
    std::vector<unsigned long> locks;
    unsigned state;  // the modifier bits the locks set (Num Lock is Mod2 in the default keymap)
  } cases[] = {
      {{kCapsLock}, kLockMask}, {{kNumLock}, kMod2Mask}, {{kCapsLock, kNumLock}, kLockMask | kMod2Mask}};
  for (const auto& c : cases) {
    for (unsigned long lock : c.locks) other_.Press({lock});
    EXPECT_EQ(other_.ModifierState() & (kLockMask | kMod2Mask), c.state);
    received_.clear();
    other_.Press({kControlL, kAltL, 'l'});
    EXPECT_TRUE(Arrives(atom)) << "locks " << c.state;
    for (unsigned long lock : c.locks) other_.Press({lock});  // off again
  }
  EXPECT_EQ(other_.ModifierState() & (kLockMask | kMod2Mask), 0u);
}

TEST_F(HotKeys, UnregisteredOrTakenCombinationsNeverArriveAndATakenOneIsReported) {
  const platform::HotKeyAtom kept = platform::AddHotKeyAtom("TestKeptKey");
  const platform::HotKeyAtom dropped = platform::AddHotKeyAtom("TestDroppedKey");
  const platform::HotKeyAtom taken = platform::AddHotKeyAtom("TestTakenKey");
  EXPECT_TRUE(registrar_->Register(kept, kModControl | kModAlt, 'K'));
  EXPECT_TRUE(registrar_->Register(dropped, kModControl | kModAlt, 'D'));
  registrar_->Unregister(dropped);

  OtherClient holder(g_display);
  ASSERT_TRUE(holder.Grab('t', kControlMask | kMod1Mask));
  EXPECT_FALSE(registrar_->Register(taken, kModControl | kModAlt, 'T'));
  // The same combination twice on one registrar: refused as well.
  EXPECT_FALSE(registrar_->Register(platform::AddHotKeyAtom("TestTwiceKey"), kModControl | kModAlt, 'K'));

  other_.Press({kControlL, kAltL, 'd'});
  other_.Press({kControlL, kAltL, 't'});
  other_.Press({kControlL, kAltL, 'k'});
  ASSERT_TRUE(Arrives(kept));  // X delivers in order: the two before it were not ours
  EXPECT_EQ(received_, std::vector<platform::HotKeyAtom>{kept});
}

TEST_F(HotKeys, ReleasingTheRegistrarFreesItsCombinations) {
  registrar_->Register(platform::AddHotKeyAtom("TestFreedKey"), kModShift | kModAlt, 'F');
  EXPECT_FALSE(other_.Grab('f', kShiftMask | kMod1Mask));
  registrar_.reset();
  EXPECT_TRUE(other_.Grab('f', kShiftMask | kMod1Mask));
}

TEST(HotKeyAtoms, OneNameOneAtomAndDifferentNamesDiffer) {
  const platform::HotKeyAtom a = platform::AddHotKeyAtom("ScoreboardTestA");
  EXPECT_NE(a, 0u);
  EXPECT_EQ(platform::AddHotKeyAtom("ScoreboardTestA"), a);
  EXPECT_NE(platform::AddHotKeyAtom("ScoreboardTestB"), a);
  EXPECT_EQ(platform::AddHotKeyAtom(""), 0u);
}

TEST(HotKeysOffscreen, RegistrationDoesNothingWithoutADisplay) {
  if (!g_offscreen) GTEST_SKIP() << "only without a display";
  bool called = false;
  auto registrar = platform::CreateHotKeyRegistrar([&](platform::HotKeyAtom) { called = true; });
  registrar->Register(platform::AddHotKeyAtom("TestOffscreen"), kModControl, 'Q');
  registrar->Unregister(platform::AddHotKeyAtom("TestOffscreen"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(called);
}

}  // namespace

// With --offscreen the tests run on Qt's offscreen platform (no X connection); otherwise on a
// private Xvfb display of their own.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<testsupport::Xvfb> xvfb;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--offscreen") g_offscreen = true;
  if (g_offscreen) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  } else {
    xvfb = std::make_unique<testsupport::Xvfb>();
    g_display = xvfb->display();
    ::setenv("DISPLAY", g_display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  int app_argc = 1;
  QGuiApplication app(app_argc, argv);
  const int result = RUN_ALL_TESTS();
  return result;
}
