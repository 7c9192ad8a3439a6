// The main window over the test engine: chooser entries, the stored model
// choice, translate as you type, speed messages, downloads, split and
// geometry, the first-run welcome and the Translate controls' return.
#include <QAbstractItemView>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextLayout>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>

#include "alignmentworker.h"
#include "engine/engine.h"
#include "engine/test_backend.h"
#include "helpers/dialog_recorder.h"
#include "helpers/translator_fixtures.h"
#include "helpers/translator_http_server.h"
#include "mainwindow.h"
#include "marianinterface.h"
#include "tests/support/temp_dir.h"
#include "ui_mainwindow.h"

namespace {

// Drives a MainWindow through its form widgets while a test engine translates, a recorder answers
// dialogs and a loopback server plays the network. Each test puts model folders and settings in
// place first and then calls makeWindow, because the window picks its model and fills its chooser
// while it is built. The fixture's settings_ and the window's own settings share their stored
// values, so a test can change a choice from outside and read back what the window stored.
// Translation, alignment and downloads finish later, so their results are polled with waitFor,
// whereas checks written directly after a call require the effect to be synchronous.
QString modelInfo(const QString& shortName, const QString& name, int version = 1) {
  return QStringLiteral(R"({"shortName":"%1","modelName":"%2","src":"S","trg":"T","type":"tiny","version":%3,"API":1})")
      .arg(shortName, name)
      .arg(version);
}

// A copy of one chooser row, so a test can go on comparing after the chooser has been rebuilt. The
// data field holds the default user role, which is what decides what the row does when activated.
struct Entry {
  QString text;
  bool enabled;
  bool separator;
  QVariant data;
};

// QComboBox marks a separator by storing "separator" under the accessible description role, so
// that role is the way to tell one from a normal row. The enabled state is not available from the
// combo box itself but from the item, which is why the chooser has to keep a QStandardItemModel.
QList<Entry> chooserEntries(const QComboBox* chooser) {
  QList<Entry> entries;
  auto* model = qobject_cast<QStandardItemModel*>(chooser->model());
  for (int i = 0; i < chooser->count(); ++i) {
    const bool separator = chooser->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator";
    entries << Entry{chooser->itemText(i), model->item(i)->isEnabled(), separator, chooser->itemData(i)};
  }
  return entries;
}

// Flattens the chooser into one list with "--" for each separator, so that order, grouping and
// wording are compared in a single check.
QStringList chooserTexts(const QComboBox* chooser) {
  QStringList texts;
  for (const Entry& entry : chooserEntries(chooser)) texts << (entry.separator ? QStringLiteral("--") : entry.text);
  return texts;
}

class MainWindowTest : public ::testing::Test {
 protected:
  // The model scan also covers the current folder, so the test moves into an empty scratch folder
  // to keep stray models out of the chooser. Emptying the repository map means a fetch has no
  // server to contact unless the test adds one.
  void SetUp() override {
    gm_test::resetTranslatorState();
    cwd_ = std::make_unique<qm::test::ScopedWorkingDir>(scratch_.path());
    settings_.newrepos.setValue({});
  }
  // The hook is global to the engine, and the one set in this suite captures local variables of
  // its test body by reference. Left in place, it would be called in a later test after those
  // variables are gone.
  void TearDown() override { engine::setTestTranslateHook(nullptr); }

  // Writes the folder straight to disk without telling any window, so it has to run before
  // makeWindow for the model to be seen. The returned path is the form in which the
  // translation_model setting stores a choice. Passing a repository URL records the model's
  // origin, which lets a list from that URL be matched with it as a possible update.
  QString installModel(const QString& folder, const QString& shortName, const QString& name,
                       const QString& config = gm_test::testEngineConfig(), const QString& repository = {}) {
    const QString path = gm_test::modelsDir() + "/" + folder;
    const QString meta =
        repository.isEmpty()
            ? QString()
            : QStringLiteral(R"({"modelUrl":"","repositoryUrl":"%1","installedOn":""})").arg(repository);
    gm_test::writeModelFolder(path, modelInfo(shortName, name), config, meta);
    return path;
  }
  // Refreshes ui_ together with the window, since the form belongs to the window it came from. The
  // new window is constructed before an old one is released, so a test that needs the old one's
  // closing effects has to reset window_ first.
  MainWindow& makeWindow() {
    window_ = std::make_unique<MainWindow>();
    ui_ = window_->form();
    return *window_;
  }
  // Compares the whole text, and the output box ends a translation with a newline, so callers must
  // include it: "hello world" is awaited as "HELLO WORLD\n".
  bool waitForOutput(const QString& text) {
    return gm_test::waitFor([&] { return ui_->outputBox->toPlainText() == text; });
  }

