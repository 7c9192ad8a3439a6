// The repositories table: sorted rows, duplicate and built-in refusals, row
// removal seen by views, and the add-repository dialog's form.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "addnewrepodialog.h"
#include "repositorytablemodel.h"

namespace {

// Checks the table model by its rows, signals and refusals, and then the small form that asks for
// a new repository. threeRepos gives B, C and D, keyed by the same URL that each value holds, with
// B built in on request. The model keeps its rows sorted, so after load these are rows 0, 1 and 2,
// and the tests address them by those numbers.
QSettingsMap threeRepos(bool firstBuiltin) {
  return {{"https://b.example/models.json", {"B", "https://b.example/models.json", firstBuiltin}},
          {"https://c.example/models.json", {"C", "https://c.example/models.json", false}},
          {"https://d.example/models.json", {"D", "https://d.example/models.json", false}}};
}

TEST(RepositoryTableTest, InsertSortsAndRefusesDuplicates) {
  RepositoryTableModel model;
  EXPECT_EQ(model.rowCount(), 0);
  model.load(threeRepos(true));
  // The spies are attached after load, so their counts cover only the inserts below.
  QSignalSpy warnings(&model, &RepositoryTableModel::warning);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  model.insert("A", "https://a.example/models.json");
  ASSERT_EQ(inserted.count(), 1);
  // Argument 1 of rowsInserted is the first new row. "A" sorts ahead of B, so views must be told
  // row 0 and not the end of the table.
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
  EXPECT_EQ(model.data(model.index(0, RepositoryTableModel::Name)).toString(), "A");
  EXPECT_EQ(model.data(model.index(1, RepositoryTableModel::URL)).toString(), "https://b.example/models.json");
  model.insert("again", "https://a.example/models.json");
  ASSERT_EQ(warnings.count(), 1);
  EXPECT_EQ(warnings.at(0).at(0).toString(), "This repository is already in the list.");
  model.insert("", "https://A.example/models.json");  // differs in case only: a second repository
  // A trailing slash also makes a different repository, as URLs are compared exactly. The total
  // below is the 3 loaded rows, "A" and these two; "again" was refused.
  model.insert("", "https://a.example/models.json/");
  EXPECT_EQ(model.rowCount(), 6);
  EXPECT_FALSE(model.repositories().value("https://a.example/models.json").builtin);
}

TEST(RepositoryTableTest, RemoveSkipsTheBuiltinWithOneWarning) {
  RepositoryTableModel model;
  model.load(threeRepos(true));
  QSignalSpy warnings(&model, &RepositoryTableModel::warning);
  EXPECT_FALSE(model.canRemove(model.index(0, 0)));
  EXPECT_TRUE(model.canRemove(model.index(1, 0)));
  model.remove({model.index(0, 0)});
  EXPECT_EQ(warnings.count(), 1);
  EXPECT_EQ(model.rowCount(), 3);
  // The built-in row is skipped but does not stop the others: C and D go, B stays. The call adds a
  // single warning, taking the count from 1 to 2.
  model.remove({model.index(0, 0), model.index(1, 0), model.index(2, 0)});
  EXPECT_EQ(warnings.count(), 2);
  EXPECT_EQ(warnings.at(1).at(0).toString(), "Unable to remove the builtin repository.");
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "B");
}

TEST(RepositoryTableTest, RemovingRowsZeroAndTwoLeavesRowOne) {
  RepositoryTableModel model;
  model.load(threeRepos(false));
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  // Indexes in column 1 work as well, since only their row matters. Row numbers shift during
  // removal: once row 0 is gone, D sits in row 1, so using the old number 2 afterwards would miss
  // it.
  model.remove({model.index(0, 1), model.index(2, 1)});
  EXPECT_EQ(removed.count(), 2);
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "C");
}

TEST(RepositoryTableTest, DataAndHeaders) {
  RepositoryTableModel model;
  model.load(threeRepos(false));
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
  // Column 2 and row 5 do not exist, so index() returns an invalid index, and data() must answer
  // that with an invalid QVariant.
  EXPECT_FALSE(model.data(model.index(0, 2)).isValid());
  EXPECT_FALSE(model.data(model.index(5, 0)).isValid());
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Repository");
  EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
  EXPECT_FALSE(model.headerData(2, Qt::Horizontal).isValid());
  model.load({});
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(AddNewRepoDialogTest, FormAndTextsAsTyped) {
  AddNewRepoDialog dialog;
  EXPECT_EQ(dialog.objectName(), "AddNewRepoDialog");
  EXPECT_EQ(dialog.windowTitle(), "Add new model");
  EXPECT_EQ(dialog.size(), QSize(706, 214));
  auto* name = dialog.findChild<QLineEdit*>("nameLine");
  auto* url = dialog.findChild<QLineEdit*>("URLLine");
  ASSERT_TRUE(name && url);
  EXPECT_TRUE(name->text().isEmpty());
  EXPECT_TRUE(url->toolTip().contains("/model.json"));
  ASSERT_TRUE(dialog.findChild<QLabel*>("Description"));
  name->setText("  Mine ");
  url->setText(" https://x.example/models.json");
  // Spaces survive on both sides: the dialog hands back the raw text, and any trimming is left to
  // its caller.
  EXPECT_EQ(dialog.name(), "  Mine ");
  EXPECT_EQ(dialog.url(), " https://x.example/models.json");
  auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
  ASSERT_TRUE(buttons);
  // Clicking the real button also checks that the button box is connected to accept(). The dialog
  // need not be shown for that.
  buttons->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
