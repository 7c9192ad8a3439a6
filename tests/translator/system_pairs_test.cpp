// A new user with the system's Apertium pairs and no model of their own: the
// pairs are installed models in the inventory, the window, the command line
// and the host, and translate with no download.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

#include "engine/apertium_backend.h"
#include "helpers/dialog_recorder.h"
#include "helpers/host_process.h"
#include "helpers/translator_fixtures.h"
#include "mainwindow.h"
#include "modelmanager.h"
#include "tests/support/temp_dir.h"
#include "ui_mainwindow.h"

namespace {

// Where the engine finds a mode, or empty.
QString engineModeFile(const QString& mode) {
  // Folders are tried in the engine's own order and the first hit wins. isFile() passes over a
  // directory that happens to carry the name.
  for (const std::string& folder : engine::apertiumModeDirs()) {
    const QString path = QString::fromStdString(folder) + "/" + mode + ".mode";
    if (QFileInfo(path).isFile()) return path;
  }
  return QString();
}

// Gives each test a system data folder with copies of the real modes, beside decoys that the
// inventory must leave out.
class SystemPairsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves SetUp at once and the test body does not run, but TearDown still does,
    // with dataRoot_ empty.
    if (engineModeFile("eng-spa").isEmpty() || engineModeFile("spa-eng").isEmpty())
      GTEST_SKIP() << "apertium-eng-spa is not installed";
    gm_test::resetTranslatorState();
    cwd_ = std::make_unique<qm::test::ScopedWorkingDir>(scratch_.path());
    // The suite's system data folder stands in for /usr/share.
    dataRoot_ = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).section(':', 0, 0) + "/apertium";
    // The root is the first entry of a colon-separated list: "/a:/b" gives "/a/apertium", and the
    // modes go in "/a/apertium/modes".
    modes_ = dataRoot_ + "/modes";
    QDir().mkpath(modes_);
    for (const char* mode : {"eng-spa", "spa-eng", "spa-eng_US"}) {
      const QString source = engineModeFile(QString::fromLatin1(mode));
      // The check above proves the first two modes exist; the variant spa-eng_US is copied if the
      // engine has it. QFile::copy does not overwrite, so files left by an earlier test would
      // stay.
      if (!source.isEmpty()) QFile::copy(source, modes_ + "/" + mode + ".mode");
    }
    gm_test::writeFile(modes_ + "/zz-yy.mode", "lt-proc nowhere.bin\n");  // the engine has no such mode
    gm_test::writeFile(modes_ + "/README", "not a mode\n");
  }
  void TearDown() override {
    // QDir takes an empty path as the current directory, so without this check a skipped test
    // would delete the folder it runs in.
    if (!dataRoot_.isEmpty()) QDir(dataRoot_).removeRecursively();
  }
  QString dir() const { return QString::fromStdString(scratch_.path().string()); }

  // Members are destroyed in reverse order, so the working directory guard declared below goes
  // before the folder it points into.
  qm::test::TempDir scratch_;
  std::unique_ptr<qm::test::ScopedWorkingDir> cwd_;
  QString dataRoot_;
  QString modes_;
};

TEST_F(SystemPairsTest, EachProperPairIsAnInstalledModelThatCannotBeRemoved) {
  Settings settings;
  ModelManager manager(nullptr, &settings);
  struct Expected {
    const char* id;
    const char* mode;
    const char* src;
    const char* trg;
    const char* srcTag;
    const char* trgTag;
  };
  // The rows are in inventory order, since the loop compares by index. Three-letter codes in the
  // mode name become two-letter tags: "eng-spa" gives "en" and "es".
  const Expected expected[] = {
      {"apertium-eng-spa0", "eng-spa", "English", "Spanish", "en", "es"},
      {"apertium-spa-eng0", "spa-eng", "Spanish", "English", "es", "en"},
  };
  const QList<Model> installed = manager.getInstalledModels();
  ASSERT_EQ(installed.size(), 2);  // no variant (spa-eng_US), no pair the engine lacks (zz-yy)
  for (int i = 0; i < 2; ++i) {
    const Model& model = installed.at(i);
    const Expected& e = expected[i];
    // The id is "apertium-", the mode name and a final 0.
    EXPECT_EQ(model.id(), e.id);
    EXPECT_EQ(model.path, modes_ + "/" + e.mode + ".mode");
    EXPECT_EQ(model.src, e.src);
    EXPECT_EQ(model.trg, e.trg);
    EXPECT_EQ(model.srcTags.keys(), QStringList{e.srcTag});
    EXPECT_EQ(model.trgTag, e.trgTag);
    EXPECT_FALSE(model.outdated());
    // A system pair is listed as installed but not managed, so removeModel() must refuse and the
    // mode file must still be there afterwards.
    EXPECT_FALSE(manager.isManagedModel(model));
    EXPECT_FALSE(manager.removeModel(model));
    EXPECT_TRUE(QFileInfo::exists(model.path));
  }
  // The lookup goes by the two-letter tags, not by the codes in the file name.
  const auto found = manager.findModelForLanguagePair("en", "es");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id(), "apertium-eng-spa0");
  // The same ids on every start.
  ModelManager again(nullptr, &settings);
  EXPECT_EQ(again.getInstalledModels().first().id(), "apertium-eng-spa0");
}

