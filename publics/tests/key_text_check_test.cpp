// What sendkey says about key texts: nothing for a text in the notation, else the part not
// understood, quoted.
#include <gtest/gtest.h>

#include <string>

#include "key_text_check.h"

namespace {

struct Case {
  const char* text;
  const char* quoted;  // the part the message must quote; nullptr: no message
};

TEST(KeyTextProblem, QuotesThePartNotUnderstood) {
  const Case cases[] = {
      {"Ctrl+Shift+Alt+R", nullptr},
      {"ctrl+alt+f5", nullptr},
      {"^Q", nullptr},
      {"Shift+Shift+A", nullptr},
      {"Ctrl+Shft+Alt+R", "“Shft+”"},
      {"Ctrl+Shift+Alt+Foo", "“Foo”"},
      {"Foo", "“Foo”"},
      {"Ctrl+", "“Ctrl+”"},
      {"Win+R", "“Win+”"},
      {"Ctrl+F25", "“F25”"},
  };
  for (const Case& c : cases) {
    const auto problem = publics::KeyTextProblem(c.text);
    if (c.quoted == nullptr) {
      EXPECT_FALSE(problem) << c.text << ": " << *problem;
      continue;
    }
    ASSERT_TRUE(problem) << c.text;
    EXPECT_NE(problem->find(c.quoted), std::string::npos) << c.text << ": " << *problem;
  }
  EXPECT_TRUE(publics::KeyTextProblem(""));
}

}  // namespace
