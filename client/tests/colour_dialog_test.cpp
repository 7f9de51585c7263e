// The colour dialog: opened from the connection window, it saves both colours and applies them,
// or changes nothing.
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "client_windows.h"
#include "client/colour_dialog.h"

namespace client {
namespace {

using namespace screen;
using namespace testing_support;

// The settings value $FF reads as this colour, and a save writes it as clRed.
constexpr colour::Colour kRed = 0x000000FF;

// Opens the dialog as a double click on the seat caption does, runs `inside` on it while it is open, and
// returns once it has closed.
void WithDialog(client::ConnectionWindow& window, std::function<void(client::ColourDialog&)> inside) {
  // The handler has to be in place before the dialog opens, because the opening call does not
  // return until the dialog closes; any modal window that is not a ColourDialog gets false and is
  // not touched.
  WhenModal([inside = std::move(inside)](QWidget* modal) {
    auto* dialog = dynamic_cast<client::ColourDialog*>(modal);
    if (!dialog) return false;
    inside(*dialog);
    return true;
  });
  window.OpenColourDialog();
}

// The helpers find the dialog's parts by object name, so renaming a widget breaks these lookups.
client::ColourEdit* UnitEdit(client::ColourDialog& dialog) {
  return Find<client::ColourEdit>(dialog, "unit_colour_edit");
}
client::ColourEdit* ScoreEdit(client::ColourDialog& dialog) {
  return Find<client::ColourEdit>(dialog, "score_colour_edit");
}
QPushButton* SaveButton(client::ColourDialog& dialog) {
  return Find<QPushButton>(dialog, "save_button");
}
QPushButton* CancelButton(client::ColourDialog& dialog) {
  return Find<QPushButton>(dialog, "cancel_button");
}

// This opens a cell's drop-down and clicks the cell named "Cell<row>_<column>". The ASSERTs end
// the helper early when the palette or cell is missing. After a pick, Palette() must be null,
// meaning the palette closed.
void PickCell(client::ColourEdit& edit, int row, int column) {
  QFrame* palette = edit.DropDown();
  ASSERT_TRUE(palette);
  auto* cell = palette->findChild<QToolButton*>(QStringLiteral("Cell%1_%2").arg(row).arg(column));
  ASSERT_TRUE(cell);
  cell->click();
  EXPECT_EQ(edit.Palette(), nullptr);
}

class ColourDialogTest : public testing::Test {
 protected:
  // This is kept apart from SetUp so a test can write the settings file before the windows read
  // it.
  void Start() { windows_ = std::make_unique<ClientWindows>(folder_.program()); }
  client::ScoreWindow& score() { return *windows_->score; }