  // Members are destroyed in reverse order, so the window goes first, while the settings, the
  // dialog recorder and the working folder it relies on still exist.
  qm::test::TempDir scratch_;
  std::unique_ptr<qm::test::ScopedWorkingDir> cwd_;
  gm_test::DialogRecorder dialogs_;
  Settings settings_;
  std::unique_ptr<MainWindow> window_;
  // Borrowed from window_ and valid only as long as that window lives; after window_.reset() it
  // must not be used until makeWindow has run again.
  Ui_MainWindow* ui_ = nullptr;
};

TEST_F(MainWindowTest, ChooserWithNothingInstalled) {
  makeWindow();
  EXPECT_EQ(window_->windowTitle(), "Glossmill");
  const QList<Entry> entries = chooserEntries(ui_->localModels);
  // A separator counts as a row, so the placeholder, the separator and the download entry make
  // three.
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0].text, "Press here to get started.");
  EXPECT_FALSE(entries[0].enabled);
  EXPECT_EQ(ui_->localModels->currentIndex(), 0);
  EXPECT_TRUE(entries[1].separator);
  EXPECT_EQ(entries[2].text, "Download models\u2026");
  // Action rows carry an int here, while rows for models carry a Model; the activation handler
  // tells them apart by this data.
  EXPECT_EQ(entries[2].data, QVariant(static_cast<int>(MainWindow::FetchRemoteModels)));
  // The window is never shown in this test, so isVisible would be false for both panes.
  // isVisibleTo answers whether the pane would appear if the window were shown.
  EXPECT_FALSE(ui_->downloadPane->isVisibleTo(window_.get()));
  EXPECT_TRUE(ui_->modelPane->isVisibleTo(window_.get()));
}

