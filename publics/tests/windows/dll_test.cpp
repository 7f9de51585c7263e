// publics.dll as a host sees it: its function table, its export, and its access setting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "access_setting.h"
#include "publics.h"
#include "wine_support.h"

namespace {

using namespace std::string_literals;

struct FreeModule {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;

Module Load(const std::filesystem::path& dll) {
  return Module(LoadLibraryW(dll.c_str()));
}

std::string ResourceBytes(HMODULE module, const char* name) {
  HRSRC info = FindResourceExA(module, "DLL_HEADER", name, 2052);
  if (info == nullptr) return "<missing>";
  const void* bytes = LockResource(LoadResource(module, info));
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, info));
}

TEST(PublicsDll, CarriesTheFunctionTableByteForByte) {
  const Module dll = Load(wine_test::ProgramFolder() / "publics.dll");
  ASSERT_TRUE(dll);
  EXPECT_EQ(ResourceBytes(dll.get(), MAKEINTRESOURCEA(1)), "SendKey\0\0"s);
  EXPECT_EQ(ResourceBytes(dll.get(), "SENDKEY"), "\0L\0SS\0\r\n\r\n\0"s);
  // Both exist in Chinese (PRC) and in no other language.
  for (const char* name : std::initializer_list<const char*>{MAKEINTRESOURCEA(1), "SENDKEY"}) {
    std::vector<WORD> languages;
    EnumResourceLanguagesA(
        dll.get(), "DLL_HEADER", name,
        [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) {
          reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&languages));
    EXPECT_EQ(languages, std::vector<WORD>{2052});
  }
}

TEST(PublicsDll, ExportsSendKeyByNameAndAsOrdinalOne) {
  const Module dll = Load(wine_test::ProgramFolder() / "publics.dll");
  ASSERT_TRUE(dll);
  const FARPROC by_name = GetProcAddress(dll.get(), "SendKey");
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(GetProcAddress(dll.get(), MAKEINTRESOURCEA(1)), by_name);
  EXPECT_EQ(GetProcAddress(dll.get(), MAKEINTRESOURCEA(2)), nullptr);
}

TEST(PublicsDll, HostProgramListsTheFunctionTable) {
  wine_test::TempFolder folder;
  const auto output = folder.path() / "list.txt";
  ASSERT_EQ(
      wine_test::Run("\"" + (wine_test::ProgramFolder() / "sendkey.exe").string() + "\" --list", output), 0);
  EXPECT_EQ(wine_test::ReadFile(output), "SendKey L SS \"\\r\\n\\r\\n\"\r\n");
}

// sendkey.exe's exit status and message for each failure, as scripts on Windows see them; its
// standard output and error both go to the file here.
TEST(PublicsDll, HostProgramTellsEachFailureApart) {
  struct Case {
    const char* name;
    std::string arguments;
    int status;
    const char* says;
  };
  const std::string access = publics::BuiltInAccessText();
  const Case cases[] = {
      {"help", "--help", 0, "--list"},
      {"refused", "Shift+F24 Wrong-Access-77", 1, "访问口令不对"},
      {"too few arguments", "Shift+F24", 2, "缺少参数"},
      {"misspelt modifier", "Ctrl+Shft+Alt+R " + access, 3, "“Shft+”"},
      {"unknown key name", "Ctrl+Shift+Alt+Foo " + access, 3, "“Foo”"},
      {"missing library", "--library C:\\nowhere\\publics.dll Shift+F24 " + access, 4, "nowhere"},
  };
  for (const Case& c : cases) {
    wine_test::TempFolder folder;
    const auto output = folder.path() / "out.txt";
    const std::string command = "cmd /c \"\"" + (wine_test::ProgramFolder() / "sendkey.exe").string() + "\" " +
                                c.arguments + " 2>&1\"";
    EXPECT_EQ(wine_test::Run(command, output), c.status) << c.name;
    const std::string said = wine_test::ReadFile(output);
    EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
    EXPECT_EQ(said.find("Wrong-Access-77"), std::string::npos) << c.name;
  }
}

// A copy of the DLL in a folder of its own, where a test can put the access setting beside it.
TEST(PublicsDll, TheAccessSettingBesideTheDllReplacesTheBuiltInText) {
  wine_test::TempFolder folder;
  std::filesystem::copy_file(wine_test::ProgramFolder() / "publics.dll", folder.path() / "publics.dll");
  wine_test::WriteFile(folder.path() / publics::kAccessSettingFileName, "Hall-B 2026\r\n");
  const std::string built_in = publics::BuiltInAccessText();
  {
    const Module dll = Load(folder.path() / "publics.dll");
    ASSERT_TRUE(dll);
    const auto send_key =
        reinterpret_cast<SendKeyFunction>(reinterpret_cast<void*>(GetProcAddress(dll.get(), "SendKey")));
    ASSERT_NE(send_key, nullptr);
    // Virtual key 0 alone: accepted calls press nothing that anyone could see.
    EXPECT_EQ(send_key("", "Hall-B 2026"), 1);
    EXPECT_EQ(send_key("", built_in.c_str()), 0);
    std::filesystem::remove(folder.path() / publics::kAccessSettingFileName);
    EXPECT_EQ(send_key("", built_in.c_str()), 1);
    EXPECT_EQ(send_key("", "Hall-B 2026"), 0);
  }
}

}  // namespace
