// The host side: a program that loads the key-sending library by path and calls its export.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "publics.h"

namespace publics {

class LoadedLibrary {
 public:
  virtual ~LoadedLibrary() = default;
  // The export `SendKey`, or nullptr when the library has none.
  virtual SendKeyFunction FindSendKey() = 0;
  // The bytes of the function-table resource `name` in the table's language; nullopt when the
  // library carries none (every library outside Windows).
  virtual std::optional<std::string> FunctionTableResource(const std::string& name) = 0;
};

// The library at `path`; nullptr with a reason in `error` when it cannot be loaded.
std::unique_ptr<LoadedLibrary> LoadLibraryAt(const std::filesystem::path& path, std::string& error);

// The library beside this program (libpublics.so, publics.dll).
std::filesystem::path DefaultLibraryPath();

}  // namespace publics