TEST_F(MainWindowTest, ChooserWithRemoteListsAndUpdates) {
  // The repository URL has to equal the one passed to parseRepositoryJson below, otherwise the
  // listed "cs-en-tiny" would count as a different model instead of a counterpart.
  installModel("cs", "cs-en-tiny", "Czech", gm_test::testEngineConfig(), "http://127.0.0.1:9/models.json");
  installModel("de", "de-en-tiny", "German", gm_test::testEngineConfig(), "http://127.0.0.1:9/models.json");
  QSettingsMap repos;
  repos.insert(QStringLiteral("http://127.0.0.1:9/models.json"),
               Glossmill::Repository{QStringLiteral("Local repo"), QStringLiteral("http://127.0.0.1:9/models.json"), false});
  settings_.newrepos.setValue(repos);
  makeWindow();
  ModelManager& models = window_->modelManager();

  // A list that offers only what is installed.
  models.parseRepositoryJson(QJsonDocument::fromJson(R"({"models":[
      {"shortName":"cs-en-tiny","modelName":"Czech","url":"http://127.0.0.1:9/cs.tar.gz","version":1,"API":1}]})"),
                             QStringLiteral("http://127.0.0.1:9/models.json"));
  window_->updateLocalModels();
  // The list's only entry is the installed Czech model at the same version 1, so it is neither new
  // nor an update. The chooser then says so instead of showing an empty section.
  EXPECT_EQ(chooserTexts(ui_->localModels),
            (QStringList{"Czech", "German", "--", "No other models available online"}));

  // New models from a configured and an unknown repository, and an update.
  models.parseRepositoryJson(QJsonDocument::fromJson(R"({"models":[
      {"shortName":"cs-en-tiny","modelName":"Czech","url":"http://127.0.0.1:9/cs.tar.gz","version":2,"API":1},
      {"shortName":"fr-en-tiny","modelName":"French","url":"http://127.0.0.1:9/fr.tar.gz","version":1,"API":1}]})"),
                             QStringLiteral("http://127.0.0.1:9/models.json"));
  models.parseRepositoryJson(QJsonDocument::fromJson(R"({"models":[
      {"shortName":"it-en-tiny","modelName":"Italian","url":"http://127.0.0.1:9/it.tar.gz","version":1,"API":1}]})"),
                             QStringLiteral("http://gone.example/models.json"));
  window_->updateLocalModels();
  // Czech is installed at version 1 and listed at version 2, so it appears twice: marked outdated
  // among the installed models and again at the end as an update. French shows its repository's
  // configured name, while Italian falls back to the raw URL because that repository is not in the
  // settings. French also shows that parsing a second repository's list adds to the first one's
  // entries.
  EXPECT_EQ(chooserTexts(ui_->localModels),
            (QStringList{"Czech (outdated)", "German", "--", "French (from Local repo)",
                         "Italian (from http://gone.example/models.json)", "--", "Download models\u2026", "--",
                         "Czech (update available)"}));
  // The stored choice (the first installed model) stays selected.
  EXPECT_EQ(ui_->localModels->currentText(), "Czech (outdated)");

  // While lists are being fetched and none is known yet.
  repos.insert(QStringLiteral("http://127.0.0.1:9/more.json"),
               Glossmill::Repository{QStringLiteral("More"), QStringLiteral("http://127.0.0.1:9/more.json"), false});
  window_->settings().newrepos.setValue(repos);  // a repository change empties the remote list
  ASSERT_TRUE(models.getRemoteModels().isEmpty());
  // The chooser is read right after this call without running the event loop, so the fetching
  // state and its disabled entry have to be in place before the call returns.
  models.fetchRemoteModels();
  const QList<Entry> entries = chooserEntries(ui_->localModels);
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_EQ(entries.last().text, "Downloading model list\u2026");
  EXPECT_FALSE(entries.last().enabled);
  // Only lets the requests come to an end before the window is torn down; whether they succeed
  // does not matter here.
  gm_test::waitFor([&] { return !models.isFetchingRemoteModels(); });
}

TEST_F(MainWindowTest, StaleStoredModelIsReplacedByTheFirstInstalled) {
  installModel("zz", "zz-en-tiny", "Zulu");
  // Installed second but expected as the choice: "first" means the order by short name, in which
  // "aa-en-tiny" precedes "zz-en-tiny", not the order of installation.
  const QString first = installModel("aa", "aa-en-tiny", "Afar");
  settings_.translation_model.setValue(QStringLiteral("/no/such/model"));
  makeWindow();
  EXPECT_EQ(settings_.translation_model.value(), first);
  EXPECT_EQ(ui_->localModels->currentText(), "Afar");
}

TEST_F(MainWindowTest, StaleStoredModelIsClearedWhenNothingIsInstalled) {
  settings_.translation_model.setValue(QStringLiteral("/no/such/model"));
  makeWindow();
  // With no model to fall back on, the stale path must not survive, since an empty setting is what
  // stands for no choice.
  EXPECT_EQ(settings_.translation_model.value(), "");
}

