// Key names on Windows: the layout's key-name text for the key's scan code.
#include <windows.h>

#include "layout_key_names.h"

namespace platform {
namespace {

class Win32LayoutKeyNames final : public shortcut::KeyNameProvider {
 public:
  std::optional<std::string> NameOf(std::uint16_t vk) const override {
    const UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    if (scan == 0) return std::nullopt;
    char name[64] = {};
    const int length = GetKeyNameTextA(static_cast<LONG>(scan << 16), name, static_cast<int>(sizeof name));
    return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
  }
};

}  // namespace

const shortcut::KeyNameProvider& LayoutKeyNames() {
  static const Win32LayoutKeyNames names;
  return names;
}

}  // namespace platform
