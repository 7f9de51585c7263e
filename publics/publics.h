/* The one export of the key-sending library (libpublics.so, publics.dll), for programs that call it.
 *
 *   int32_t SendKey(const char* key_text, const char* access_text);
 *
 * Presses the key combination `key_text` (menu-shortcut notation: "Ctrl+Alt+F5", "Shift+A") as
 * if it were typed, when `access_text` equals the library's access text. Returns 1 when the key
 * events were handed to the system, 0 when the access text was refused or (on X11) no display
 * could be reached. A null pointer counts as the empty text. On Windows the function uses the
 * standard Windows API calling convention and is exported by name and as ordinal 1. */
#ifndef PUBLICS_PUBLICS_H
#define PUBLICS_PUBLICS_H

#include <stdint.h>

#if defined(_WIN32)
#define PUBLICS_CALL __stdcall
#if defined(PUBLICS_BUILDING)
#define PUBLICS_EXPORT
#else
#define PUBLICS_EXPORT __declspec(dllimport)
#endif
#else
#define PUBLICS_CALL
#define PUBLICS_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

PUBLICS_EXPORT int32_t PUBLICS_CALL SendKey(const char* key_text, const char* access_text);

typedef int32_t(PUBLICS_CALL* SendKeyFunction)(const char* key_text, const char* access_text);

#ifdef __cplusplus
}
#endif

#endif
