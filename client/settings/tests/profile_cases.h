// Settings files and what the profile functions read from them or make of them by a write: the
// cases that both backends of the settings file are held to.
#pragma once

#include <string>
#include <vector>

namespace profile_cases {

// GBK bytes of the names the client uses: 设置 / 单位字体颜色.
inline const std::string kGbkSection = "\xC9\xE8\xD6\xC3";
inline const std::string kGbkKey = "\xB5\xA5\xCE\xBB\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB";

struct ReadCase {
  const char* name;
  std::string content;
  std::string section;
  std::string key;
  std::string expected;  // read with the default "DEF"
};

inline const std::vector<ReadCase> kReadCases = {
    {"Found", "[S]\r\nK=value\r\n", "S", "K", "value"},
    {"MissingSection", "[T]\r\nK=value\r\n", "S", "K", "DEF"},
    {"MissingKey", "[S]\r\nL=value\r\n", "S", "K", "DEF"},
    {"KeyOfAnotherSection", "[S]\r\nL=1\r\n[T]\r\nK=2\r\n", "S", "K", "DEF"},
    {"KeyBeforeAnySection", "K=1\r\n[S]\r\n", "S", "K", "DEF"},
    {"EmptyValueIsNotTheDefault", "[S]\r\nK=\r\n", "S", "K", ""},
    {"LineWithoutEqualsIsNoKey", "[S]\r\nK\r\n", "S", "K", "DEF"},
    {"NamesIgnoreAsciiCase", "[sEcTiOn]\r\nkEY=v\r\n", "SECTION", "Key", "v"},
    {"BlanksAroundNamesAndValue", "  [S]  \r\n\t K \t=  v w \t\r\n", "S", "K", "v w"},
    {"EqualsInValue", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
    {"MatchingQuotesDropped", "[S]\r\nK=\"quoted\"\r\n", "S", "K", "quoted"},
    {"LoneQuoteKept", "[S]\r\nK=\"half\r\n", "S", "K", "\"half"},
    {"LfLineEnds", "[S]\nA=1\nK=2\n", "S", "K", "2"},
    {"CrLineEnds", "[S]\rA=1\rK=2\r", "S", "K", "2"},
    {"LastLineWithoutEnd", "[S]\r\nK=2", "S", "K", "2"},
    {"FirstOfDuplicateKeys", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "1"},
    {"FirstOfDuplicateSections", "[S]\r\nA=1\r\n[S]\r\nK=2\r\n", "S", "K", "DEF"},
    {"GbkNamesAndValueUnconverted", "[" + kGbkSection + "]\r\n" + kGbkKey + "=\xBA\xEC\r\n", kGbkSection,
     kGbkKey, "\xBA\xEC"},
    // Two different characters whose trail bytes differ only in ASCII letter case.
    {"GbkTrailBytesCompareExactly", "[S]\r\n\x81\x41=1\r\n", "S", "\x81\x61", "DEF"},
};

struct WriteCase {
  const char* name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

inline const std::vector<WriteCase> kWriteCases = {
    {"OnlyTheValueChanges", "; note\n[Other]\nK=keep \r\n\n[s]\r\n  k = old value  \nX=1\r\n\n[Last]\nZ=9",
     "S", "K", "new", "; note\n[Other]\nK=keep \r\n\n[s]\r\n  k = new\nX=1\r\n\n[Last]\nZ=9"},
    {"NewKeyAfterTheSectionsLastLine", "[S]\nA=1\n\n[T]\nB=2\n", "s", "K", "v",
     "[S]\nA=1\nK=v\r\n\n[T]\nB=2\n"},
    {"NewKeyAfterALastLineWithoutEnd", "[S]\nA=1", "S", "K", "v", "[S]\nA=1\r\nK=v\r\n"},
    {"NewSectionAtTheEnd", "[S]\r\nA=1", "T", "K", "v", "[S]\r\nA=1\r\n\r\n[T]\r\nK=v\r\n"},
    {"FirstOfDuplicateSections", "[S]\r\nA=1\r\n[S]\r\nK=1\r\n", "S", "K", "2",
     "[S]\r\nA=1\r\nK=2\r\n[S]\r\nK=1\r\n"},
    {"LineBreakInValueCannotAddLines", "", "S", "K", "a\r\n[T]\r\nX=1", "[S]\r\nK=a\r\n"},
};

}  // namespace profile_cases
