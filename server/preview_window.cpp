#include "preview_window.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>
#include <filesystem>

#include "gbk_text.h"

namespace server {
namespace {

// Often enough that a poll's age reads as live, seldom enough to cost the screens nothing.
constexpr auto kRefreshInterval = std::chrono::milliseconds(500);
// Texts whose fit is remembered; a few screens' worth, forgotten all at once when exceeded.
constexpr std::size_t kMaxRememberedTexts = 256;

QPixmap Placeholder(const QString& text) {
  QPixmap pixmap(PreviewWindow::kTileWidth, PreviewWindow::kTileHeight);
  pixmap.fill(QColor(48, 48, 48));
  QPainter painter(&pixmap);
  painter.setPen(QColor(200, 200, 200));
  painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
  return pixmap;
}

QLabel* TileLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFixedSize(PreviewWindow::kTileWidth, PreviewWindow::kTileHeight);
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  return label;
}

}  // namespace

PreviewWindow::PreviewWindow(const ServerCore& core, const OnAirLog& on_air,
                             std::function<std::string()> chosen_file, QString pictures_folder,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      core_(core),
      on_air_(on_air),
      chosen_file_(std::move(chosen_file)),
      pictures_folder_(std::move(pictures_folder)) {
  setObjectName("preview_window");
  auto* outer = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* body = new QWidget(scroll);
  grid_ = new QGridLayout(body);
  grid_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  const auto heading = [&](const QString& text, int column) {
    auto* label = new QLabel(text, body);
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    grid_->addWidget(label, 0, column);
  };
  heading(QStringLiteral("显示屏"), 0);
  heading(QStringLiteral("正在显示"), 1);
  heading(QStringLiteral("按结果热键后"), 2);
  heading(QStringLiteral("提醒"), 3);
  empty_note_ = new QLabel(QStringLiteral("还没有显示屏连上来。"), body);
  grid_->addWidget(empty_note_, 1, 0, 1, 4);
  scroll->setWidget(body);
  resize(2 * kTileWidth + 360, 3 * (kTileHeight + 14) + 90);

  refresh_timer_.setInterval(kRefreshInterval);
  QObject::connect(&refresh_timer_, &QTimer::timeout, this, [this] { Refresh(); });
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
  refresh_timer_.start();
}

void PreviewWindow::hideEvent(QHideEvent* event) {
  refresh_timer_.stop();
  QWidget::hideEvent(event);
}

void PreviewWindow::Refresh() {
  // The pictures are read when the preview is first shown, not at the server's start.
  if (!pictures_)
    pictures_ = screen::PicturesIn(pictures_folder_, QSize(kAssumedScreenWidth, kAssumedScreenHeight));
  const std::string path = chosen_file_();
  if (watch_.Refresh(path)) {
    table_.Clear();
    if (watch_.bytes()) table_.Load(*watch_.bytes());
  }
  file_name_ = std::filesystem::path(path).filename().string();
  const auto shrinks = [this](const screen::LabelState& label, int screen_width) {
    // Measuring type is the costly part of a refresh, and the same texts come back every time.
    const auto key = std::make_tuple(label.caption, label.left, label.box, screen_width);
    const auto known = shrinks_.find(key);
    if (known != shrinks_.end()) return known->second;
    if (shrinks_.size() > kMaxRememberedTexts) shrinks_.clear();
    return shrinks_[key] = screen::CaptionShrinks(label, screen_width);
  };
  const std::vector<SeatPreview> seats =
      BuildPreview(core_, on_air_, watch_.bytes() ? &table_ : nullptr, Clock::now(), shrinks);
  MakeRows(seats.size());
  for (std::size_t i = 0; i < seats.size(); ++i) ShowSeat(*rows_[i], seats[i]);
}

void PreviewWindow::MakeRows(std::size_t count) {
  empty_note_->setVisible(count == 0);
  while (rows_.size() > count) {
    const std::unique_ptr<Row>& row = rows_.back();
    for (QWidget* widget : {static_cast<QWidget*>(row->seat), static_cast<QWidget*>(row->on_air.picture),
                            static_cast<QWidget*>(row->next.picture), static_cast<QWidget*>(row->warnings)})
      delete widget;
    rows_.pop_back();
  }
  QWidget* body = grid_->parentWidget();
  while (rows_.size() < count) {
    auto row = std::make_unique<Row>();
    const int at = static_cast<int>(rows_.size()) + 2;  // below the headings and the note
    row->seat = new QLabel(body);
    row->seat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->on_air.picture = TileLabel(body);
    row->next.picture = TileLabel(body);
    row->warnings = new QLabel(body);
    row->warnings->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->warnings->setWordWrap(true);
    row->warnings->setMinimumWidth(kTileWidth * 3 / 4);
    row->warnings->setStyleSheet(QStringLiteral("color: #b00000"));
    grid_->addWidget(row->seat, at, 0);
    grid_->addWidget(row->on_air.picture, at, 1);
    grid_->addWidget(row->next.picture, at, 2);
    grid_->addWidget(row->warnings, at, 3);
    rows_.push_back(std::move(row));
  }
}

void PreviewWindow::ShowSeat(Row& row, const SeatPreview& seat) {
  QString status = QStringLiteral("显示屏 %1\n").arg(platform::FromGbk(seat.seat_text));
  status += seat.connected ? QStringLiteral("已连接") : QStringLiteral("未连接");
  status += QLatin1Char('\n');
  // Whole seconds: a screen that polls as it should reads "just now" and its row stays still.
  if (seat.since_last_poll && *seat.since_last_poll < std::chrono::seconds(1)) {
    status += QStringLiteral("刚刚轮询过");
  } else if (seat.since_last_poll) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*seat.since_last_poll).count();
    status += QStringLiteral("上次轮询 %1 秒前").arg(seconds);
  } else {
    status += QStringLiteral("尚未轮询");
  }
  row.seat->setText(status);
  ShowTile(row.on_air, seat.on_air, false);
  ShowTile(row.next, seat.next, true);
  QStringList lines;
  for (const SeatWarning& warning : seat.warnings) lines << WarningText(warning);
  row.warnings->setText(lines.join(QLatin1Char('\n')));
}

