// The settings dialog: its thread and memory lists, loading on show, storing
// on OK only what changed, and the model and repository actions.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

#include "helpers/dialog_recorder.h"
#include "helpers/translator_fixtures.h"
#include "modelmanager.h"
#include "repositorytablemodel.h"
#include "settings.h"
#include "tests/support/temp_dir.h"
#include "translatorsettingsdialog.h"
#include "ui_translatorsettingsdialog.h"

// Works the real settings dialog through its widgets and checks what reaches Settings,
// ModelManager and the desktop. The fixture builds a manager and a dialog on one settings_ object,
// while DialogRecorder supplies the answers to message boxes, file choosers and the add-repository
// form and notes what was asked. UrlRecorder collects the folders the dialog asks the desktop to
// open; Qt calls its slot by name, so it needs Q_OBJECT and the moc include at the end. Tests that
// need models or stored values on opening must put them in place before makeDialog or show.
class UrlRecorder : public QObject {
  Q_OBJECT
 public slots:
  void open(const QUrl& url) { urls << url; }

 public:
  QList<QUrl> urls;
};

namespace {

// Returns the numbers stored behind the entries and checks on the way that each entry's text shows
// the same number. EXPECT does not stop the loop, so the whole list comes back even after a
// mismatch.
QList<unsigned int> boxValues(const QComboBox* box) {
  QList<unsigned int> values;
  for (int i = 0; i < box->count(); ++i) {
    EXPECT_EQ(box->itemText(i), QString::number(box->itemData(i).toUInt()));
    values << box->itemData(i).toUInt();
  }
  return values;
}

TEST(SettingsDialogLists, ThreadChoicesForEvenOddAndZero) {
  struct Case {
    unsigned int threads;
    QList<unsigned int> expected;
  };
  // Even counts step down by two to 2 and then get a 1 added; odd counts reach 1 by themselves, as
  // 7, 5, 3, 1 shows. Both 0 and 1 give a single 1, so the list is never empty, never offers 0 and
  // never repeats the 1.
  const Case cases[] = {{8, {8, 6, 4, 2, 1}}, {7, {7, 5, 3, 1}}, {0, {1}}, {1, {1}}, {2, {2, 1}}};
  for (const Case& c : cases)
    EXPECT_EQ(TranslatorSettingsDialog::threadChoices(c.threads), c.expected) << c.threads;
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gm_test::resetTranslatorState();
    cwd_ = std::make_unique<qm::test::ScopedWorkingDir>(scratch_.path());
  }
  // The thread count is passed in so that the list does not depend on the machine running the
  // test. ui_ points into the dialog and is therefore fetched anew each time one is built.
  void makeDialog(unsigned int threads = 8) {
    manager_ = std::make_unique<ModelManager>(nullptr, &settings_);
    dialog_ = std::make_unique<TranslatorSettingsDialog>(nullptr, &settings_, manager_.get(), threads);
    ui_ = dialog_->form();
  }
  // Rows are those of the table's own model, which changes with the filter, and not positions in
  // the manager's list. The old selection is cleared once up front, and each row is then added
  // with Select; clearing at every step would keep only the last one.
  void selectModelRows(const QList<int>& rows) {
    QItemSelectionModel* selection = ui_->localModelTable->selectionModel();
    selection->clearSelection();
    for (int row : rows)
      selection->select(ui_->localModelTable->model()->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  QString scratch() const { return QString::fromStdString(scratch_.path().string()); }

  qm::test::TempDir scratch_;
  std::unique_ptr<qm::test::ScopedWorkingDir> cwd_;
  gm_test::DialogRecorder dialogs_;
  Settings settings_;
  std::unique_ptr<ModelManager> manager_;
  std::unique_ptr<TranslatorSettingsDialog> dialog_;
  Ui_TranslatorSettingsDialog* ui_ = nullptr;
};

TEST_F(SettingsDialogTest, ListsAndDefaultsOnShow) {
  // 6 is in the list but not its first entry, so a dialog that ignored the setting would show 8
  // and fail.
  settings_.cpu_cores.setValue(6);
  makeDialog(8);
  EXPECT_EQ(boxValues(ui_->coresBox), (QList<unsigned int>{8, 6, 4, 2, 1}));
  EXPECT_EQ(boxValues(ui_->memoryBox),
            (QList<unsigned int>{64, 128, 256, 512, 768, 1024, 1280, 1536, 1762, 2048}));
  EXPECT_EQ(dialog_->size(), QSize(622, 647));
  EXPECT_EQ(dialog_->windowTitle(), "Settings");

  dialog_->show();
  EXPECT_EQ(ui_->coresBox->currentText(), "6");
  EXPECT_EQ(ui_->memoryBox->currentIndex(), 1);  // 128
  EXPECT_TRUE(ui_->translateImmediatelyCheckbox->isChecked());
  EXPECT_FALSE(ui_->showAligmentsCheckbox->isChecked());
  EXPECT_EQ(ui_->alignmentColorButton->color(), QColor("#EDD400"));
  EXPECT_TRUE(ui_->syncScrollingCheckbox->isChecked());
  EXPECT_TRUE(ui_->cacheTranslationsCheckbox->isChecked());
  EXPECT_EQ(ui_->repoTable->model()->rowCount(), 1);
  dialog_->hide();

  // Changed while the dialog is hidden, so the next show has to read the settings again. 1762 is
  // the ninth entry, hence index 8.
  settings_.workspace.setValue(1762);
  dialog_->show();
  EXPECT_EQ(ui_->memoryBox->currentIndex(), 8);
}

TEST_F(SettingsDialogTest, OkStoresOnlyWhatChanged) {
  settings_.cpu_cores.setValue(4);
  makeDialog(8);
  // Every setting the dialog can store is watched by name, so an unwanted write that signals a
  // change is reported along with the setting it hit.
  QList<Setting*> watched{&settings_.cpu_cores,     &settings_.workspace,      &settings_.translate_immediately,
                          &settings_.show_alignment, &settings_.alignment_color, &settings_.sync_scrolling,
                          &settings_.cache_translations, &settings_.newrepos};
  QStringList written;
  for (Setting* setting : watched)
    QObject::connect(setting, &Setting::valueChanged, [&written](QString name) { written << name; });

  dialog_->show();
  dialog_->accept();
  EXPECT_TRUE(written.isEmpty()) << written.join(',').toStdString();

  // Only the colour changed.
  dialog_->show();
  ui_->alignmentColorButton->setColor(Qt::red);
  dialog_->accept();
  EXPECT_EQ(written, QStringList{"alignment_color"});
  EXPECT_EQ(settings_.alignment_color.value(), QColor(Qt::red));

  // Cancel stores nothing; the next show reloads the stored values.
  written.clear();
  dialog_->show();
  ui_->cacheTranslationsCheckbox->setChecked(false);
  // The checkbox was changed but not stored, so the widget and the setting disagree until the next
  // show loads the stored value again.
  dialog_->reject();
  EXPECT_TRUE(written.isEmpty());
  dialog_->show();
  EXPECT_TRUE(ui_->cacheTranslationsCheckbox->isChecked());
}

TEST_F(SettingsDialogTest, ThreadCountOutsideTheListIsKeptNeverZero) {
  settings_.cpu_cores.setValue(5);
  makeDialog(8);
  dialog_->show();
  // 5 is not among 8, 6, 4, 2, 1, so nothing is selected. The data of an empty selection converts
  // to 0, and storing that on OK would wipe out the user's 5; the value must be left alone.
  EXPECT_EQ(ui_->coresBox->currentIndex(), -1);
  dialog_->accept();
  EXPECT_EQ(settings_.cpu_cores.value(), 5u);

  // A system that reports no threads offers 1 alone.
  settings_.cpu_cores.setValue(1);
  makeDialog(0);
  dialog_->show();
  EXPECT_EQ(boxValues(ui_->coresBox), QList<unsigned int>{1});
  EXPECT_EQ(ui_->coresBox->currentText(), "1");
}

TEST_F(SettingsDialogTest, DeleteAsksAboutManagedModelsOnly) {
  gm_test::writeModelFolder(gm_test::modelsDir() + "/managed", R"({"shortName":"bb-en-tiny","modelName":"Managed"})");
  // This model lies in the working folder and not in the models folder. The manager lists it, but
  // it is not one that it may delete.
  gm_test::writeModelFolder(scratch() + "/local", R"({"shortName":"aa-en-tiny","modelName":"Loose"})");
  makeDialog();
  ASSERT_EQ(manager_->getInstalledModels().size(), 2);
  selectModelRows({0, 1});
  // One managed model in the selection is enough to enable deletion, even with the loose one
  // selected too.
  EXPECT_TRUE(ui_->deleteModelButton->isEnabled());
  EXPECT_TRUE(ui_->actionRevealModel->isEnabled());

  // No: nothing removed.
  dialogs_.answers = {QMessageBox::No};
  ui_->deleteModelButton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1);
  EXPECT_EQ(dialogs_.boxes[0].title, "Delete models");
  // Two rows are selected, but the question counts only the managed model, the one that would go.
  EXPECT_EQ(dialogs_.boxes[0].text, "Are you sure you want to delete 1 language model(s)?");
  EXPECT_EQ(dialogs_.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(manager_->getInstalledModels().size(), 2);

  // Selected again so that this part does not depend on what the refused deletion left selected.
  selectModelRows({0, 1});
  dialogs_.answers = {QMessageBox::Yes};
  ui_->deleteModelButton->click();
  ASSERT_EQ(manager_->getInstalledModels().size(), 1);
  EXPECT_EQ(manager_->getInstalledModels().first().shortName, "aa-en-tiny");
  EXPECT_TRUE(QDir(scratch() + "/local").exists());
  EXPECT_FALSE(QDir(gm_test::modelsDir() + "/managed").exists());

  // The loose model alone cannot be deleted.
  selectModelRows({0});
  EXPECT_FALSE(ui_->deleteModelButton->isEnabled());
  EXPECT_FALSE(ui_->actionDeleteModel->isEnabled());
}

TEST_F(SettingsDialogTest, DownloadNeedsExactlyOneRow) {
  gm_test::writeModelFolder(gm_test::modelsDir() + "/cs",
                            R"({"shortName":"cs-en-tiny","modelName":"Czech","url":"http://127.0.0.1:9/cs.tar.gz"})");
  makeDialog();
  // Feeds the list straight to the manager, so a remote model appears in the table without any
  // network traffic. Row 0 is then the installed Czech model and row 1 the remote German one.
  manager_->parseRepositoryJson(QJsonDocument::fromJson(R"({"models":[
      {"shortName":"de-en-tiny","modelName":"German","url":"http://127.0.0.1:9/de.tar.gz","version":1,"API":1}]})"),
                                QString::fromLatin1(Settings::kDefaultRepositoryUrl));
  ASSERT_EQ(ui_->localModelTable->model()->rowCount(), 2);
  QSignalSpy downloads(dialog_.get(), &TranslatorSettingsDialog::downloadModel);
  dialog_->show();

  selectModelRows({0, 1});
  ui_->downloadButton->click();
  // With two rows selected no download may start, not even for the one that could be downloaded;
  // the user gets a message instead.
  EXPECT_EQ(downloads.count(), 0);
  ASSERT_EQ(dialogs_.boxes.size(), 1);
  EXPECT_EQ(dialogs_.boxes[0].text, "Can only download one model at a time for now. Please select just one model.");

  // Installed, up to date, with a URL: nothing to update.
  selectModelRows({0});
  ui_->downloadButton->click();
  EXPECT_EQ(downloads.count(), 0);
  ASSERT_EQ(dialogs_.boxes.size(), 2);
  EXPECT_EQ(dialogs_.boxes[1].title, "Error");

  // An edit that is not stored, made to show that a download closes the dialog without saving: the
  // setting must still be false at the end.
  ui_->showAligmentsCheckbox->setChecked(true);
  selectModelRows({1});
  ui_->downloadButton->click();
  // The dialog only sends the chosen model in a signal. Nothing in this test acts on it, so the
  // address is never contacted.
  ASSERT_EQ(downloads.count(), 1);
  EXPECT_EQ(downloads.first().first().value<Model>().shortName, "de-en-tiny");
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_FALSE(settings_.show_alignment.value());
}

TEST_F(SettingsDialogTest, BuiltinRepositoryCannotBeDeleted) {
  makeDialog();
  dialog_->show();
  auto* repos = static_cast<RepositoryTableModel*>(ui_->repoTable->model());
  repos->insert(QStringLiteral("Mine"), QStringLiteral("http://127.0.0.1:9/models.json"));
  ASSERT_EQ(repos->rowCount(), 2);
  QItemSelectionModel* selection = ui_->repoTable->selectionModel();
  // Which row is the built-in one depends on the sort order, so it is looked up with canRemove;
  // with two rows the other one is 1 - builtinRow.
  int builtinRow = repos->canRemove(repos->index(0, 0)) ? 1 : 0;

  selection->select(repos->index(builtinRow, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_FALSE(ui_->deleteRepo->isEnabled());
  EXPECT_FALSE(ui_->actionDeleteRepo->isEnabled());

  // Select without a clear adds to the selection, so both rows are now selected. The button is
  // enabled because one of them can be removed.
  selection->select(repos->index(1 - builtinRow, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_TRUE(ui_->deleteRepo->isEnabled());
  // Yes answers the question, and Ok closes the warning that follows because the built-in row is
  // part of the selection.
  dialogs_.answers = {QMessageBox::Yes, QMessageBox::Ok};
  ui_->deleteRepo->click();
  ASSERT_GE(dialogs_.boxes.size(), 2);
  // Unlike the question about models, this one counts every selected row, including the built-in
  // one that then stays: 2 are asked about and 1 is removed.
  EXPECT_EQ(dialogs_.boxes[0].text, "Are you sure you want to remove 2 selected repo(s)?");
  EXPECT_EQ(dialogs_.boxes[1].title, "Warning");
  EXPECT_EQ(repos->rowCount(), 1);

  // Stored only on OK.
  EXPECT_EQ(settings_.newrepos.value().size(), 1);
  EXPECT_TRUE(settings_.newrepos.value().contains(QString::fromLatin1(Settings::kDefaultRepositoryUrl)));
}

TEST_F(SettingsDialogTest, AddedRepositoryIsStoredOnOkOnly) {
  makeDialog();
  dialog_->show();
  // Stands for what the user types into the add-repository form; the click below makes the dialog
  // ask for it.
  dialogs_.repository = std::make_pair(QStringLiteral("Mine"), QStringLiteral("http://127.0.0.1:9/mine.json"));
  ui_->importRepo->click();
  EXPECT_EQ(ui_->repoTable->model()->rowCount(), 2);
  dialog_->reject();
  EXPECT_EQ(settings_.newrepos.value().size(), 1);
  // Showing the dialog again reloads the table from the settings, which drops the row added before
  // the cancel.
  dialog_->show();
  EXPECT_EQ(ui_->repoTable->model()->rowCount(), 1);

  // An empty URL or a cancelled dialog adds nothing; a listed URL warns.
  dialogs_.repository = std::make_pair(QStringLiteral("Empty"), QString());
  ui_->importRepo->click();
  dialogs_.repository.reset();
  ui_->importRepo->click();
  EXPECT_EQ(ui_->repoTable->model()->rowCount(), 1);
  dialogs_.repository = std::make_pair(QString(), QString::fromLatin1(Settings::kDefaultRepositoryUrl));
  ui_->importRepo->click();
  // A single warning after three tries: the empty URL and the cancelled form pass silently, and
  // only the URL already listed is reported.
  EXPECT_EQ(dialogs_.titles(), QStringList{"Warning"});

  dialogs_.repository = std::make_pair(QStringLiteral("Mine"), QStringLiteral("http://127.0.0.1:9/mine.json"));
  ui_->importRepo->click();
  dialog_->accept();
  // The default repository and "Mine"; OK writes the table back as a whole, keyed by URL.
  EXPECT_EQ(settings_.newrepos.value().size(), 2);
  EXPECT_EQ(settings_.newrepos.value().value(QStringLiteral("http://127.0.0.1:9/mine.json")).name, "Mine");
}

TEST_F(SettingsDialogTest, ImportAndRevealUseTheChosenFiles) {
  const QString archive = scratch() + "/fr-en-tiny.tar.gz";
  gm_test::writeTarGz(archive, {{"fr-en-tiny/model_info.json", R"({"shortName":"fr-en-tiny","modelName":"French"})"}});
  makeDialog();
  dialogs_.files = QStringList{archive};
  ui_->importModelButton->click();
  // Caption and file filter are recorded as one text, joined by a bar.
  ASSERT_EQ(dialogs_.fileCaptions, QStringList{"Open Translation model|Packaged translation model (*.tar.gz)"});
  ASSERT_EQ(manager_->getInstalledModels().size(), 1);
  EXPECT_EQ(manager_->getInstalledModels().first().shortName, "fr-en-tiny");

  // Revealing opens the folder once per row, however many cells are selected.
  UrlRecorder recorder;
  // Sends file addresses to the recorder, so no file manager opens during the test.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
  // Selects every cell of the only row. Opening a folder per selected index would give one address
  // for each column.
  ui_->localModelTable->selectAll();
  EXPECT_TRUE(ui_->actionRevealModel->isEnabled());
  ui_->actionRevealModel->trigger();
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls.first().toLocalFile(), manager_->getInstalledModels().first().path);

  // A folder name with URL delimiters still names that folder.
  recorder.urls.clear();
  // Read as URL text, # would start a fragment, ? a query, and %41 would turn into A. The path
  // must therefore be converted as a local file, not parsed. The short name sorts ahead of
  // fr-en-tiny, which puts this model in row 0.
  gm_test::writeModelFolder(scratch() + "/odd#name?x%41", R"({"shortName":"aa-en-tiny","modelName":"Odd"})");
  makeDialog();
  selectModelRows({0});
  ui_->actionRevealModel->trigger();
  // The handler applies to the whole process while recorder is local to this test, so it is taken
  // out once the last reveal is done.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(recorder.urls.size(), 1);
  // cleanPath on both sides, so a trailing slash or doubled separator makes no difference.
  EXPECT_EQ(QDir::cleanPath(recorder.urls.first().toLocalFile()), QDir::cleanPath(scratch() + "/odd#name?x%41"));

  // A cancelled file dialog imports nothing.
  dialogs_.files.clear();
  ui_->importModelButton->click();
  // The imported French model and the "Odd" folder; the cancelled dialog added nothing.
  EXPECT_EQ(manager_->getInstalledModels().size(), 2);
}

TEST_F(SettingsDialogTest, GetMoreWaitsForTheFetchAndShowsRemoteVersions) {
  makeDialog();
  EXPECT_TRUE(ui_->localModelTable->isColumnHidden(ModelManager::RemoteVer));
  QSignalSpy fetched(manager_.get(), &ModelManager::fetchedRemoteModels);
  ui_->getMoreButton->click();
  // Checked straight after the click, before the fetch can end: the button stays off meanwhile, so
  // a second fetch cannot be started from it.
  EXPECT_FALSE(ui_->getMoreButton->isEnabled());
  // Only the completion matters. It comes whether or not the repository answers, so the test makes
  // no claim about the models found.
  ASSERT_TRUE(gm_test::waitFor([&] { return fetched.count() == 1; }));
  EXPECT_TRUE(ui_->getMoreButton->isEnabled());
  EXPECT_FALSE(ui_->localModelTable->isColumnHidden(ModelManager::RemoteVer));
}

TEST_F(SettingsDialogTest, FilterKeepsMatchingRows) {
  gm_test::writeModelFolder(gm_test::modelsDir() + "/a", R"({"shortName":"cs-en-tiny","src":"Czech","trg":"English","type":"tiny"})");
  gm_test::writeModelFolder(gm_test::modelsDir() + "/b", R"({"shortName":"de-en-base","src":"German","trg":"English","type":"base"})");
  makeDialog();
  // The signal is emitted directly, as if the text had been typed. "GERM" finds German whatever
  // the case, while "eng*" works as a wildcard and matches English in both rows.
  emit ui_->localModelTable->filterTextChanged(QStringLiteral("GERM"));
  EXPECT_EQ(ui_->localModelTable->model()->rowCount(), 1);
  emit ui_->localModelTable->filterTextChanged(QStringLiteral("eng*"));
  EXPECT_EQ(ui_->localModelTable->model()->rowCount(), 2);
  // An empty filter must bring every row back, not match nothing.
  emit ui_->localModelTable->filterTextChanged(QString());
  EXPECT_EQ(ui_->localModelTable->model()->rowCount(), 2);
}

}  // namespace

#include "settings_dialog_test.moc"
