// The operator's control room with Qt widgets: a band of controls, the health and notices, a grid
// of labels and tile pictures, and the log, filled with what the presenter says and refreshed on a
// half-second timer while the window shows.
#include "server/control_room_window.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gbk_text.h"

namespace server {
namespace {

// The log shows its twenty lines without scrolling.
constexpr int kLogHeight = 20 * 15 + 8;
// Three seats in view above the log, on a 1080-line screen with its frame.
constexpr int kControlRoomOpeningHeight = 940;

QColor Colour(PreviewColour colour) {
  return QColor(colour.red, colour.green, colour.blue);
}

// Presenter texts are GBK; each goes through FromGbk before any widget shows it.
QString Shown(const std::string& gbk) {
  return platform::FromGbk(gbk);
}

// Stands in for a tile with no screen: a tile-sized pixmap in the placeholder fill with the text
// centred.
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

QLabel* Heading(const std::string& gbk, QWidget* parent) {
  auto* label = new QLabel(Shown(gbk), parent);
  label->setStyleSheet(QStringLiteral("font-weight: bold"));
  return label;
}

}  // namespace

// presenter_ is built from watch_, so watch_ must stay declared before presenter_; the caption
// test is handed in as a lambda over screen::CaptionShrinks.
ControlRoomWindow::ControlRoomWindow(ServerSession& session, QString pictures_folder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      pictures_folder_(std::move(pictures_folder)),
      presenter_(session, watch_, [](const screen::LabelState& label, int screen_width) {
        return screen::CaptionShrinks(label, screen_width);
      }) {
  setObjectName("control_room_window");
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(MakeControls());

  // Health and the preview grid scroll together; the controls above and the log below stay fixed,
  // the scroll area taking all spare height (stretch 1).
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll, 1);
  auto* body = new QWidget(scroll);
  auto* column = new QVBoxLayout(body);
  const ControlRoomTexts& texts = ControlRoomTextsShown();
  column->addWidget(Heading(texts.health_heading, body));
  health_ = new QLabel(body);
  health_->setObjectName("health");
  // Rich text lets each health line carry its own colour; mouse selection lets a line be copied.
  health_->setTextFormat(Qt::RichText);
  health_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(health_);

  auto* grid_holder = new QWidget(body);
  grid_ = new QGridLayout(grid_holder);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  const PreviewHeadings& headings = PreviewHeadingTexts();
  // Row 0 holds the four headings; `at` ends at 4, the span of the no-screens note in row 1.
  int at = 0;
  for (const std::string* text : {&headings.seat, &headings.on_air, &headings.next, &headings.warnings})
    grid_->addWidget(Heading(*text, grid_holder), 0, at++);
  empty_note_ = new QLabel(Shown(headings.no_screens), grid_holder);
  grid_->addWidget(empty_note_, 1, 0, 1, at);
  column->addWidget(grid_holder);
  column->addStretch(1);
  scroll->setWidget(body);

  outer->addWidget(Heading(texts.log_heading, this));
  log_ = new QPlainTextEdit(this);
  log_->setObjectName("log");
  log_->setReadOnly(true);
  log_->setLineWrapMode(QPlainTextEdit::NoWrap);
  log_->setFixedHeight(kLogHeight);
  outer->addWidget(log_);
  resize(kPreviewOpeningWidth, kControlRoomOpeningHeight);

  // Only set up here: showEvent starts the timer and hideEvent stops it, so a hidden window does
  // no refresh work.
  refresh_timer_.setInterval(kPreviewRefreshInterval);
  QObject::connect(&refresh_timer_, &QTimer::timeout, this, [this] { Refresh(); });
}

ControlRoomWindow::~ControlRoomWindow() = default;

QWidget* ControlRoomWindow::MakeControls() {
  const ControlRoomTexts& texts = ControlRoomTextsShown();
  auto* band = new QWidget(this);
  auto* rows = new QVBoxLayout(band);
  rows->setContentsMargins(0, 0, 0, 0);

  auto* buttons = new QHBoxLayout();
  auto* identify = new QPushButton(Shown(texts.identify_button), band);
  identify->setObjectName("identify_button");
  // Each handler refreshes at once so its effect shows without waiting for the next tick.
  QObject::connect(identify, &QPushButton::clicked, this, [this] {
    presenter_.IdentifyClicked();
    Refresh();
  });
  auto* clear_dropped = new QPushButton(Shown(texts.clear_dropped_button), band);
  QObject::connect(clear_dropped, &QPushButton::clicked, this, [this] {
    presenter_.ClearDroppedClicked();
    Refresh();
  });
  buttons->addWidget(identify);
  buttons->addWidget(clear_dropped);
  buttons->addStretch(1);
  rows->addLayout(buttons);

  auto* message_row = new QHBoxLayout();
  message_row->addWidget(new QLabel(Shown(texts.message_label), band));
  message_ = new QLineEdit(band);
  message_->setObjectName("message");
  message_row->addWidget(message_, 1);
  target_ = new QComboBox(band);
  target_->setObjectName("message_target");
  for (const std::string& target : texts.message_targets) target_->addItem(Shown(target));
  message_row->addWidget(target_);
  auto* show = new QPushButton(Shown(texts.show_button), band);
  show->setObjectName("show_message");
  // Enter in the line and the Show button share one handler; the text goes as UTF-8 with the combo
  // index as the target, 0 meaning all screens.
  const auto show_message = [this] {
    presenter_.ShowClicked(message_->text().toUtf8().toStdString(), target_->currentIndex());
    Refresh();
  };
  QObject::connect(show, &QPushButton::clicked, this, show_message);
  QObject::connect(message_, &QLineEdit::returnPressed, this, show_message);
  auto* clear = new QPushButton(Shown(texts.clear_button), band);
  clear->setObjectName("clear_message");
  QObject::connect(clear, &QPushButton::clicked, this, [this] {
    presenter_.ClearClicked(target_->currentIndex());
    Refresh();
  });
  message_row->addWidget(show);
  message_row->addWidget(clear);
  rows->addLayout(message_row);

  refusal_ = new QLabel(band);
  refusal_->setObjectName("refusal");
  refusal_->setStyleSheet(QStringLiteral("color: %1").arg(Colour(kWarningColour).name()));
  // Hidden until Refresh receives a non-empty refusal.
  refusal_->hide();
  rows->addWidget(refusal_);
  notices_ = new QLabel(band);
  notices_->setObjectName("notices");
  rows->addWidget(notices_);
  return band;
}

void ControlRoomWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
  refresh_timer_.start();
}

