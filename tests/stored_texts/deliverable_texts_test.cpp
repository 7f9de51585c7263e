// A built deliverable holds none of the plain texts of its table: every text of four bytes or
// more is looked for in the file's bytes, in GBK (as the programs use it) and in UTF-8 (as a
// source file would hold it).
//
//   deliverable_texts_tests [gtest options] TABLE FILE...
//   deliverable_texts_tests [gtest options] TABLE --in-subfolders-of DIR NAME
//
// The second form checks every DIR/*/NAME and is skipped when there is none (a cross build
// that was not made).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text_table.h"

namespace stored_texts {
namespace {

constexpr std::size_t kShortest = 4;  // shorter texts turn up in any binary by chance

std::string g_table;
std::vector<std::string> g_files;
bool g_optional = false;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::uint64_t ReadLittle(const std::string& bytes, std::uint64_t offset, int size) {
  if (offset + static_cast<std::uint64_t>(size) > bytes.size()) return 0;
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// The names of an ELF file's sections (".init", ".rodata", ...) are the linker's, not the
// program's, and ".init" holds ".ini": they are blanked before the search.
std::string WithoutElfSectionNames(std::string bytes) {
  if (bytes.size() < 64 || bytes.compare(0, 4, "\177ELF") != 0 || bytes[5] != 1) return bytes;  // ELF, LSB
  const bool wide = bytes[4] == 2;
  const std::uint64_t table = ReadLittle(bytes, wide ? 0x28 : 0x20, wide ? 8 : 4);
  const std::uint64_t entry_size = ReadLittle(bytes, wide ? 0x3A : 0x2E, 2);
  const std::uint64_t names_index = ReadLittle(bytes, wide ? 0x3E : 0x32, 2);
  const std::uint64_t header = table + names_index * entry_size;
  const std::uint64_t offset = ReadLittle(bytes, header + (wide ? 0x18 : 0x10), wide ? 8 : 4);
  const std::uint64_t size = ReadLittle(bytes, header + (wide ? 0x20 : 0x14), wide ? 8 : 4);
  if (offset < bytes.size() && size <= bytes.size() - offset) bytes.replace(offset, size, size, '\0');
  return bytes;
}

// A sanitizer build registers its compiler-made objects under their label names ("*.LC12",
// "*.Lubsan_data6688"), numbered in order, so that any four digits turn up among them: those
// names are blanked too.
std::string WithoutSanitizerLabels(std::string bytes) {
  for (std::size_t at = bytes.find("*.L"); at != std::string::npos; at = bytes.find("*.L", at + 1)) {
    std::size_t end = at + 3;
    while (end < bytes.size() && (std::isalnum(static_cast<unsigned char>(bytes[end])) || bytes[end] == '_')) ++end;
    if (end < bytes.size() && bytes[end] == '\0') bytes.replace(at, end - at, end - at, '\0');
  }
  return bytes;
}

TEST(DeliverableTexts, NoPlainTextInTheFile) {
  if (g_files.empty() && g_optional) GTEST_SKIP() << "no such deliverable was built";
  ASSERT_FALSE(g_files.empty()) << "no deliverable given";
  const TextTable table = ReadTextTable(g_table);
  for (const std::string& path : g_files) {
    SCOPED_TRACE(path);
    std::printf("checking %s\n", path.c_str());
    const std::string bytes = WithoutSanitizerLabels(WithoutElfSectionNames(ReadFile(path)));
    ASSERT_FALSE(bytes.empty());
    for (const auto& [role, row] : table.rows) {
      if (row.plain_gbk.size() < kShortest) continue;
      EXPECT_EQ(bytes.find(row.plain_gbk), std::string::npos) << "the plain text of " << role;
      if (row.plain_utf8 != row.plain_gbk) {
        EXPECT_EQ(bytes.find(row.plain_utf8), std::string::npos)
            << "the plain text of " << role << " in UTF-8";
      }
    }
  }
}

}  // namespace
}  // namespace stored_texts

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  namespace fs = std::filesystem;
  using stored_texts::g_files;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[1] == "--in-subfolders-of") {
    stored_texts::g_optional = true;
    std::error_code error;
    for (const auto& folder : fs::directory_iterator(args[2], error))
      if (fs::is_regular_file(folder.path() / args[3])) g_files.push_back((folder.path() / args[3]).string());
  } else if (args.size() >= 2) {
    g_files.assign(args.begin() + 1, args.end());
  } else {
    std::fprintf(stderr, "usage: %s TABLE FILE... | TABLE --in-subfolders-of DIR NAME\n", argv[0]);
    return 2;
  }
  stored_texts::g_table = args[0];
  return RUN_ALL_TESTS();
}