TEST_F(MainWindowTest, TranslatesAsYouTypeAndShowsTheSpeed) {
  installModel("en-es", "en-es-tiny", "English-Spanish");
  makeWindow();
  EXPECT_FALSE(ui_->translateButton->isVisibleTo(window_.get()));  // translate as I type is on
  // Nothing is clicked here: the text change alone has to start the translation.
  ui_->inputBox->setPlainText(QStringLiteral("hello world"));
  ASSERT_TRUE(waitForOutput(QStringLiteral("HELLO WORLD\n")));
  EXPECT_TRUE(ui_->statusbar->currentMessage().startsWith("Translation speed: "));
  EXPECT_TRUE(ui_->statusbar->currentMessage().endsWith(" words per second."));
  EXPECT_TRUE(ui_->translateAction->isEnabled());
  EXPECT_FALSE(ui_->inputBox->document()->isModified());

  // A reported speed of 0 clears the message; any other shows it.
  engine::Response response;
  // The signal is emitted by hand because a real translation's speed varies from run to run. The
  // checks follow directly, so they also require the window to handle the signal synchronously.
  response.target.text = "SPEEDY";
  emit window_->driver()->translationReady(Translation(std::move(response), 0));
  EXPECT_EQ(ui_->outputBox->toPlainText(), "SPEEDY\n");
  EXPECT_EQ(ui_->statusbar->currentMessage(), "");
  engine::Response again;
  // This response has no text because only the speed message matters. It is a separate object
  // since the first one was moved from.
  emit window_->driver()->translationReady(Translation(std::move(again), 42));
  EXPECT_EQ(ui_->statusbar->currentMessage(), "Translation speed: 42 words per second.");

  // With typing translation off, the button appears and edits wait for it.
  ui_->actionTranslateImmediately->trigger();
  // Triggering the menu action has to write the setting as well as change the window, so the
  // choice holds for the next window too.
  EXPECT_FALSE(settings_.translate_immediately.value());
  EXPECT_TRUE(ui_->translateButton->isVisibleTo(window_.get()));
  ui_->inputBox->setPlainText(QStringLiteral("later"));
  QCoreApplication::processEvents();
  ui_->translateButton->click();
  ASSERT_TRUE(waitForOutput(QStringLiteral("LATER\n")));
}

TEST_F(MainWindowTest, TranslateControlsReturnAfterAFailedLoad) {
  // The text after test-load-error in the engine config is what the test engine reports, and it
  // must reach the dialog unchanged.
  installModel("bad", "en-xx-tiny", "Broken", QStringLiteral("test-engine: upper\ntest-load-error: cannot load\n"));
  // With typing translation off, the click below is the only thing that starts a translation, so
  // the state of the button can be followed step by step.
  settings_.translate_immediately.setValue(false);
  makeWindow();
  // The error appears before any text is entered, because the window loads its chosen model as it
  // starts.
  ASSERT_TRUE(gm_test::waitFor([&] { return dialogs_.titles().contains("An error occurred"); }));
  EXPECT_EQ(dialogs_.boxes.first().text, "cannot load");

  ui_->inputBox->setPlainText(QStringLiteral("text"));
  ui_->translateButton->click();
  EXPECT_FALSE(ui_->translateButton->isEnabled());
  // No translation ever arrives for a model that failed to load, so the controls cannot depend on
  // a result to be enabled again. If they did, the user would be left with a dead button after the
  // first failure.
  ASSERT_TRUE(gm_test::waitFor([&] { return ui_->translateButton->isEnabled() && ui_->translateAction->isEnabled(); }));
  EXPECT_EQ(ui_->outputBox->toPlainText(), "");
}

TEST_F(MainWindowTest, TranslateControlsReturnAfterAnAbandonedTranslation) {
  // Its short name sorts before the other one, so with no stored choice this model is selected at
  // start and the switch below is a real change.
  installModel("one", "en-aa-tiny", "One");
  const QString second = installModel("two", "en-bb-tiny", "Two");
  settings_.translate_immediately.setValue(false);
  // Atomic because the hook runs on the engine's worker thread while the test thread reads one
  // flag and sets the other.
  std::atomic<bool> entered{false};
  std::atomic<bool> open{false};
  // Holds the worker inside a translation for as long as the test needs. Text other than "hold"
  // passes straight through, so no other translation can be caught by it.
  engine::setTestTranslateHook([&](const std::string& text) {
    if (text != "hold") return;
    entered = true;
    while (!open) std::this_thread::yield();
  });
  makeWindow();
  ui_->inputBox->setPlainText(QStringLiteral("hold"));
  ui_->translateButton->click();
  // Waits until the worker is really inside the translation. Switching models earlier might only
  // drop a queued request, which is a different path from abandoning a running one.
  ASSERT_TRUE(gm_test::waitFor([&] { return entered.load(); }));
  EXPECT_FALSE(ui_->translateButton->isEnabled());
  ASSERT_TRUE(gm_test::waitFor([&] { return ui_->pendingIndicator->isVisibleTo(window_.get()); }));
  settings_.translation_model.setValue(second);  // abandons the running translation
  // Lets the worker leave its loop. Without this it would spin forever and never get round to the
  // new model.
  open = true;
  // The abandoned text gives no result to show, so the controls have to come back through the end
  // of the work rather than through a delivered translation.
  ASSERT_TRUE(gm_test::waitFor([&] { return ui_->translateButton->isEnabled(); }));
  EXPECT_TRUE(ui_->translateAction->isEnabled());
  ASSERT_TRUE(gm_test::waitFor([&] { return !ui_->pendingIndicator->isVisibleTo(window_.get()); }));
}

