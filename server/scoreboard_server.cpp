// Program entry: one instance per machine, then the server window.
#include <QApplication>

#include <exception>

#include "main.h"
#include "single_instance.h"

namespace {

// Whatever escapes a handler's own guard still must not reach the event loop.
class ServerApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      return false;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A second instance ends at once and shows nothing; the first keeps the lock until it ends.
  const auto lock = platform::AcquireSingleInstance("ZavEdazudIR");
  if (!lock) return 0;

  ServerApplication app(argc, argv);
  TFrmmain form;
  form.show();
  return app.exec();
}
