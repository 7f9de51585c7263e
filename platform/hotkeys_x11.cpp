// Global hotkeys on X11: a key grab on every root window, made on Qt's own X connection so that
// the grabbed presses come back through Qt's event loop on the GUI thread.
#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "hotkeys.h"
#include "layout_key_names.h"
#include "shortcut.h"
#include "x11_keyboard_map.h"

namespace platform {
namespace {

constexpr std::uint32_t kNumLockKeysym = 0xff7f;
constexpr std::uint32_t kAltLeftKeysym = 0xffe9;
constexpr std::uint32_t kAltRightKeysym = 0xffea;

xcb_connection_t* QtConnection() {
  if (qGuiApp == nullptr) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

std::uint32_t FallbackAtom(const std::string& name) {
  // Without an X server there is no shared atom table; a stable hash in the string-atom range
  // still gives every process the same value for the same name.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return 0xC000u | (hash & 0x3FFFu);
}

// Keycodes and modifier bits as the X server's current keyboard mapping has them.
class KeyboardMap {
 public:
  explicit KeyboardMap(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    auto* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    if (mapping != nullptr) {
      const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
      keys_ = X11KeyboardMap(setup->min_keycode, mapping->keysyms_per_keycode,
                             {syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping)});
      std::free(mapping);
    }
    auto* modifiers =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (modifiers != nullptr) {
      const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers);
      const int per_modifier = modifiers->keycodes_per_modifier;
      for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < per_modifier; ++i) {
          const xcb_keycode_t code = codes[modifier * per_modifier + i];
          if (code == 0) continue;
          const auto bit = static_cast<std::uint16_t>(1u << modifier);
          if (keys_.HasKeysym(code, kNumLockKeysym)) num_lock_mask_ = bit;
          if (modifier >= 3 &&
              (keys_.HasKeysym(code, kAltLeftKeysym) || keys_.HasKeysym(code, kAltRightKeysym)) &&
              alt_mask_ == 0)
            alt_mask_ = bit;
        }
      }
      std::free(modifiers);
    }
    if (alt_mask_ == 0) alt_mask_ = XCB_MOD_MASK_1;
  }

  xcb_keycode_t KeycodeOfVirtualKey(std::uint16_t vk) const {
    return static_cast<xcb_keycode_t>(keys_.KeycodeOfVirtualKey(vk));
  }

  std::uint16_t num_lock_mask() const { return num_lock_mask_; }
  std::uint16_t alt_mask() const { return alt_mask_; }

 private:
  X11KeyboardMap keys_;
  std::uint16_t num_lock_mask_ = 0;
  std::uint16_t alt_mask_ = 0;
};

class NullRegistrar : public HotKeyRegistrar {
 public:
  // Without a display there is nothing another program could hold.
  bool Register(HotKeyAtom, std::uint16_t, std::uint16_t) override { return true; }
  void Unregister(HotKeyAtom) override {}
};

