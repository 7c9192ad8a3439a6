// The colour well and the filter bar of the model table.
#include <QFrame>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

#include "colorwell.h"
#include "filtertableview.h"
#include "helpers/dialog_recorder.h"

namespace {

// Drives a colour button and a filterable table through clicks and keys, and checks what they show
// against what they signal. swatchColor() samples the centre pixel of the button's icon, so the
// painted colour can be compared apart from the stored one. The dialog recorder answers the colour
// dialog, first as cancelled and later with a colour. The table tests share a fixture that shows
// the view and finds the filter bar's parts by object name.
QColor swatchColor(const ColorWell& well) { return well.icon().pixmap(16, 16).toImage().pixelColor(8, 8); }

TEST(ColorWellTest, DialogPickAndCancel) {
  gm_test::DialogRecorder dialogs;
  ColorWell well;
  QSignalSpy selected(&well, &ColorWell::colorSelected);
  EXPECT_FALSE(well.color().isValid());

  well.setColor(QColor("#EDD400"));
  EXPECT_EQ(well.color(), QColor("#EDD400"));
  EXPECT_EQ(swatchColor(well), QColor("#EDD400"));
  EXPECT_EQ(selected.count(), 0);  // setColor announces nothing

  // Cancelled dialog: colour, swatch and signals stay.
  well.click();
  ASSERT_EQ(dialogs.colorInitials.size(), 1);
  // The dialog must open on the colour the well holds at that moment.
  EXPECT_EQ(dialogs.colorInitials.first(), QColor("#EDD400"));
  EXPECT_EQ(well.color(), QColor("#EDD400"));
  EXPECT_EQ(selected.count(), 0);

  // From here the recorder answers with a colour, so the next click counts as accepted.
  dialogs.color = QColor(10, 200, 30);
  well.click();
  EXPECT_EQ(well.color(), QColor(10, 200, 30));
  EXPECT_EQ(swatchColor(well), QColor(10, 200, 30));
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.first().first().value<QColor>(), QColor(10, 200, 30));

  // The swatch alone can show another colour.
  well.updateSwatch(Qt::blue);
  EXPECT_EQ(swatchColor(well), QColor(Qt::blue));
  EXPECT_EQ(well.color(), QColor(10, 200, 30));
}

class FilterTableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_.setModel(&model_);
    view_.resize(300, 200);
    view_.show();
    // Key events and isVisible() need a window that is really on screen. A failed ASSERT in SetUp
    // keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    frame_ = view_.findChild<QFrame*>(QStringLiteral("filterFrame"));
    edit_ = view_.findChild<QLineEdit*>(QStringLiteral("filterEdit"));
    // The names are looked up at run time, so a renamed child gives null here and not a crash in
    // the tests.
    ASSERT_TRUE(frame_ && edit_);
  }
  QStandardItemModel model_{3, 2};
  FilterTableView view_;
  QFrame* frame_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

TEST_F(FilterTableViewTest, TypingHidingAndShowingAgain) {
  QSignalSpy texts(&view_, &FilterTableView::filterTextChanged);
  EXPECT_FALSE(frame_->isVisible());
  view_.hideFilterFrame();  // nothing typed: nothing announced
  EXPECT_EQ(texts.count(), 0);

  QTest::keyClick(&view_, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(frame_->isVisible());
  QTest::keyClicks(edit_, QStringLiteral("de"));
  // Each key announces the whole text so far, not the letter typed.
  ASSERT_EQ(texts.count(), 2);
  EXPECT_EQ(texts.at(0).first().toString(), "d");
  EXPECT_EQ(texts.at(1).first().toString(), "de");

  QTest::keyClick(edit_, Qt::Key_Escape);
  EXPECT_FALSE(frame_->isVisible());
  ASSERT_EQ(texts.count(), 3);
  // Hiding the bar announces an empty text, which lifts the filter, but the edit keeps "de" for
  // the next time.
  EXPECT_EQ(texts.at(2).first().toString(), "");
  EXPECT_EQ(edit_->text(), "de");

  view_.showFilterFrame();
  EXPECT_TRUE(frame_->isVisible());
  // Showing the bar again selects the kept text, so typing replaces it, and announces it so that
  // the filter applies once more.
  EXPECT_EQ(edit_->selectedText(), "de");
  ASSERT_EQ(texts.count(), 4);
  EXPECT_EQ(texts.at(3).first().toString(), "de");
}

TEST_F(FilterTableViewTest, BarKeepsEightPixelsFromTheEdges) {
  for (const QSize size : {QSize(300, 200), QSize(420, 260)}) {
    view_.resize(size);
    view_.viewport()->repaint();
    const int h = frame_->sizeHint().height();
    // At 300 by 200 the bar starts at x 8, is 284 wide and has its top at 192 - h. The second size
    // shows that it follows a resize.
    EXPECT_EQ(frame_->geometry(), QRect(8, size.height() - 8 - h, size.width() - 16, h));
  }
}

}  // namespace
