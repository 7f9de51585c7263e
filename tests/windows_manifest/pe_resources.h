// The resources of a Windows program file (PE32 or PE32+), read on any system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace pe {

// A file that is no Windows program, or whose resource tables point outside it.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One resource of a type: its numeric id (names are not kept), its language and its bytes.
struct Resource {
  std::uint32_t id = 0;
  bool named = false;  // a resource with a name instead of a number; `id` is then meaningless
  std::uint32_t language = 0;
  std::string data;
};

// Every resource of numeric type `type` (24 for manifests), in the order the file lists them.
std::vector<Resource> ResourcesOfType(const std::string& file, std::uint32_t type);

// The whole file, for ResourcesOfType.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace pe
