// The inventory as a table: installed rows then new rows, version cells,
// repository names, tints for installed and outdated models, and headers.
#include <QColor>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "helpers/translator_fixtures.h"
#include "modelmanager.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads ModelManager through its table interface, cell by cell and role by role. SetUp writes
// three installed models that name one repository as their origin before a manager is created,
// since a manager scans the folders in its constructor. Listed models are then added with
// parseRepositoryJson: an entry that matches an installed model by repository and short name fills
// in that row's available version, and any other gets a row of its own below.
const char* kRepo = "https://r.example/models.json";

class ModelTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gm_test::resetTranslatorState();
    cwd_ = std::make_unique<qm::test::ScopedWorkingDir>(scratch_.path());
    settings_.newrepos.setValue({});
    // The names are in alphabetical order, which is also the row order, so rows 0, 1 and 2 are cs,
    // de and en in the checks.
    for (const char* name : {"cs-en-tiny", "de-en-base", "en-fr-tiny"})
      gm_test::writeModelFolder(gm_test::modelsDir() + "/" + name,
                                QStringLiteral(R"({"shortName":"%1","src":"S","trg":"T","type":"tiny","version":1,"API":1,"url":"http://x/a.tar.gz"})")
                                    .arg(QLatin1String(name)),
                                {},
                                QStringLiteral(R"({"modelUrl":"","repositoryUrl":"%1","installedOn":""})").arg(kRepo));
  }

  qm::test::TempDir scratch_;
  std::unique_ptr<qm::test::ScopedWorkingDir> cwd_;
  Settings settings_;
};

TEST_F(ModelTableTest, InstalledRowsThenNewRows) {
  ModelManager manager(nullptr, &settings_);
  manager.parseRepositoryJson(QJsonDocument::fromJson(R"({"models":[
      {"shortName":"cs-en-tiny","url":"http://x/a.tar.gz","version":2,"API":1},
      {"shortName":"ab-en-tiny","src":"Ab","trg":"En","type":"tiny","url":"http://x/ab.tar.gz","version":4},
      {"shortName":"zz-en-tiny","url":"http://x/zz.tar.gz","version":1}]})"),
                              QString::fromLatin1(kRepo));
  // Three installed models plus two new ones. The listed "cs-en-tiny" is the counterpart of row 0
  // and adds no row.
  ASSERT_EQ(manager.rowCount(), 5);
  EXPECT_EQ(manager.columnCount(), 6);
  // Row 3 is the first new model: no installed version, its remote version available.
  EXPECT_EQ(manager.data(manager.index(3, ModelManager::Source)).toString(), "Ab");
  EXPECT_FALSE(manager.data(manager.index(3, ModelManager::LocalVer)).isValid());
  EXPECT_EQ(manager.data(manager.index(3, ModelManager::RemoteVer)).toInt(), 4);
  // The last valid row is 4, so row 5 has to give an empty value instead of reading past the
  // lists.
  EXPECT_FALSE(manager.data(manager.index(5, ModelManager::Source)).isValid());
  EXPECT_EQ(manager.data(manager.index(0, ModelManager::LocalVer)).toInt(), 1);
  EXPECT_EQ(manager.data(manager.index(0, ModelManager::RemoteVer)).toInt(), 2);
  EXPECT_EQ(manager.data(manager.index(1, ModelManager::RemoteVer)).toInt(), -1);  // no counterpart listed
  // Only version cells set an alignment; text cells leave the role empty so that the view uses its
  // default.
  EXPECT_EQ(manager.data(manager.index(0, ModelManager::LocalVer), Qt::TextAlignmentRole).toInt(), 132);
  EXPECT_FALSE(manager.data(manager.index(0, ModelManager::Source), Qt::TextAlignmentRole).isValid());

  // Tints: installed rows get a background, the outdated one a foreground.
  EXPECT_TRUE(manager.data(manager.index(0, 0), Qt::BackgroundRole).isValid());
  EXPECT_FALSE(manager.data(manager.index(3, 0), Qt::BackgroundRole).isValid());
  const QColor red = manager.data(manager.index(0, 0), Qt::ForegroundRole).value<QColor>();
  // Hue 0 is red. A grey or black would report -1, so this also rules out a colourless tint.
  EXPECT_EQ(red.hue(), 0);
  EXPECT_FALSE(manager.data(manager.index(1, 0), Qt::ForegroundRole).isValid());

  // The user role hands out the whole Model from any column, here column 2, so a view can act on a
  // row without knowing its layout.
  const Model row3 = manager.data(manager.index(3, 2), Qt::UserRole).value<Model>();
  EXPECT_TRUE(row3 == manager.getNewModels().first());
}

TEST_F(ModelTableTest, RepositoryColumnAndHeaders) {
  ModelManager manager(nullptr, &settings_);
  // Rewritten after the first manager has loaded the folder, so a second manager is needed to see
  // the change. The origin file beside it stays and still names the repository.
  gm_test::writeFile(gm_test::modelsDir() + "/cs-en-tiny/model_info.json",
                     R"({"shortName":"cs-en-tiny","repository":"Own text"})");
  ModelManager reloaded(nullptr, &settings_);
  EXPECT_EQ(reloaded.data(reloaded.index(0, ModelManager::Repo)).toString(), "Own text");
  // The name is looked up when the cell is read, so a repository added later shows without a
  // reload. A configured name wins over the text in the model's own file.
  settings_.newrepos.setValue({{kRepo, Glossmill::Repository{"Named", kRepo, false}}});
  EXPECT_EQ(reloaded.data(reloaded.index(0, ModelManager::Repo)).toString(), "Named");

  const char* headers[] = {"Source", "Target", "Type", "Repository", "Version", "Available"};
  for (int section = 0; section < 6; ++section)
    EXPECT_EQ(manager.headerData(section, Qt::Horizontal).toString(), headers[section]);
  // Sections run from 0 to 5, so 6 is the first one past the end.
  EXPECT_FALSE(manager.headerData(6, Qt::Horizontal).isValid());
  EXPECT_FALSE(manager.headerData(0, Qt::Vertical).isValid());
  EXPECT_FALSE(manager.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

}  // namespace
