/*
 * Keeps the application title and the day's log in function-local statics that SetApplicationTitle
 * and SetErrorLog fill and ShowErrorBox reads. ShowErrorBox closes the error's text with its full
 * stop, records it in the log when one is set, and shows it in a modal box over the active window.
 */
#include "client/error_box.h"

#include <QApplication>
#include <QMessageBox>

#include "error_text.h"

namespace client {
namespace {

// A function-local static stays null until SetErrorLog runs, so an error shown before then is only
// boxed, not logged.
daylog::EventLog*& ErrorLog() {
  static daylog::EventLog* log = nullptr;
  return log;
}

QString& Title() {
  static QString title;
  return title;
}

}  // namespace

void SetApplicationTitle(const QString& title) {
  Title() = title;
}
QString ApplicationTitle() {
  return Title();
}

void SetErrorLog(daylog::EventLog* log) {
  ErrorLog() = log;
}

void ShowErrorBox(const std::exception& error) {
  // Error texts are UTF-8, file paths in them included (the file system's encoding).
  const std::string shown = ErrorBoxText(error.what());
  if (ErrorLog()) ErrorLog()->Record("错误提示框：" + shown);
  const QString text = QString::fromUtf8(shown);
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setObjectName("ErrorBox");
  box.exec();
}

}  // namespace client
