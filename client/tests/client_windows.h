// The client's two windows made the way the program makes them, for a program file in a folder
// of the test's own.
#pragma once

#include <QFile>

#include <memory>

#include "connection_window.h"
#include "score_window.h"
#include "widget_support.h"

namespace client::testing_support {

struct ClientWindows {
  explicit ClientWindows(const std::string& program_path) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(program_path));
    form1 = std::make_unique<TForm1>(path);
    form2 = std::make_unique<TForm2>(path, form1->SettingsFile());
    form1->SetScoreWindow(form2.get());
  }
  // The program's end: the score window goes first.
  ~ClientWindows() {
    form2.reset();
    form1.reset();
  }
  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
};

}  // namespace client::testing_support