TEST_F(MainWindowTest, DownloadStripInstallsAndCancels) {
  gm_test::HttpServer server;
  const QString archive = QString::fromStdString(scratch_.path().string()) + "/es.tar.gz";
  // The archive has a single top folder holding the model info and the engine config, the two
  // files a model folder is made of in these tests.
  gm_test::writeTarGz(archive, {{"en-es-tiny/model_info.json", modelInfo("en-es-tiny", "Spanish").toStdString()},
                                {"en-es-tiny/config.intgemm8bitalpha.yml", gm_test::testEngineConfig().toStdString()}});
  const QByteArray bytes = gm_test::readFile(archive);
  server.serve("/es.tar.gz", 200, bytes.toStdString());
  makeWindow();

  // Built by hand in the shape a parsed repository entry would have, so the download can be tested
  // without fetching a list first.
  Model model;
  model.shortName = QStringLiteral("en-es-tiny");
  model.modelName = QStringLiteral("Spanish");
  model.url = QString::fromStdString(server.url("/es.tar.gz"));
  model.repositoryUrl = QStringLiteral("http://127.0.0.1:9/models.json");
  // The checksum is kept as the raw 32-byte digest, not as hex text, and has to match the served
  // bytes for the install to go through.
  model.checksum = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);

  // Cancelled at once: back to the chooser, no box, nothing installed.
  window_->downloadModelHelperSlot(model);
  EXPECT_TRUE(ui_->downloadPane->isVisibleTo(window_.get()));
  EXPECT_FALSE(ui_->modelPane->isVisibleTo(window_.get()));
  EXPECT_EQ(ui_->downloadLabel->text(), "Downloading Spanish\u2026");
  // Clicked without returning to the event loop, so the cancel arrives while the request has
  // hardly begun.
  ui_->cancelDownloadButton->click();
  ASSERT_TRUE(gm_test::waitFor([&] { return ui_->modelPane->isVisibleTo(window_.get()); }));
  EXPECT_FALSE(ui_->downloadPane->isVisibleTo(window_.get()));
  // Runs events that are still queued, so that a late error box or a late install would show up
  // before the two checks below.
  QTest::qWait(0);
  EXPECT_TRUE(dialogs_.boxes.isEmpty());
  EXPECT_TRUE(window_->modelManager().getInstalledModels().isEmpty());

  // A finished download is installed and chosen.
  window_->downloadModelHelperSlot(model);
  // The setting starts out empty because nothing is installed, so a value in it shows that the
  // download was unpacked, added to the inventory and chosen.
  ASSERT_TRUE(gm_test::waitFor([&] { return !settings_.translation_model.value().isEmpty(); }));
  ASSERT_TRUE(gm_test::waitFor([&] { return ui_->modelPane->isVisibleTo(window_.get()); }));
  EXPECT_EQ(ui_->localModels->currentText(), "Spanish");
  // The bar counts bytes: its maximum is the archive's full size as announced by the server, not a
  // percentage.
  EXPECT_EQ(ui_->downloadProgress->maximum(), bytes.size());
  EXPECT_TRUE(dialogs_.boxes.isEmpty());

  // A missing file: the network's message, and the chooser comes back.
  model.url = QString::fromStdString(server.url("/missing.tar.gz"));
  window_->downloadModelHelperSlot(model);
  ASSERT_TRUE(gm_test::waitFor([&] { return !dialogs_.boxes.isEmpty(); }));
  EXPECT_EQ(dialogs_.boxes.first().title, "An error occurred");
  ASSERT_TRUE(gm_test::waitFor([&] { return ui_->modelPane->isVisibleTo(window_.get()); }));
  // The failed download must leave the earlier choice alone, so the chooser comes back with the
  // same model selected.
  EXPECT_EQ(ui_->localModels->currentText(), "Spanish");
  window_.reset();  // closes kept-alive connections before the server stops
}

