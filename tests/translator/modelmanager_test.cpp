// Model inventory over fixture folders: loading, skipping and reporting,
// origin files, removal limits and the language-pair lookups.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "helpers/translator_fixtures.h"
#include "modelmanager.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs ModelManager over model folders written to disk, both in the managed models folder and in
// the current folder, which SetUp points at a scratch directory. The manager scans both when it is
// constructed, so folders are written first and the inventory is then read from the new object.
// The same inventory feeds the id lookup, the language-pair search and removal, and removal is
// limited to what lies inside the models folder. A few tests skip the scan and insert records
// directly.
class ModelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gm_test::resetTranslatorState();
    cwd_ = std::make_unique<qm::test::ScopedWorkingDir>(scratch_.path());
  }
  QString models() const { return gm_test::modelsDir(); }
  QString scratch() const { return QString::fromStdString(scratch_.path().string()); }

  qm::test::TempDir scratch_;
  std::unique_ptr<qm::test::ScopedWorkingDir> cwd_;
  Settings settings_;
};

// Gives its language tags and version explicitly, so nothing has to be derived from the short name
// as it is for the "short-only" folder.
const char* kGameClientInfo =
    R"({"modelName":"English-Spanish","shortName":"en-es-tiny","type":"tiny","src":"English","trg":"Spanish",
        "srcTags":{"en":"English"},"trgTag":"es","repository":"Game","version":1,"API":1})";

TEST_F(ModelManagerTest, FolderFixturesLoadSkipAndReport) {
  struct Case {
    const char* folder;
    const char* info;
    bool listed;
  };
  // A short name is all a folder needs, even one like "ende" without language parts. Invalid JSON,
  // a non-object or a missing short name keeps a folder out. "extracting-abc" is left out for its
  // folder name alone, although its info is valid, so a half-unpacked model is not offered.
  const Case cases[] = {
      {"client", kGameClientInfo, true},
      {"short-only", R"({"shortName":"en-de-tiny"})", true},
      {"ende", R"({"shortName":"ende"})", true},
      {"empty-object", "{}", false},
      {"array", "[1,2]", false},
      {"broken", "{not json", false},
      {"no-short-name", R"({"modelName":"x"})", false},
      {"extracting-abc", R"({"shortName":"hidden-xx-yy"})", false},
      {"version-text", R"({"shortName":"fr-en-base","version":"3"})", true},
  };
  for (const Case& c : cases) gm_test::writeModelFolder(models() + "/" + c.folder, QString::fromUtf8(c.info));
  // Adds an origin file whose values are all empty, which has to read as no known origin and not
  // as an error.
  gm_test::writeModelFolder(models() + "/client", QString::fromUtf8(kGameClientInfo), {},
                            R"({"modelUrl":"","repositoryUrl":"","installedOn":""})");

  ModelManager manager(nullptr, &settings_);
  const QList<Model> installed = manager.getInstalledModels();
  QStringList names;
  for (const Model& m : installed) names << m.shortName;
  EXPECT_EQ(names, (QStringList{"en-de-tiny", "en-es-tiny", "ende", "fr-en-base"}));

  // The id is the short name followed by the hash of the repository URL, and the hash of an empty
  // URL is 0.
  const Model client = *manager.findModel(QStringLiteral("en-es-tiny0"));
  EXPECT_TRUE(client.repositoryUrl.isEmpty());
  EXPECT_FALSE(client.installedOn.isValid());
  EXPECT_EQ(client.localversion, 1);

  const Model shortOnly = installed.at(0);
  // The file has no tags, so they come from the short name: "en-de-tiny" gives source "en" and
  // target "de". The source tag's display name stays empty because the short name does not contain
  // one.
  EXPECT_EQ(shortOnly.srcTags.keys(), QStringList{"en"});
  EXPECT_TRUE(shortOnly.srcTags.value("en").toString().isEmpty());
  EXPECT_EQ(shortOnly.trgTag, QStringLiteral("de"));
  // A version that is absent stays at -1, unknown, which differs from the 0 given below for one
  // that cannot be read as a number.
  EXPECT_EQ(shortOnly.localversion, -1);
  EXPECT_TRUE(installed.at(2).srcTags.isEmpty());
  EXPECT_TRUE(installed.at(2).trgTag.isEmpty());
  EXPECT_EQ(installed.at(3).localversion, 0);  // a version given as text is no number

  // Installed models sit in the table before any offered ones.
  EXPECT_EQ(manager.rowCount(), 4);
  // Row 1 is "en-es-tiny" in short-name order, the one fixture whose file names its source
  // language.
  EXPECT_EQ(manager.data(manager.index(1, ModelManager::Source)).toString(), QStringLiteral("English"));
}