TEST_F(SystemPairsTest, ModePathsAreRecognisedOnlyForPlainPairs) {
  struct Case {
    QString path;
    QString mode;
  };
  // Only the first path qualifies. The others fail on a variant suffix, a missing .mode ending, a
  // file that does not exist although its name has the right form, and two plain folders.
  const Case cases[] = {
      {modes_ + "/eng-spa.mode", "eng-spa"},
      {modes_ + "/spa-eng_US.mode", ""},
      {modes_ + "/README", ""},
      {modes_ + "/missing-pair.mode", ""},
      {modes_, ""},
      {gm_test::modelsDir(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(systemPairMode(c.path), c.mode) << c.path.toStdString();
}

TEST_F(SystemPairsTest, WindowStartsOnASystemPairAndTranslates) {
  gm_test::DialogRecorder dialogs;
  Settings settings;
  // The repository list is emptied before the window is built, so the starting model has to come
  // from the system pairs.
  settings.newrepos.setValue({});
  MainWindow window;
  window.show();
  QCoreApplication::processEvents();
  // The window picks the first installed pair and stores the path of its mode file, not its id.
  EXPECT_EQ(settings.translation_model.value(), modes_ + "/eng-spa.mode");
  EXPECT_FALSE(dialogs.titles().contains("First run")) << dialogs.titles().join('|').toStdString();
  Ui_MainWindow* ui = window.form();
  ui->inputBox->setPlainText(QStringLiteral("Where is the blacksmith?"));
  // The translation arrives while events are processed, so the test waits up to 60 seconds. A
  // timeout ends the test here, as the checks below need the text.
  ASSERT_TRUE(gm_test::waitFor([&] { return !ui->outputBox->toPlainText().isEmpty(); }, 60000));
  // Only the first word is compared, so the rest of the wording may vary with the language data.
  // The two escaped bytes are the UTF-8 form of an accented o.
  EXPECT_TRUE(ui->outputBox->toPlainText().startsWith(QString::fromUtf8("D\xc3\xb3nde")))
      << ui->outputBox->toPlainText().toStdString();
  EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.titles().join('|').toStdString();
}

TEST_F(SystemPairsTest, CommandLineListsAndTranslates) {
  const gm_test::CliResult list = gm_test::runGlossmill({"-l"}, dir());
  EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
  EXPECT_TRUE(list.out.contains("English-Spanish type: apertium")) << list.out.toStdString();
  // The newline in the expected text matters: it pins the short name, without the 0 that ends the
  // model id.
  EXPECT_TRUE(list.out.contains("To invoke do -m apertium-eng-spa\n")) << list.out.toStdString();
  EXPECT_TRUE(list.out.contains("To invoke do -m apertium-spa-eng\n")) << list.out.toStdString();

  // Removal by command line is refused too, with exit code 7, and the file stays in place.
  const gm_test::CliResult removal = gm_test::runGlossmill({"-r", "apertium-eng-spa"}, dir());
  EXPECT_EQ(removal.exitCode, 7) << removal.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(modes_ + "/eng-spa.mode"));

  const gm_test::CliResult translated =
      gm_test::runGlossmill({"-m", "apertium-eng-spa"}, dir(), "Where is the blacksmith?\n", 60000);
  EXPECT_EQ(translated.exitCode, 0) << translated.err.toStdString();
  EXPECT_TRUE(QString::fromUtf8(translated.out).startsWith(QString::fromUtf8("D\xc3\xb3nde")))
      << translated.out.toStdString();
}

TEST_F(SystemPairsTest, HostListsAndTranslatesWithoutDownload) {
  gm_test::HostProcess host(dir());
  host.send(QJsonObject{{"id", 1}, {"command", "ListModels"}, {"data", QJsonObject{{"includeRemote", false}}}});
  // This request names its model by full id, while the next gives only the language tags and
  // leaves the choice of model to the host.
  host.send(QJsonObject{{"id", 2},
                        {"command", "Translate"},
                        {"data", QJsonObject{{"model", "apertium-eng-spa0"}, {"text", "Where is the blacksmith?"},
                                             {"html", false}}}});
  host.send(QJsonObject{
      {"id", 3}, {"command", "Translate"}, {"data", QJsonObject{{"src", "es"}, {"trg", "en"}, {"text", "Hola amigo"}}}});
  // Input is closed before a reply is read, so the host has to finish the requests it already
  // holds and then exit by itself, which the last line checks.
  host.closeInput();
  ASSERT_TRUE(host.waitForReplies(3, 60000)) << host.standardError().toStdString();

  // Replies are fetched by request id, so the test does not depend on the order in which they
  // arrive.
  const QJsonObject list = host.finalReply(1);
  ASSERT_TRUE(list.value("success").toBool());
  QStringList ids;
  for (const QJsonValue& value : list.value("data").toArray()) {
    const QJsonObject model = value.toObject();
    ids << model.value("id").toString();
    // With includeRemote false, each model listed must be local and carry its language tags.
    EXPECT_TRUE(model.value("local").toBool());
    EXPECT_FALSE(model.value("trgTag").toString().isEmpty());
    EXPECT_FALSE(model.value("srcTags").toObject().isEmpty());
  }
  // Both lists are ordered, so this pins the order of the models as well as their number.
  EXPECT_EQ(ids, (QStringList{"apertium-eng-spa0", "apertium-spa-eng0"}));

  const QJsonObject spanish = host.finalReply(2);
  ASSERT_TRUE(spanish.value("success").toBool()) << spanish.value("error").toString().toStdString();
  EXPECT_TRUE(spanish.value("data").toObject().value("target").toObject().value("text").toString().startsWith(
      QString::fromUtf8("D\xc3\xb3nde")));
  const QJsonObject english = host.finalReply(3);
  ASSERT_TRUE(english.value("success").toBool()) << english.value("error").toString().toStdString();
  const QString text = english.value("data").toObject().value("target").toObject().value("text").toString();
  EXPECT_TRUE(text.startsWith("Hello")) << text.toStdString();
  EXPECT_TRUE(host.waitForExit());
}

}  // namespace
