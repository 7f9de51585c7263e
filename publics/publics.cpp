// The library's one export. Everything it does lives in units beside it; this only wires the
// system's key input and the access setting together and keeps C++ exceptions inside.
#define PUBLICS_BUILDING
#include "publics.h"

#include "access_setting.h"
#include "key_press.h"
#include "key_sink.h"
#include "layout_key_names.h"

extern "C" int32_t PUBLICS_CALL SendKey(const char* key_text, const char* access_text) {
  try {
    // Keys outside the notation's fixed table are named by the keyboard layout.
    static const bool layout_names_installed =
        (shortcut::SetKeyNameProvider(&platform::LayoutKeyNames()), true);
    (void)layout_names_installed;
    return publics::SendKeyThrough(key_text, access_text, publics::AccessSetting(),
                                   platform::OpenSystemKeySink);
  } catch (...) {
    return 0;  // no event is known to have reached the system
  }
}
