// The fixture of the server's reliability suites: one private display for a whole suite, and a
// fresh server, a copy in a folder of its own, for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "programs.h"
#include "xvfb.h"

namespace reliability {

class ServerSuite : public testing::Test {
 protected:
  // Crowds of peers need more descriptors than the default limit allows.
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static testsupport::Xvfb* display_;
  std::unique_ptr<Program> server_;
};

}  // namespace reliability
