// The manifest built into each Windows program, read back out of the program file: it is there
// where Windows looks for it, it is well-formed, and it says what the halls' PCs need.
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pe_resources.h"

namespace {

constexpr std::uint32_t kManifestType = 24;      // RT_MANIFEST
constexpr std::uint32_t kProcessManifestId = 1;  // the one the loader applies to the process

// Each test pairs one of these namespace URIs with an element path; Find matches both, so an
// element in another namespace is not found.
constexpr char kAssemblyV1[] = "urn:schemas-microsoft-com:asm.v1";
constexpr char kAssemblyV3[] = "urn:schemas-microsoft-com:asm.v3";
constexpr char kCompatibility[] = "urn:schemas-microsoft-com:compatibility.v1";
constexpr char kSettings2005[] = "http://schemas.microsoft.com/SMI/2005/WindowsSettings";

// One element of the manifest, with the local names of the elements it sits in.
struct Element {
  std::string path;  // "assembly/dependency/dependentAssembly/assemblyIdentity"
  std::string name_space;
  std::string name;
  // Attributes are keyed by local name without prefix, so two attributes that differ only in
  // namespace keep the later value.
  std::map<std::string, std::string> attributes;
  // The trimmed text lying directly in this element, with its pieces joined without spaces.
  std::string text;
  std::string Attribute(const std::string& key) const {
    const auto found = attributes.find(key);
    // A missing attribute reads as empty, the same as one written empty, so a test expecting a
    // nonempty value fails either way.
    return found != attributes.end() ? found->second : std::string();
  }
};

struct Manifest {
  std::vector<Element> elements;
  std::string error;  // empty when the XML is well-formed

  // Returns every element whose full local-name path and namespace both match exactly, in document
  // order; prefixes play no part.
  std::vector<const Element*> Find(const std::string& path, const std::string& name_space) const {
    std::vector<const Element*> found;
    for (const Element& element : elements)
      if (element.path == path && element.name_space == name_space) found.push_back(&element);
    return found;
  }
};

Manifest Parse(const std::string& xml) {
  Manifest manifest;
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  // These are indexes, not pointers, because push_back may move the elements; the last one is the
  // innermost open element.
  std::vector<std::size_t> open;  // indexes of the elements not yet closed
  std::string path;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        const std::string name = reader.name().toString().toStdString();
        // The path holds local names only, and the root has no slash before it.
        path = path.empty() ? name : path + "/" + name;
        Element element{path, reader.namespaceUri().toString().toStdString(), name, {}, {}};
        for (const QXmlStreamAttribute& attribute : reader.attributes())
          element.attributes[attribute.name().toString().toStdString()] =
              attribute.value().toString().toStdString();
        manifest.elements.push_back(std::move(element));
        open.push_back(manifest.elements.size() - 1);
        break;
      }
      case QXmlStreamReader::Characters:
        // Text outside the root has no open element and is dropped; text after a child closes goes
        // to the parent.
        if (!open.empty())
          manifest.elements[open.back()].text += reader.text().toString().trimmed().toStdString();
        break;
      case QXmlStreamReader::EndElement: {
        // Closing drops the innermost index and the last path step, so a sibling gets the parent's
        // path plus its own name.
        open.pop_back();
        const std::size_t slash = path.rfind('/');
        path.resize(slash == std::string::npos ? 0 : slash);
        break;
      }
      default:
        break;
    }
  }
  // Parsing stops at the first error; the elements read before it stay, but SetUp requires an
  // empty error.
  if (reader.hasError()) manifest.error = reader.errorString().toStdString();
  return manifest;
}

// The folder of one architecture's programs, given by the test's environment.
std::filesystem::path ProgramFolder() {
  const char* folder = std::getenv("SCOREBOARD_WINDOWS_BIN");
  // An unset variable gives an empty path, which SetUp rejects before any file is read.
  return folder != nullptr ? folder : "";
}

class ProgramManifestTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp ends the test before its body runs. A missing or malformed file
    // throws from ReadWholeFile or ResourcesOfType, and gtest reports the exception as a failure.
    ASSERT_FALSE(ProgramFolder().empty()) << "SCOREBOARD_WINDOWS_BIN names no folder";
    const std::filesystem::path program = ProgramFolder() / GetParam();
    manifests_ = pe::ResourcesOfType(pe::ReadWholeFile(program), kManifestType);
    // There must be exactly one manifest resource, in any language and under any name or id;
    // IsTheProcessManifestOfAnAssembly then checks which id it has.
    ASSERT_EQ(manifests_.size(), 1u) << program << " carries " << manifests_.size() << " manifests";
    manifest_ = Parse(manifests_.front().data);
    ASSERT_EQ(manifest_.error, "");
  }

  std::vector<pe::Resource> manifests_;
  Manifest manifest_;
};

