#include "error_box.h"

#include <QApplication>
#include <QMessageBox>

#include "error_text.h"

namespace client {
namespace {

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

void ShowErrorBox(const std::exception& error) {
  // Error texts are ASCII apart from file paths, which are in the file system's encoding (UTF-8).
  const QString text = QString::fromUtf8(ErrorBoxText(error.what()));
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setObjectName("ErrorBox");
  box.exec();
}

}  // namespace client