TEST_F(MainWindowTest, SplitAndGeometryAreStoredAndApplied) {
  makeWindow();
  EXPECT_EQ(ui_->splitter->orientation(), Qt::Vertical);
  EXPECT_TRUE(ui_->actionSplit_Vertically->isChecked());
  ui_->actionSplit_Horizontally->trigger();
  // One trigger has to move three things together: the splitter, the pair of check marks, of which
  // just one may be set, and the stored value.
  EXPECT_EQ(ui_->splitter->orientation(), Qt::Horizontal);
  EXPECT_TRUE(ui_->actionSplit_Horizontally->isChecked());
  EXPECT_FALSE(ui_->actionSplit_Vertically->isChecked());
  EXPECT_EQ(settings_.split.value(), Qt::Horizontal);

  window_->show();
  // A size chosen by the test, so that finding it again in the second window cannot be explained
  // by a default size.
  window_->resize(640, 380);
  QCoreApplication::processEvents();
  // The geometry is stored as the window goes away, so the first window has to be destroyed before
  // the setting is read and the second window is built.
  window_.reset();
  EXPECT_FALSE(settings_.window_geometry.value().isEmpty());

  makeWindow();
  EXPECT_EQ(ui_->splitter->orientation(), Qt::Horizontal);
  // Checked without showing the window, so the stored geometry has to be applied during
  // construction.
  EXPECT_EQ(window_->size(), QSize(640, 380));
  ui_->actionSplit_Vertically->trigger();
  EXPECT_EQ(settings_.split.value(), Qt::Vertical);
}