TEST_P(ProgramManifestTest, IsTheProcessManifestOfAnAssembly) {
  EXPECT_FALSE(manifests_.front().named);
  EXPECT_EQ(manifests_.front().id, kProcessManifestId);
  const auto root = manifest_.Find("assembly", kAssemblyV1);
  // There must be one assembly root in the asm.v1 namespace; a root without that namespace does
  // not match.
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root.front()->Attribute("manifestVersion"), "1.0");
}

TEST_P(ProgramManifestTest, DependsOnCommonControlsSix) {
  const auto identities =
      manifest_.Find("assembly/dependency/dependentAssembly/assemblyIdentity", kAssemblyV1);
  const auto common_controls = std::find_if(identities.begin(), identities.end(), [](const Element* e) {
    // Other dependencies may be listed; only the first identity with this name is checked.
    return e->Attribute("name") == "Microsoft.Windows.Common-Controls";
  });
  ASSERT_NE(common_controls, identities.end());
  const Element& identity = **common_controls;
  EXPECT_EQ(identity.Attribute("type"), "win32");
  EXPECT_EQ(identity.Attribute("version"), "6.0.0.0");
  EXPECT_EQ(identity.Attribute("publicKeyToken"), "6595b64144ccf1df");
  EXPECT_EQ(identity.Attribute("processorArchitecture"), "*");
}

// System aware, and no more: a per-monitor setting would win over dpiAware on Windows 10, and the
// windows do not follow WM_DPICHANGED.
TEST_P(ProgramManifestTest, IsSystemDpiAware) {
  const std::string settings = "assembly/application/windowsSettings";
  // There must be exactly one windowsSettings element in the asm.v3 namespace, and below it one
  // dpiAware in the 2005 settings namespace.
  ASSERT_EQ(manifest_.Find(settings, kAssemblyV3).size(), 1u);
  const auto aware = manifest_.Find(settings + "/dpiAware", kSettings2005);
  ASSERT_EQ(aware.size(), 1u);
  EXPECT_EQ(aware.front()->text, "true");
  // Any element named dpiAwareness fails, whatever its namespace or depth.
  for (const Element& element : manifest_.elements)
    EXPECT_NE(element.name, "dpiAwareness") << element.path << " = " << element.text;
}

TEST_P(ProgramManifestTest, RunsAsTheUserWhoStartsIt) {
  const auto level =
      manifest_.Find("assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel", kAssemblyV3);
  // Exactly one execution level is allowed, so two conflicting levels also fail.
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level.front()->Attribute("level"), "asInvoker");
  EXPECT_EQ(level.front()->Attribute("uiAccess"), "false");
}

TEST_P(ProgramManifestTest, SupportsWindows7To11) {
  struct System {
    const char* name;
    const char* id;
  };
  const System systems[] = {
      {"Windows 7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
      {"Windows 8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
      {"Windows 8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
      {"Windows 10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
  };
  // More supportedOS ids than these may be listed; only these four are required.
  const auto supported = manifest_.Find("assembly/compatibility/application/supportedOS", kCompatibility);
  for (const System& system : systems) {
    const bool listed = std::any_of(supported.begin(), supported.end(), [&](const Element* e) {
      // Ids are compared without regard to case, so hex digits in upper or lower case both pass.
      return QString::fromStdString(e->Attribute("Id")).compare(system.id, Qt::CaseInsensitive) == 0;
    });
    EXPECT_TRUE(listed) << system.name << " is not among the supported systems";
  }
}

// The programs' 8-bit texts are GBK, which they get from the system code page of Chinese Windows:
// a UTF-8 process code page would garble them all.
TEST_P(ProgramManifestTest, KeepsTheSystemCodePage) {
  for (const Element& element : manifest_.elements)
    EXPECT_NE(element.name, "activeCodePage") << element.path << " = " << element.text;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramManifestTest,
                         testing::Values("scoreboard-server.exe", "scoreboard-client.exe"),
                         [](const testing::TestParamInfo<const char*>& program) {
                           // The instances are named from the parameter, since gtest names allow
                           // only letters, digits and underscores; this gives
                           // Programs/ProgramManifestTest.X/Server and /Client.
                           return std::string(program.param).find("server") != std::string::npos ? "Server"
                                                                                                 : "Client";
                         });

}  // namespace
