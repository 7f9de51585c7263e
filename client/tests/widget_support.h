// Helpers for the window tests: a program folder of its own, event pumping, and hands for the
// modal boxes that the windows open.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "gbk_text.h"
#include "wait.h"

namespace client::testing_support {

using namespace std::chrono_literals;

// The child widget of `parent` with the object name `name`; a missing one ends the test program,
// since every later step would use it.
template <typename Widget>
Widget* Find(const QWidget& parent, const char* name) {
  auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
  if (!widget) {
    std::fprintf(stderr, "no widget named %s\n", name);
    std::abort();
  }
  return widget;
}

// Processes events until `condition` holds or `timeout` passes.
inline bool Pump(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s) {
  return testsupport::WaitUntil(
      [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
      },
      timeout, 5ms);
}

// Processes events for a while, for checks that something does not happen.
inline void PumpFor(std::chrono::milliseconds duration) {
  Pump([] { return false; }, duration);
}

// Answers each error box that opens, keeping its caption and text.
class ErrorBoxCatcher {
 public:
  ErrorBoxCatcher() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      ++count;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->accept();
    });
    timer_.start();
  }
  int count = 0;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;

 private:
  QTimer timer_;
};

// Runs `step` on the modal window once it is open; `step` returns true when it is done with it.
inline void WhenModal(std::function<bool(QWidget*)> step) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !qobject_cast<QMessageBox*>(modal) && step(modal)) timer->deleteLater();
  });
  timer->start();
}

// A program file's folder under /tmp; the settings file and picture files go beside it.
class ProgramFolder {
 public:
  std::string program() const { return dir_ / "scoreboard-client"; }
  std::string settings() const { return dir_ / "scoreboard-client.ini"; }
  std::string operator/(const std::string& name) const { return dir_ / name; }
  void WriteSettings(const QString& text) const { testsupport::WriteFile(settings(), ToGbk(text)); }
  QString ReadSettings() const { return FromGbk(testsupport::ReadFile(settings())); }

 private:
  testsupport::TempDir dir_;
};

}  // namespace client::testing_support
