// Walks a PE file's headers to its resource directory: type, then name, then language.
#include "pe_resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pe {
namespace {

// This is the high bit of a resource directory entry. On the value it marks a subdirectory rather
// than a data entry; on the id, a name rather than a number.
constexpr std::uint32_t kSubdirectory = 0x80000000u;
// The resource table is the third data directory of the optional header.
constexpr std::size_t kResourceTableIndex = 2;

// Little-endian numbers at offsets of the file, every read checked against its end.
class Bytes {
 public:
  explicit Bytes(const std::string& file) : file_(file) {}
  std::uint32_t Read(std::size_t offset, std::size_t size) const {
    // The check is made without adding offset and size, so a huge value cannot wrap past it.
    if (offset > file_.size() || size > file_.size() - offset) throw FormatError("the file ends too soon");
    std::uint32_t value = 0;
    // Builds the number from its last byte down: the bytes 4D 5A give 0x5A4D.
    for (std::size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(file_[offset + i]);
    return value;
  }
  std::uint32_t U16(std::size_t offset) const { return Read(offset, 2); }
  std::uint32_t U32(std::size_t offset) const { return Read(offset, 4); }
  std::string Slice(std::size_t offset, std::size_t size) const {
    // A read of size 0 checks only that the offset is at most the file's size, so the subtraction
    // below cannot wrap.
    Read(offset, 0);
    if (size > file_.size() - offset) throw FormatError("a resource runs past the end of the file");
    return file_.substr(offset, size);
  }

 private:
  // This is a reference, so the string given to the constructor must outlive this object and any
  // Image built on it.
  const std::string& file_;
};

struct Section {
  std::uint32_t address = 0;  // where it is loaded, relative to the image
  std::uint32_t size = 0;
  std::uint32_t file_offset = 0;
};

class Image {
 public:
  explicit Image(const std::string& file) : bytes_(file) {
    if (bytes_.U16(0) != 0x5A4D) throw FormatError("no MZ header");
    // The PE header's offset is read from 0x3C of the MZ header.
    const std::size_t pe = bytes_.U32(0x3C);
    if (bytes_.U32(pe) != 0x00004550) throw FormatError("no PE signature");
    const std::size_t coff = pe + 4;
    const std::uint32_t section_count = bytes_.U16(coff + 2);
    // The optional header follows the 20-byte COFF header, and the section table follows the
    // optional header at its stated size.
    const std::size_t optional = coff + 20;
    const std::uint32_t optional_size = bytes_.U16(coff + 16);
    const std::uint32_t magic = bytes_.U16(optional);
    if (magic != 0x10B && magic != 0x20B) throw FormatError("unknown optional header");
    // The data directories start 96 bytes into a PE32 optional header and 112 into a PE32+ one,
    // with their count in the four bytes just before.
    const std::size_t directories = optional + (magic == 0x20B ? 112 : 96);
    const std::uint32_t directory_count = bytes_.U32(directories - 4);
    // With too few directories there is no resource entry; resources_ stays 0, and ResourcesOfType
    // finds nothing.
    if (directory_count > kResourceTableIndex) {
      resources_ = bytes_.U32(directories + 8 * kResourceTableIndex);
      resources_size_ = bytes_.U32(directories + 8 * kResourceTableIndex + 4);
    }
    const std::size_t table = optional + optional_size;
    for (std::uint32_t i = 0; i < section_count; ++i) {
      const std::size_t at = table + 40 * i;
      const std::uint32_t virtual_size = bytes_.U32(at + 8);
      const std::uint32_t raw_size = bytes_.U32(at + 16);
      // Each 40-byte section header gives the address at 12 and the file offset at 20; the size is
      // the larger of virtual and raw, so either one covers a lookup.
      sections_.push_back({bytes_.U32(at + 12), std::max(virtual_size, raw_size), bytes_.U32(at + 20)});
    }
  }

  bool HasResources() const { return resources_ != 0 && resources_size_ != 0; }

  // The file offset of an address in the loaded image.
  std::size_t OffsetOf(std::uint32_t address) const {
    for (const Section& section : sections_)
      if (address >= section.address && address - section.address < section.size)
        return section.file_offset + (address - section.address);
    throw FormatError("an address lies in no section");
  }

  // A resource directory's entries: (id or name offset, entry value), at an offset of the table.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Entries(std::uint32_t directory) const {
    const std::size_t at = OffsetOf(resources_ + directory);
    // The named entries are counted at 12 and the numbered ones at 14; the entries, 8 bytes each,
    // start at 16.
    const std::uint32_t count = bytes_.U16(at + 12) + bytes_.U16(at + 14);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
    for (std::uint32_t i = 0; i < count; ++i)
      entries.emplace_back(bytes_.U32(at + 16 + 8 * i), bytes_.U32(at + 20 + 8 * i));
    return entries;
  }

  std::string Data(std::uint32_t data_entry) const {
    const std::size_t at = OffsetOf(resources_ + data_entry);
    // A data entry holds the data's image address and size, so that address goes through OffsetOf
    // once more.
    return bytes_.Slice(OffsetOf(bytes_.U32(at)), bytes_.U32(at + 4));
  }

 private:
  Bytes bytes_;
  std::uint32_t resources_ = 0;
  std::uint32_t resources_size_ = 0;
  std::vector<Section> sections_;
};

}  // namespace

std::vector<Resource> ResourcesOfType(const std::string& file, std::uint32_t type) {
  const Image image(file);
  std::vector<Resource> found;
  if (!image.HasResources()) return found;
  for (const auto& [type_id, names] : image.Entries(0)) {
    // Named types are skipped, whatever their name.
    if ((type_id & kSubdirectory) || type_id != type) continue;
    if (!(names & kSubdirectory)) throw FormatError("a resource type without names");
    for (const auto& [name, languages] : image.Entries(names & ~kSubdirectory)) {
      if (!(languages & kSubdirectory)) throw FormatError("a resource name without languages");
      for (const auto& [language, data] : image.Entries(languages & ~kSubdirectory)) {
        if (data & kSubdirectory) throw FormatError("a resource language with more levels below it");
        found.push_back({name & ~kSubdirectory, (name & kSubdirectory) != 0, language, image.Data(data)});
      }
    }
  }
  return found;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pe