TEST_F(MainWindowTest, FirstRunWelcomeOnShowAndWhenTyping) {
  makeWindow();
  window_->show();
  ASSERT_TRUE(gm_test::waitFor([&] { return !dialogs_.boxes.isEmpty(); }));
  EXPECT_EQ(dialogs_.boxes[0].title, "First run");
  EXPECT_EQ(dialogs_.boxes[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(dialogs_.boxes[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  // Attached once the first box has been answered, so it counts fetches caused by the typing
  // below.
  QSignalSpy fetched(&window_->modelManager(), &ModelManager::fetchedRemoteModels);

  ui_->inputBox->setPlainText(QStringLiteral("a"));
  // The box is already recorded when setPlainText returns. It appears a second time because
  // dismissing it does not change the fact that no model is installed.
  EXPECT_EQ(dialogs_.titles(), (QStringList{"First run", "First run"}));
  QCoreApplication::processEvents();
  EXPECT_EQ(fetched.count(), 0);  // closed: no fetch

  // OK fetches the lists.
  dialogs_.answers = {QMessageBox::Ok};
  ui_->inputBox->setPlainText(QStringLiteral("ab"));
  // The repository map is empty in this test, yet the signal still has to come: a fetch with
  // nothing to ask for must finish too.
  EXPECT_TRUE(gm_test::waitFor([&] { return fetched.count() == 1; }));
}

TEST_F(MainWindowTest, RemovingTheChosenModelClearsTheChoice) {
  const QString first = installModel("aa", "aa-en-tiny", "Afar");
  installModel("bb", "bb-en-tiny", "Bemba");
  makeWindow();
  ASSERT_EQ(settings_.translation_model.value(), first);
  ModelManager& models = window_->modelManager();
  ASSERT_TRUE(models.removeModel(models.getInstalledModels().first()));
  // Unlike at start, where a stale choice is replaced by the first installed model, removing the
  // chosen model while the window runs leaves no choice although "Bemba" is still there.
  EXPECT_EQ(settings_.translation_model.value(), "");
  EXPECT_EQ(ui_->localModels->currentIndex(), -1);

  // A model is installed but none is chosen, so this must ask the user to pick one instead of
  // showing the first-run welcome or failing silently.
  window_->translate(QStringLiteral("text"));
  ASSERT_EQ(dialogs_.boxes.size(), 1);
  EXPECT_EQ(dialogs_.boxes[0].text,
            "You need to pick a translation model first. You can do that through the drop down menu on top.");
  // Closes the chooser's list in case the request to pick a model has left it open.
  ui_->localModels->hidePopup();

  // Choosing the other model stores it.
  ui_->localModels->setCurrentIndex(0);
  // QComboBox emits activated only for a user's action, not for setCurrentIndex, so the test sends
  // it itself. Row 0 is now "Bemba", since the removed model has left the list.
  emit ui_->localModels->activated(0);
  EXPECT_EQ(settings_.translation_model.value(), models.getInstalledModels().first().path);
}

TEST_F(MainWindowTest, HighlightsFollowTheSettingAndTheCursor) {
  installModel("en-es", "en-es-tiny", "English-Spanish");
  settings_.show_alignment.setValue(true);
  makeWindow();
  ASSERT_NE(window_->highlighter(), nullptr);
  EXPECT_TRUE(ui_->actionShowAlignment->isChecked());
  EXPECT_EQ(window_->highlighter()->color(), QColor("#EDD400"));

  ui_->inputBox->setPlainText(QStringLiteral("hello world"));
  ASSERT_TRUE(waitForOutput(QStringLiteral("HELLO WORLD\n")));
  // Highlights live as extra formats on the block's layout, not in the document's text. They are
  // read afresh on each call because the layout changes as highlights come and go.
  auto formats = [&] { return ui_->outputBox->document()->firstBlock().layout()->formats(); };
  QTextCursor cursor = ui_->inputBox->textCursor();
  cursor.setPosition(8);  // inside "world"
  ui_->inputBox->setTextCursor(cursor);
  // The alignment is worked out asynchronously, so moving the cursor does not give a highlight at
  // once.
  ASSERT_TRUE(gm_test::waitFor([&] { return !formats().isEmpty(); }));
  // In "hello world" the second word covers positions 6 to 10, so cursor position 8 selects it.
  // The translation differs only in case, so its match also starts at 6 and is 5 long.
  EXPECT_EQ(formats().first().start, 6);
  EXPECT_EQ(formats().first().length, 5);

  // Changing the stored colour has to reach the existing highlighter, without switching the
  // feature off and on.
  window_->settings().alignment_color.setValue(QColor(Qt::red));
  EXPECT_EQ(window_->highlighter()->color(), QColor(Qt::red));

  // Off: the highlighter goes and takes its highlights with it.
  ui_->actionShowAlignment->trigger();
  EXPECT_FALSE(settings_.show_alignment.value());
  EXPECT_EQ(window_->highlighter(), nullptr);
  // Objects released with deleteLater are destroyed only when such events are handled, which does
  // not happen inside a plain test body. Sending them here lets the old highlighter finish going
  // away before the formats are checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(formats().isEmpty());
}

TEST_F(MainWindowTest, TranslationPaneFollowsTheSourceScrollBar) {
  installModel("en-es", "en-es-tiny", "English-Spanish");
  makeWindow();
  window_->show();
  // Scroll ranges depend on a real layout at a real size, so the window has to be on screen before
  // they are used.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  QStringList lines;
  // Enough lines to overflow both panes.
  for (int i = 0; i < 200; ++i) lines << QStringLiteral("line %1").arg(i);
  ui_->inputBox->setPlainText(lines.join('\n'));
  ASSERT_TRUE(waitForOutput(lines.join('\n').toUpper() + "\n"));
  QScrollBar* source = ui_->inputBox->verticalScrollBar();
  QScrollBar* target = ui_->outputBox->verticalScrollBar();
  // With a maximum of 0 the comparisons below would hold without anything being scrolled, so both
  // ranges are required to be real first.
  ASSERT_GT(source->maximum(), 0);
  ASSERT_GT(target->maximum(), 0);
  source->setValue(source->maximum());
  // The end of one pane has to match the end of the other even if their ranges differ, so this
  // compares with the target's own maximum.
  EXPECT_EQ(target->value(), target->maximum());
  source->setValue(0);
  EXPECT_EQ(target->value(), 0);

  // Scrolling the translation never moves the source.
  target->setValue(target->maximum() / 2);
  EXPECT_EQ(source->value(), 0);
}

TEST_F(MainWindowTest, ChooserEntriesActOnTheirData) {
  makeWindow();
  QSignalSpy fetched(&window_->modelManager(), &ModelManager::fetchedRemoteModels);
  // Rows are activated by calling the slot directly with their index. Row 1 is the separator,
  // which is why the next call uses 2.
  window_->on_localModels_activated(0);  // "Press here to get started." does nothing
  window_->on_localModels_activated(2);  // "Download models…"
  ASSERT_TRUE(gm_test::waitFor([&] { return fetched.count() == 1; }));

  // An offered model starts its download.
  Model offered;
  offered.modelName = QStringLiteral("Offered");
  offered.url = QStringLiteral("http://127.0.0.1:9/offered.tar.gz");
  // The whole Model travels in the row's data, so the handler needs no lookup by name to start the
  // download.
  ui_->localModels->addItem(QStringLiteral("Offered"), QVariant::fromValue(offered));
  window_->on_localModels_activated(ui_->localModels->count() - 1);
  EXPECT_EQ(ui_->downloadLabel->text(), "Downloading Offered\u2026");
  // The download is expected to fail, which has to bring the chooser back just as a finished one
  // does.
  ASSERT_TRUE(gm_test::waitFor([&] { return ui_->modelPane->isVisibleTo(window_.get()); }));
  // Waited for separately, since the box and the return of the chooser need not come in a fixed
  // order.
  EXPECT_TRUE(gm_test::waitFor([&] { return dialogs_.titles().contains("An error occurred"); }));
}

TEST_F(MainWindowTest, FontDialogSetsTheWindowFontUnlessCancelled) {
  makeWindow();
  const QFont before = window_->font();
  // The recorder has been given no font yet, and it treats that as the user cancelling the dialog.
  ui_->fontAction->trigger();  // cancelled: the initial font comes back
  EXPECT_EQ(window_->font(), before);
  QFont chosen = before;
  // Set relative to the current size, so the new font differs from the old one whatever the
  // platform's default is.
  chosen.setPointSize(before.pointSize() + 7);
  dialogs_.font = chosen;
  ui_->fontAction->trigger();
  EXPECT_EQ(window_->font().pointSize(), before.pointSize() + 7);
  // The input box has to take its size from the window's font, so one setting covers the text
  // panes as well.
  EXPECT_EQ(ui_->inputBox->font().pointSize(), before.pointSize() + 7);
}

TEST_F(MainWindowTest, WelcomeOkFetchesListsAndOpensTheChooser) {
  gm_test::HttpServer server;
  server.serve("/models.json", 200, R"({"models":[
      {"shortName":"en-es-tiny","modelName":"Spanish","src":"English","trg":"Spanish","type":"tiny",
       "url":"http://127.0.0.1:9/es.tar.gz","version":1,"API":1}]})");
  // Held until the in-progress entry has been seen: on a slow machine the
  // answer could otherwise arrive before the check.
  server.hold("/models.json");
  const QString url = QString::fromStdString(server.url("/models.json"));
  QSettingsMap repos;
  repos.insert(url, Glossmill::Repository{QStringLiteral("Loopback"), url, false});
  settings_.newrepos.setValue(repos);
  makeWindow();
  window_->show();
  // Set after show() and before events run, so the test relies on the welcome box opening from the
  // event loop and not from within show().
  dialogs_.answers = {QMessageBox::Ok};
  ASSERT_TRUE(gm_test::waitFor([&] { return !dialogs_.boxes.isEmpty(); }));
  EXPECT_EQ(chooserTexts(ui_->localModels).last(), "Downloading model list\u2026");
  server.release("/models.json");
  // Nobody clicks the chooser: accepting the welcome has to open its list once the models have
  // arrived.
  ASSERT_TRUE(gm_test::waitFor([&] { return ui_->localModels->view()->isVisible(); }));
  EXPECT_TRUE(chooserTexts(ui_->localModels).contains("Spanish (from Loopback)"));
  ui_->localModels->hidePopup();
  // The server is a local variable and would be destroyed before the fixture's window, so the
  // window is closed first.
  window_.reset();
}

}  // namespace
