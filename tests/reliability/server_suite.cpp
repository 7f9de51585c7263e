// One display per suite: starting Xvfb for every test would cost more than most tests take.
#include "server_suite.h"

namespace reliability {

testsupport::Xvfb* ServerSuite::display_ = nullptr;

void ServerSuite::SetUpTestSuite() {
  RaiseOpenFileLimit();
  display_ = new testsupport::Xvfb();
}

void ServerSuite::TearDownTestSuite() {
  delete display_;
  display_ = nullptr;
}

void ServerSuite::SetUp() {
  server_ = std::make_unique<Program>(SCOREBOARD_SERVER_BINARY, display_->display());
  server_->Start();
}

}  // namespace reliability
