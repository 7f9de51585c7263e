// GoogleTest with a QApplication, for tests that make widgets (offscreen unless told otherwise).
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  // One screen whose corner is not 0,0, as a screen beside another has: windows that cover "the
  // screen" must find where it is.
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSET_SCREEN_CONFIG, 0);
  std::string own_runtime;
  if (!getenv("XDG_RUNTIME_DIR")) {
    char runtime[] = "/tmp/scoreboard-runtime.XXXXXX";
    if (mkdtemp(runtime)) {
      own_runtime = runtime;
      setenv("XDG_RUNTIME_DIR", runtime, 1);
    }
  }
  testing::InitGoogleTest(&argc, argv);
  int status = 0;
  {
    QApplication app(argc, argv);
    status = RUN_ALL_TESTS();
  }
  if (!own_runtime.empty()) std::filesystem::remove_all(own_runtime);
  return status;
}