void PreviewWindow::ShowTile(Tile& tile, const std::optional<screen::ScreenState>& state,
                             bool sends_nothing) {
  // Drawing a whole screen takes a while: only a tile whose screen changed is drawn again.
  if (tile.drawn_once && tile.drawn == state) return;
  tile.drawn_once = true;
  tile.drawn = state;
  if (!state) {
    tile.picture->setPixmap(
        Placeholder(sends_nothing ? QStringLiteral("不会收到回答") : QStringLiteral("尚无画面")));
    return;
  }
  tile.picture->setPixmap(QPixmap::fromImage(
      screen::DrawTile(*state, *pictures_, screen::LabelColours{}, QSize(kTileWidth, kTileHeight))));
}

QString PreviewWindow::WarningText(const SeatWarning& warning) const {
  const QString line = QString::number(warning.line);
  switch (warning.kind) {
    case PreviewWarning::kNoResultFile:
      return QStringLiteral("结果文件 %1 不存在，热键后将显示开场画面")
          .arg(QFile::decodeName(QByteArray::fromStdString(file_name_)));
    case PreviewWarning::kFewerThanThreeFields:
      return QStringLiteral("第 %1 行少于三个字段，将显示开场画面").arg(line);
    case PreviewWarning::kBeyondLastLine:
      return QStringLiteral("结果文件没有第 %1 行，将显示开场画面").arg(line);
    case PreviewWarning::kTextShrinks:
      return QStringLiteral("第 %1 行文字太宽，屏幕将缩小显示").arg(line);
    case PreviewWarning::kNotGbk:
      return QStringLiteral("第 %1 行含有不是 GBK 的字节").arg(line);
  }
  return {};
}

}  // namespace server