TEST_F(ModelManagerTest, MissingKeysAreReportedOnLoad) {
  ModelManager manager(nullptr, &settings_);
  QSignalSpy errors(&manager, &ModelManager::error);
  // The scratch folder itself holds no model info. The spy was attached after construction, so the
  // single error counted comes from this call.
  EXPECT_FALSE(manager.parseModelDirectory(scratch()));
  ASSERT_EQ(errors.count(), 1);
  EXPECT_TRUE(errors.at(0).at(0).toString().contains("does not exist"));

  QString why;
  EXPECT_FALSE(manager.parseModelInfo(QJsonObject{{"modelName", "x"}}, ModelManager::ModelKind::Remote, &why));
  // One message names all missing keys, so a broken entry can be corrected in one go. An offered
  // model needs a url in addition to its short name.
  EXPECT_EQ(why, QStringLiteral("Model info is missing keys: shortName url"));
}

TEST_F(ModelManagerTest, SameModelInTwoFoldersIsListedOnce) {
  gm_test::writeModelFolder(models() + "/one", R"({"shortName":"en-es-tiny"})");
  // Both folders give the same short name and no repository, hence the same id, so they compete
  // for one entry.
  gm_test::writeModelFolder(scratch() + "/two", R"({"shortName":"en-es-tiny"})");
  ModelManager manager(nullptr, &settings_);
  ASSERT_EQ(manager.getInstalledModels().size(), 1);
  // The current folder is scanned last, so its copy wins.
  EXPECT_EQ(QDir::cleanPath(manager.getInstalledModels().first().path), QDir::cleanPath(scratch() + "/two"));
}

TEST_F(ModelManagerTest, ParentAndSelfEntriesNeverBecomeRemovableModels) {
  // A model_info.json directly in the models folder and in its parent.
  gm_test::writeFile(models() + "/model_info.json", R"({"shortName":"root-xx-yy"})");
  // A folder listing can include "." and "..", and with these files in place both would look like
  // model folders. Removing such a model would delete the whole models folder or its parent.
  gm_test::writeFile(QFileInfo(models()).absolutePath() + "/model_info.json", R"({"shortName":"parent-xx-yy"})");
  ModelManager manager(nullptr, &settings_);
  for (const Model& model : manager.getInstalledModels()) {
    EXPECT_FALSE(model.path.endsWith(QLatin1String("/."))) << model.path.toStdString();
    EXPECT_FALSE(model.path.endsWith(QLatin1String("/.."))) << model.path.toStdString();
    // Whatever the scan does list here must still be refused by the removal check, so the
    // protection does not rest on the scan alone.
    EXPECT_FALSE(manager.isManagedModel(model)) << model.path.toStdString();
    EXPECT_FALSE(manager.removeModel(model));
  }
  EXPECT_TRUE(QFile::exists(models() + "/model_info.json"));
  // The file lies outside the models folder, so the test takes it away itself.
  QFile::remove(QFileInfo(models()).absolutePath() + "/model_info.json");
}

TEST_F(ModelManagerTest, ManagedMeansWholePathComponentsInsideModelsFolder) {
  ModelManager manager(nullptr, &settings_);
  struct Case {
    QString path;
    bool managed;
  };
  // Both folders really exist, so a refusal below comes from where the path lies and not from a
  // missing folder.
  QDir().mkpath(models() + "/en-es-1");
  QDir().mkpath(models() + "-evil/en-es");
  // The "-evil" folder starts with the same characters as the models folder, so a plain prefix
  // comparison would accept it. The path ending in "/../.." begins inside but leads to the parent,
  // so it has to be resolved before it is judged. The models folder itself is refused too, since
  // removing it would take every model along.
  const Case cases[] = {
      {"", false},
      {models(), false},
      {models() + "/", false},
      {models() + "/.", false},
      {models() + "/..", false},
      {models() + "/en-es-1", true},
      {models() + "/en-es-1/../..", false},
      {models() + "-evil/en-es", false},
      {scratch(), false},
  };
  for (const Case& c : cases) {
    Model model;
    model.shortName = "x";
    model.path = c.path;
    EXPECT_EQ(manager.isManagedModel(model), c.managed) << c.path.toStdString();
  }
  QDir(models() + "-evil").removeRecursively();
}

TEST_F(ModelManagerTest, RemovesOnlyManagedModels) {
  gm_test::writeModelFolder(models() + "/mine", R"({"shortName":"en-es-tiny"})");
  gm_test::writeModelFolder(scratch() + "/local", R"({"shortName":"de-en-tiny"})");
  ModelManager manager(nullptr, &settings_);
  ASSERT_EQ(manager.getInstalledModels().size(), 2);
  // A model from the current folder is listed and usable, but its files belong to the user, so it
  // can be found yet not removed.
  const Model outside = *manager.findModel(QStringLiteral("de-en-tiny0"));
  EXPECT_FALSE(manager.removeModel(outside));
  EXPECT_TRUE(QFile::exists(scratch() + "/local/model_info.json"));

  const Model mine = *manager.findModel(QStringLiteral("en-es-tiny0"));
  EXPECT_TRUE(manager.removeModel(mine));
  EXPECT_FALSE(QDir(models() + "/mine").exists());
  EXPECT_TRUE(QDir(models()).exists());
  // The same manager drops the entry as part of the removal, without a new scan.
  EXPECT_EQ(manager.getInstalledModels().size(), 1);
}

