// The operator's preview with Qt widgets: a grid of labels and tile pictures, laid out and filled
// with what the presenter says, refreshed on a half-second timer while the window shows.
#include "server/preview_window.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gbk_text.h"

namespace server {
namespace {

QColor Colour(PreviewColour colour) {
  return QColor(colour.red, colour.green, colour.blue);
}

QPixmap Placeholder(const QString& text) {
  QPixmap pixmap(kPreviewTileWidth, kPreviewTileHeight);
  pixmap.fill(Colour(kPlaceholderFill));
  QPainter painter(&pixmap);
  painter.setPen(Colour(kPlaceholderText));
  painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
  return pixmap;
}

QLabel* TileLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFixedSize(kPreviewTileWidth, kPreviewTileHeight);
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  return label;
}

}  // namespace

// The presenter gets a reference to watch_, which the header declares before presenter_, so it is
// built first. The lambda keeps `on_air` by reference, so the log must outlive the window.
PreviewWindow::PreviewWindow(const ServerCore& core, const OnAirLog& on_air,
                             std::function<std::string()> chosen_file, QString pictures_folder,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      pictures_folder_(std::move(pictures_folder)),
      presenter_(
          core, [&on_air](ConnectionId id) { return on_air.Of(id); }, std::move(chosen_file), watch_,
          [](const screen::LabelState& label, int screen_width) {
            // The same measure the screens' drawing uses, so a "text shrinks" warning matches what
            // a screen would show.
            return screen::CaptionShrinks(label, screen_width);
          }) {
  setObjectName("preview_window");
  auto* outer = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* body = new QWidget(scroll);
  grid_ = new QGridLayout(body);
  // Rows stay packed at the top left instead of spreading out when the window is larger than the
  // grid.
  grid_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  const PreviewHeadings& headings = PreviewHeadingTexts();
  int column = 0;
  for (const std::string* text : {&headings.seat, &headings.on_air, &headings.next, &headings.warnings}) {
    auto* label = new QLabel(platform::FromGbk(*text), body);
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    grid_->addWidget(label, 0, column++);
  }
  empty_note_ = new QLabel(platform::FromGbk(headings.no_screens), body);
  // Grid row 1, spanning every heading column (four after the loop); screen rows start at grid row
  // 2.
  grid_->addWidget(empty_note_, 1, 0, 1, column);
  scroll->setWidget(body);
  resize(kPreviewOpeningWidth, kPreviewOpeningHeight);

  // The timer is only set up here; showEvent starts it and hideEvent stops it, so a hidden preview
  // does no work.
  refresh_timer_.setInterval(kPreviewRefreshInterval);
  QObject::connect(&refresh_timer_, &QTimer::timeout, this, [this] { Refresh(); });
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Refreshes at once so a newly shown window does not wait half a second with stale or empty
  // rows.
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
  const PreviewPage& page = presenter_.Refresh();
  // Labels are rebuilt only when the row count changes; otherwise the existing ones are reused and
  // only changed parts are set.
  if (page.rows_changed) MakeRows(page.rows.size());
  for (std::size_t i = 0; i < page.rows.size(); ++i) ShowRow(*rows_[i], page.rows[i]);
}

// Trims or extends rows_ to `count`. A new row's labels start empty, but the presenter marks every
// part of a new row changed, so ShowRow fills them on the same refresh.
void PreviewWindow::MakeRows(std::size_t count) {
  empty_note_->setVisible(count == 0);
  // Rows are taken off the end, matching the presenter, which forgets a departing row whole.
  while (rows_.size() > count) {
    const std::unique_ptr<Row>& row = rows_.back();
    for (QLabel* label : {row->seat, row->on_air, row->next, row->warnings}) delete label;
    rows_.pop_back();
  }
  QWidget* body = grid_->parentWidget();
  while (rows_.size() < count) {
    auto row = std::make_unique<Row>();
    // The first row, index 0, goes to grid row 2, the second to row 3, and so on.
    const int at = static_cast<int>(rows_.size()) + 2;  // below the headings and the note
    row->seat = new QLabel(body);
    row->seat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->on_air = TileLabel(body);
    row->next = TileLabel(body);
    row->warnings = new QLabel(body);
    row->warnings->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->warnings->setWordWrap(true);
    // 240 * 3 / 4 = 180 pixels, so wrapped warnings never squeeze into a sliver.
    row->warnings->setMinimumWidth(kPreviewTileWidth * 3 / 4);
    row->warnings->setStyleSheet(QStringLiteral("color: %1").arg(Colour(kWarningColour).name()));
    grid_->addWidget(row->seat, at, 0);
    grid_->addWidget(row->on_air, at, 1);
    grid_->addWidget(row->next, at, 2);
    grid_->addWidget(row->warnings, at, 3);
    rows_.push_back(std::move(row));
  }
}

void PreviewWindow::ShowRow(Row& row, const PreviewRow& shown) {
  if (shown.seat_changed) row.seat->setText(platform::FromGbk(shown.seat));
  ShowTile(row.on_air, shown.on_air);
  ShowTile(row.next, shown.next);
  if (shown.warnings_changed) row.warnings->setText(platform::FromGbk(shown.warnings));
}

void PreviewWindow::ShowTile(QLabel* picture, const PreviewTile& tile) {
  // An unchanged tile keeps its earlier pixmap; tile.screen points into the presenter and is read
  // only on this refresh.
  if (!tile.changed) return;
  if (tile.screen == nullptr) {
    picture->setPixmap(Placeholder(platform::FromGbk(tile.placeholder)));
    return;
  }
  // The screen's full picture, scaled into a 240 x 135 tile with the default label colours.
  picture->setPixmap(QPixmap::fromImage(screen::DrawTile(*tile.screen, *pictures_, screen::LabelColours{},
                                                         QSize(kPreviewTileWidth, kPreviewTileHeight))));
}

}  // namespace server