  ProgramFolder folder_;
  std::unique_ptr<ClientWindows> windows_;
};

TEST_F(ColourDialogTest, OpensWithTheColoursInUseAndSavesThemByName) {
  // The colours are stored here as $ numbers, and the save at 178 writes both back by name, as
  // clBlack and clRed.
  folder_.WriteSettings("[设置]\r\n单位字体颜色=$000000\r\n分数字体颜色=$FF\r\n");
  Start();
  bool was_open = false;
  WithDialog(*windows_->connection, [&](client::ColourDialog& dialog) {
    was_open = true;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置"));
    // The dialog has the fixed size 294 by 128.
    EXPECT_EQ(dialog.size(), QSize(294, 128));
    EXPECT_EQ(dialog.UnitColour(), colour::clBlack);
    EXPECT_EQ(dialog.ScoreColour(), kRed);
    SaveButton(dialog)->click();
  });
  EXPECT_TRUE(was_open);
  const QString settings = folder_.ReadSettings();
  EXPECT_TRUE(settings.contains(QStringLiteral("单位字体颜色=clBlack"))) << settings.toStdString();
  EXPECT_TRUE(settings.contains(QStringLiteral("分数字体颜色=clRed"))) << settings.toStdString();
  // After a save the score alone takes the score colour.
  EXPECT_EQ(score().FontColour(ScoreLabel::kScoreAlone), kRed);
}

TEST_F(ColourDialogTest, PaletteCellsPickTheirColours) {
  Start();
  WithDialog(*windows_->connection, [&](client::ColourDialog& dialog) {
    PickCell(*UnitEdit(dialog), 0, 1);
    PickCell(*ScoreEdit(dialog), 1, 2);
    SaveButton(dialog)->click();
  });
  const QString settings = folder_.ReadSettings();
  // Cell 0,1 gives 0x00003399, which has no name and is written as $00003399; cell 1,2 gives
  // 0x00008080, which is written by name as clOlive.
  EXPECT_TRUE(settings.contains(QStringLiteral("单位字体颜色=$00003399"))) << settings.toStdString();
  EXPECT_TRUE(settings.contains(QStringLiteral("分数字体颜色=clOlive"))) << settings.toStdString();
  EXPECT_EQ(score().UnitColour(), 0x00003399u);
  EXPECT_EQ(score().ScoreColour(), 0x00008080u);
  EXPECT_EQ(score().FontColour(ScoreLabel::kScoreAlone), 0x00008080u);
}

// Five rows of eight make 40 cells. The total count of tool buttons confirms there are no others
// in the palette.
TEST_F(ColourDialogTest, PaletteHasFortyHintedCellsInEightColumns) {
  Start();
  WithDialog(*windows_->connection, [&](client::ColourDialog& dialog) {
    QFrame* palette = UnitEdit(dialog)->DropDown();
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < 8; ++column) {
        auto* cell = palette->findChild<QToolButton*>(QStringLiteral("Cell%1_%2").arg(row).arg(column));
        ASSERT_TRUE(cell) << row << "," << column;
        EXPECT_FALSE(cell->toolTip().isEmpty());
      }
    EXPECT_EQ(palette->findChildren<QToolButton*>().size(), 40);
    palette->close();
    // A selection that is no cell of the palette stays as it is.
    ScoreEdit(dialog)->SetSelectedColour(colour::clBtnFace);
    ScoreEdit(dialog)->DropDown()->close();
    EXPECT_EQ(dialog.ScoreColour(), colour::clBtnFace);
    CancelButton(dialog)->click();
  });
}

TEST_F(ColourDialogTest, CancelCloseBoxAndEscChangeNothing) {
  // Only the unit colour is stored. After three dismissals the file must be unchanged byte for
  // byte, and the score window must keep red.
  const QString before = "[设置]\r\n单位字体颜色=$FF\r\n";
  folder_.WriteSettings(before);
  Start();
  WithDialog(*windows_->connection, [&](client::ColourDialog& dialog) {
    PickCell(*UnitEdit(dialog), 4, 7);
    CancelButton(dialog)->click();
  });
  WithDialog(*windows_->connection, [&](client::ColourDialog& dialog) {
    EXPECT_EQ(dialog.UnitColour(), kRed);  // opened anew with the colours in use
    PickCell(*UnitEdit(dialog), 4, 7);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());  // Esc presses neither button
    UnitEdit(dialog)->setFocus();
    QTest::keyClick(UnitEdit(dialog), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());  // nor does Enter away from them
    dialog.close();                   // the close box
  });
  WithDialog(*windows_->connection, [&](client::ColourDialog& dialog) {
    PickCell(*UnitEdit(dialog), 4, 7);
    CancelButton(dialog)->setFocus();
    QTest::keyClick(CancelButton(dialog), Qt::Key_Return);  // Enter on a focused button presses it
    EXPECT_FALSE(dialog.isVisible());
  });
  // The whole file is compared, so even a rewrite with the same values would fail this check.
  EXPECT_EQ(folder_.ReadSettings(), before);
  EXPECT_EQ(score().UnitColour(), kRed);
  EXPECT_EQ(score().FontColour(ScoreLabel::kScoreAlone), kRed);
}

TEST_F(ColourDialogTest, UnreadableColourOpensWithTheDesignColours) {
  // "red" cannot be read, and although "clBlue" is a name, the dialog opens with the design
  // colours for both, clBlack and clWindowText, and saves those.
  folder_.WriteSettings("[设置]\r\n单位字体颜色=red\r\n分数字体颜色=clBlue\r\n");
  Start();
  WithDialog(*windows_->connection, [&](client::ColourDialog& dialog) {
    EXPECT_EQ(dialog.UnitColour(), colour::clBlack);
    EXPECT_EQ(dialog.ScoreColour(), colour::clWindowText);
    SaveButton(dialog)->click();
  });
  const QString settings = folder_.ReadSettings();
  EXPECT_TRUE(settings.contains(QStringLiteral("单位字体颜色=clBlack")));
  EXPECT_TRUE(settings.contains(QStringLiteral("分数字体颜色=clWindowText")));
}

TEST(ColourDialogWriteFailureTest, FailedSaveIsShownAndTheDialogStaysOpen) {
  testsupport::TempDir dir;
  // The program sits in a folder that does not exist, so the .ini file beside it cannot be
  // written.
  const std::string program = dir / "missing/scoreboard-client";
  ClientWindows windows(program);
  ErrorBoxCatcher errors;
  WithDialog(*windows.connection, [&](client::ColourDialog& dialog) {
    PickCell(*UnitEdit(dialog), 2, 0);  // clRed
    SaveButton(dialog)->click();
    EXPECT_EQ(errors.count, 1);
    // The error box names the program path with ".ini" in place of nothing, and it is shown
    // exactly once.
    EXPECT_EQ(errors.text,
              QString::fromStdString("无法写入设置文件 " + dir / "missing/scoreboard-client.ini."));
    EXPECT_TRUE(dialog.isVisible());
    CancelButton(dialog)->click();
  });
  // The save failed and the dialog was then cancelled, so the unit colour is still clBlack.
  EXPECT_EQ(windows.score->UnitColour(), colour::clBlack);
}

}  // namespace
}  // namespace client