TEST_F(ModelManagerTest, ModelMetaIsWrittenAndReadInUtc) {
  ModelManager manager(nullptr, &settings_);
  const QString folder = scratch() + "/meta";
  QDir().mkpath(folder);
  ModelMeta origin;
  origin.modelUrl = "http://x/a.tar.gz";
  origin.repositoryUrl = "http://x/models.json";
  // 07:08:09 at two hours ahead of UTC is 05:08:09 UTC, so the file shows whether the time was
  // converted or just relabelled.
  origin.installedOn = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::OffsetFromUTC, 2 * 3600);
  ASSERT_TRUE(manager.writeModelMeta(origin, folder));
  const QByteArray written = gm_test::readFile(folder + "/modelMeta.json");
  EXPECT_TRUE(written.contains("\"installedOn\": \"2024-05-06T05:08:09Z\"")) << written.toStdString();

  Model model;
  ASSERT_TRUE(manager.readModelMeta(model, folder));
  EXPECT_EQ(model.installedOn.timeSpec(), Qt::UTC);
  EXPECT_EQ(model.installedOn, QDateTime(QDate(2024, 5, 6), QTime(5, 8, 9), Qt::UTC));
  EXPECT_EQ(model.repositoryUrl, origin.repositoryUrl);

  // A time without a zone suffix has to be read as UTC. Taken as local time, it would shift with
  // the machine's time zone.
  gm_test::writeFile(folder + "/modelMeta.json", R"({"installedOn":"2024-05-06T05:08:09"})");
  ASSERT_TRUE(manager.readModelMeta(model, folder));
  EXPECT_EQ(model.installedOn, QDateTime(QDate(2024, 5, 6), QTime(5, 8, 9), Qt::UTC));

  gm_test::writeFile(folder + "/modelMeta.json", "{broken");
  EXPECT_FALSE(manager.readModelMeta(model, folder));
}

// Sets the tags directly, so the lookup tests depend neither on files nor on deriving tags from
// short names.
Model pairModel(const QString& shortName, const QString& src, const QString& trg, const QString& type,
                const QString& path) {
  Model model;
  model.shortName = shortName;
  model.srcTags.insert(src, src);
  model.trgTag = trg;
  model.type = type;
  model.path = path;
  return model;
}

TEST_F(ModelManagerTest, LanguagePairLookupPrefersTinyAndPivotsThroughEnglish) {
  ModelManager manager(nullptr, &settings_);
  // The base model goes in before the tiny one, so returning the first match for the pair would
  // give the wrong answer below.
  manager.insertLocalModel(pairModel("de-en-base", "de", "en", "base", "/a"));
  manager.insertLocalModel(pairModel("de-en-tiny", "de", "en", "tiny", "/b"));
  manager.insertLocalModel(pairModel("en-es-base", "en", "es", "base", "/c"));

  EXPECT_EQ(manager.findModelForLanguagePair("de", "en")->shortName, QStringLiteral("de-en-tiny"));
  EXPECT_EQ(manager.findModelForLanguagePair("en", "es")->shortName, QStringLiteral("en-es-base"));
  // The direct lookup does not chain models, even though de to en and en to es are both there;
  // that is left to findPivotModels.
  EXPECT_FALSE(manager.findModelForLanguagePair("de", "es"));
  // Language tags are compared with case, so callers have to pass them in the form the models use.
  EXPECT_FALSE(manager.findModelForLanguagePair("DE", "en"));

  // The arguments are source, target and pivot. Each leg follows the same preference as a direct
  // lookup, so the tiny model is picked for de to en.
  const auto pivot = manager.findPivotModels("de", "es", "en");
  ASSERT_TRUE(pivot);
  EXPECT_EQ(pivot->first.shortName, QStringLiteral("de-en-tiny"));
  EXPECT_EQ(pivot->second.shortName, QStringLiteral("en-es-base"));
  // The reverse direction needs es to en and en to de, and neither is installed. Without both legs
  // there is no pivot.
  EXPECT_FALSE(manager.findPivotModels("es", "de", "en"));
}

TEST_F(ModelManagerTest, InstalledCandidateBeatsRemoteTiny) {
  ModelManager manager(nullptr, &settings_);
  manager.insertLocalModel(pairModel("en-fr-base", "en", "fr", "base", "/a"));
  manager.parseRepositoryJson(
      QJsonDocument::fromJson(
          R"({"models":[{"shortName":"en-fr-tiny","url":"http://x/en-fr.tar.gz","type":"tiny"},
                        {"shortName":"en-it-tiny","type":"tiny"}]})"),
      "http://x/models.json");
  // Being installed outranks the model type: a base model that is ready to use is chosen over a
  // tiny one that would have to be downloaded first.
  EXPECT_EQ(manager.findModelForLanguagePair("en", "fr")->shortName, QStringLiteral("en-fr-base"));
  EXPECT_EQ(manager.getRemoteModels().size(), 1);  // the entry without url is skipped
  EXPECT_EQ(manager.getNewModels().size(), 1);
  // One installed row plus one for the new model that can be downloaded.
  EXPECT_EQ(manager.rowCount(), 2);
}

}  // namespace