class X11Registrar : public HotKeyRegistrar, public QAbstractNativeEventFilter {
 public:
  X11Registrar(xcb_connection_t* connection, Handler on_hotkey)
      : connection_(connection), on_hotkey_(std::move(on_hotkey)), keyboard_(connection) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem > 0; xcb_screen_next(&it))
      roots_.push_back(it.data->root);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  ~X11Registrar() override {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Grab& grab : grabs_) Ungrab(grab);
    Sync();
  }

  bool Register(HotKeyAtom atom, std::uint16_t modifiers, std::uint16_t vk) override {
    // Like a second registration of one identifier, or of one combination, on one window: refused.
    const Grab grab{atom, keyboard_.KeycodeOfVirtualKey(vk), XModifiers(modifiers)};
    if (grab.keycode == 0) return false;
    for (const Grab& held : grabs_)
      if (held.atom == atom || (held.keycode == grab.keycode && held.modifiers == grab.modifiers)) return false;

    // Another client holding the combination answers with an asynchronous BadAccess: every grab
    // is checked, and a partly made grab is taken back so that the hotkey fails as a whole.
    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_window_t root : roots_)
      for (std::uint16_t extra : IgnoredLocks())
        cookies.push_back(xcb_grab_key_checked(connection_, 0, root, grab.modifiers | extra, grab.keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool failed = false;
    for (xcb_void_cookie_t cookie : cookies) {
      if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
        failed = true;
        std::free(error);
      }
    }
    if (failed) {
      Ungrab(grab);
      Sync();
      return false;
    }
    grabs_.push_back(grab);
    return true;
  }

  void Unregister(HotKeyAtom atom) override {
    for (auto it = grabs_.begin(); it != grabs_.end(); ++it) {
      if (it->atom != atom) continue;
      Ungrab(*it);
      Sync();
      grabs_.erase(it);
      return;
    }
  }

  bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr*) override {
    if (event_type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    const auto locks = static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | keyboard_.num_lock_mask());
    const auto relevant =
        static_cast<std::uint16_t>(press->state &
                                   (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                    XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5) &
                                   ~locks);
    for (const Grab& grab : grabs_) {
      if (grab.keycode != press->detail || grab.modifiers != relevant) continue;
      // Delivered as a posted message would be: after the current event, and not at all once
      // the registrar is gone.
      const HotKeyAtom atom = grab.atom;
      QMetaObject::invokeMethod(
          &context_, [handler = on_hotkey_, atom] { handler(atom); }, Qt::QueuedConnection);
      return true;
    }
    return false;
  }

 private:
  struct Grab {
    HotKeyAtom atom;
    xcb_keycode_t keycode;
    std::uint16_t modifiers;  // X modifier bits
  };

  std::uint16_t XModifiers(std::uint16_t modifiers) const {
    std::uint16_t mask = 0;
    if (modifiers & shortcut::kModShift) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & shortcut::kModControl) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & shortcut::kModAlt) mask |= keyboard_.alt_mask();
    return mask;
  }

  // Caps Lock and Num Lock must never stop a hotkey: each combination is grabbed with every
  // state of the two.
  std::vector<std::uint16_t> IgnoredLocks() const {
    std::vector<std::uint16_t> extras{0, XCB_MOD_MASK_LOCK};
    if (keyboard_.num_lock_mask() != 0) {
      extras.push_back(keyboard_.num_lock_mask());
      extras.push_back(static_cast<std::uint16_t>(keyboard_.num_lock_mask() | XCB_MOD_MASK_LOCK));
    }
    return extras;
  }

  // A round trip: once it returns, the X server has carried out every earlier request, so a
  // combination let go here is free for another program at once.
  void Sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  void Ungrab(const Grab& grab) {
    for (xcb_window_t root : roots_)
      for (std::uint16_t extra : IgnoredLocks())
        xcb_ungrab_key(connection_, grab.keycode, root, grab.modifiers | extra);
  }

  xcb_connection_t* connection_;
  Handler on_hotkey_;
  KeyboardMap keyboard_;
  std::vector<xcb_window_t> roots_;
  std::vector<Grab> grabs_;
  QObject context_;
};

}  // namespace

HotKeyAtom AddHotKeyAtom(const std::string& name) {
  if (name.empty()) return 0;
  xcb_connection_t* connection = QtConnection();
  if (connection == nullptr) return FallbackAtom(name);
  // The X server's atom table is what every client of the session shares.
  auto* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr);
  if (reply == nullptr) return FallbackAtom(name);
  const HotKeyAtom atom = reply->atom;
  std::free(reply);
  return atom;
}

std::unique_ptr<HotKeyRegistrar> CreateHotKeyRegistrar(HotKeyRegistrar::Handler on_hotkey) {
  // Whoever registers hotkeys parses their key texts next: keys outside the notation's table
  // take their names from the layout, as they do for SendKey.
  shortcut::SetKeyNameProvider(&LayoutKeyNames());
  xcb_connection_t* connection = QtConnection();
  if (connection == nullptr || QCoreApplication::instance() == nullptr)
    return std::make_unique<NullRegistrar>();
  return std::make_unique<X11Registrar>(connection, std::move(on_hotkey));
}

}  // namespace platform