void ControlRoomWindow::hideEvent(QHideEvent* event) {
  // The timer stops before the base handler runs, so no tick refreshes a window being hidden.
  refresh_timer_.stop();
  QWidget::hideEvent(event);
}

void ControlRoomWindow::Refresh() {
  // The pictures are read when the window is first shown, not at the server's start.
  if (!pictures_)
    pictures_ = screen::PicturesIn(pictures_folder_, QSize(kAssumedScreenWidth, kAssumedScreenHeight));
  const ControlRoomPage& page = presenter_.Refresh();
  // Each part is touched only when the presenter marks it changed, so an unchanged refresh sets no
  // widget text.
  if (page.health_changed) ShowHealth(page);
  if (page.notices_changed) notices_->setText(Shown(page.notices));
  if (page.refusal_changed) {
    refusal_->setText(Shown(page.refusal));
    refusal_->setVisible(!page.refusal.empty());
  }
  if (page.log_changed) log_->setPlainText(Shown(page.log));
  const PreviewPage& preview = *page.preview;
  // Rows are rebuilt only when their count changes; every row then goes through ShowRow, which
  // draws only the parts marked changed.
  if (preview.rows_changed) MakeRows(preview.rows.size());
  for (std::size_t i = 0; i < preview.rows.size(); ++i) ShowRow(*rows_[i], preview.rows[i]);
}

void ControlRoomWindow::ShowHealth(const ControlRoomPage& page) {
  // Each line is HTML-escaped so a character such as < in an address or reason cannot alter the
  // markup; the unregistered count follows in the default colour.
  QString html;
  for (const HealthLine& line : page.health)
    html += QStringLiteral("<div style=\"color: %1\">%2</div>")
                .arg(Colour(HealthColour(line.condition)).name(), Shown(line.text).toHtmlEscaped());
  html += QStringLiteral("<div>%1</div>").arg(Shown(page.unregistered).toHtmlEscaped());
  health_->setText(html);
}

void ControlRoomWindow::MakeRows(std::size_t count) {
  empty_note_->setVisible(count == 0);
  // Surplus rows go from the end; deleting a label also removes it from the grid, and the rows
  // that stay keep their widgets and contents.
  while (rows_.size() > count) {
    const std::unique_ptr<Row>& row = rows_.back();
    for (QLabel* label : {row->seat, row->on_air, row->next, row->warnings}) delete label;
    rows_.pop_back();
  }
  QWidget* body = grid_->parentWidget();
  while (rows_.size() < count) {
    auto row = std::make_unique<Row>();
    // Row 0 holds the headings and row 1 the note, so row i sits at i + 2; the first row goes to
    // 2.
    const int at = static_cast<int>(rows_.size()) + 2;  // below the headings and the note
    row->seat = new QLabel(body);
    row->seat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->on_air = TileLabel(body);
    row->next = TileLabel(body);
    row->warnings = new QLabel(body);
    row->warnings->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->warnings->setWordWrap(true);
    row->warnings->setMinimumWidth(kPreviewTileWidth * 3 / 4);
    row->warnings->setStyleSheet(QStringLiteral("color: %1").arg(Colour(kWarningColour).name()));
    grid_->addWidget(row->seat, at, 0);
    grid_->addWidget(row->on_air, at, 1);
    grid_->addWidget(row->next, at, 2);
    grid_->addWidget(row->warnings, at, 3);
    rows_.push_back(std::move(row));
  }
}

void ControlRoomWindow::ShowRow(Row& row, const PreviewRow& shown) {
  if (shown.seat_changed) row.seat->setText(Shown(shown.seat));
  ShowTile(row.on_air, shown.on_air);
  ShowTile(row.next, shown.next);
  if (shown.warnings_changed) row.warnings->setText(Shown(shown.warnings));
}

void ControlRoomWindow::ShowTile(QLabel* picture, const PreviewTile& tile) {
  // An unchanged tile keeps its last pixmap; otherwise the placeholder is drawn, or the screen is
  // rendered at tile size with default label colours.
  if (!tile.changed) return;
  if (tile.screen == nullptr) {
    picture->setPixmap(Placeholder(Shown(tile.placeholder)));
    return;
  }
  picture->setPixmap(QPixmap::fromImage(screen::DrawTile(*tile.screen, *pictures_, screen::LabelColours{},
                                                         QSize(kPreviewTileWidth, kPreviewTileHeight))));
}

}  // namespace server
