// The reference for start time and memory: the least a Qt Widgets program does to show a window.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("hello"));
  window.resize(182, 455);
  window.show();
  return app.exec();
}
