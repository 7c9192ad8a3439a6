// Importing model archives: layouts that install, layouts and entries that
// are refused, and replacement of an older managed copy.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "helpers/translator_fixtures.h"
#include "modelmanager.h"
#include "tests/support/temp_dir.h"

namespace {

using gm_test::ArchiveEntry;

// Shared description for the archives in this file that install. Its shortName equals the base of
// the default archive name, so a folder starting with en-es-tiny- does not show which of the two
// supplied it; the tables with explicit names do.
const std::string kInfo = R"({"shortName":"en-es-tiny","src":"English","trg":"Spanish","version":1,"API":1})";

// Runs one ModelManager per test on reset state, with a scratch folder as working directory. A
// test writes an archive there, hands it to install(), then judges the returned model, the error
// signals recorded by the spy and the folders left on disk.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gm_test::resetTranslatorState();
    cwd_ = std::make_unique<qm::test::ScopedWorkingDir>(scratch_.path());
    manager_ = std::make_unique<ModelManager>(nullptr, &settings_);
    // The spy connects when it is constructed, so it only sees errors emitted after the manager's
    // constructor has returned.
    spy_ = std::make_unique<QSignalSpy>(manager_.get(), &ModelManager::error);
  }
  // The path depends only on the name, so calls that keep the default name all write to the same
  // file.
  QString archive(const std::vector<ArchiveEntry>& entries, const QString& name = "en-es-tiny.tar.gz") {
    const QString path = QString::fromStdString(scratch_.path().string()) + "/" + name;
    gm_test::writeTarGz(path, entries);
    return path;
  }
  // The QFile is handed over unopened and lives on this stack frame, so the manager must be done
  // with it when the call returns.
  std::optional<Model> install(const QString& path, const ModelMeta& origin = {}, const QString& name = {}) {
    QFile file(path);
    return manager_->installModelArchive(&file, origin, name);
  }
  // Lists only what Qt shows as a visible folder directly inside the models folder. Files,
  // dot-names and names Qt cannot decode stay out of the list, so checks that need those walk the
  // disk by bytes instead.
  QStringList modelFolders() const {
    return QDir(gm_test::modelsDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  }
  // Joins the first argument of each signal recorded since the last clear, so a contains() check
  // passes when any one of them matches.
  QString errors() const {
    QString all;
    for (const auto& args : *spy_) all += args.at(0).toString() + "\n";
    return all;
  }

  // Members are destroyed in reverse order: the spy and the manager go before the settings the
  // manager points to, and the working directory is restored before the scratch folder is removed.
  qm::test::TempDir scratch_;
  std::unique_ptr<qm::test::ScopedWorkingDir> cwd_;
  Settings settings_;
  std::unique_ptr<ModelManager> manager_;
  std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(ArchiveTest, OneTopFolderInstallsUnderFinalName) {
  // The folder inside the archive is en-es, but the installed folder is named after the archive:
  // en-es-tiny.tar.gz gives en-es-tiny- plus a suffix the test leaves open.
  const auto model = install(archive({{"en-es/", "", ArchiveEntry::Directory},
                                      {"en-es/model_info.json", kInfo},
                                      {"en-es/config.intgemm8bitalpha.yml", "test-engine: upper\n"}}));
  ASSERT_TRUE(model) << errors().toStdString();
  EXPECT_TRUE(QFileInfo(model->path).fileName().startsWith("en-es-tiny-"));
  EXPECT_TRUE(QFile::exists(model->path + "/config.intgemm8bitalpha.yml"));
  // The archive holds no modelMeta.json, so finding one shows that the install wrote it.
  EXPECT_TRUE(QFile::exists(model->path + "/modelMeta.json"));
  EXPECT_EQ(modelFolders().size(), 1);  // the temporary folder is gone
  EXPECT_EQ(manager_->getInstalledModels().size(), 1);
  EXPECT_TRUE(manager_->isManagedModel(*model));
}

TEST_F(ArchiveTest, RootFilesInstallTheTemporaryFolderItself) {
  // Without a top folder, the common parent of the files is the extraction folder, so that folder
  // becomes the model and there is no inner one to move out.
  const auto model = install(archive({{"model_info.json", kInfo}, {"vocab.spm", "x"}}));
  ASSERT_TRUE(model) << errors().toStdString();
  EXPECT_TRUE(QFile::exists(model->path + "/vocab.spm"));
  EXPECT_EQ(modelFolders().size(), 1);
}

TEST_F(ArchiveTest, RefusedLayoutsLeaveNothingBehind) {
  struct Case {
    const char* what;
    std::vector<ArchiveEntry> entries;
    const char* message;
  };
  // With two top folders the common parent is the extraction folder, which has no model_info.json
  // directly inside, so it fails with the same message as a single folder that lacks the file.
  const Case cases[] = {
      {"two top folders", {{"a/model_info.json", kInfo}, {"b/model_info.json", kInfo}}, "does not exist"},
      {"empty", {}, "Did not extract any files from the model archive."},
      {"no description", {{"m/readme.txt", "hi"}}, "does not exist"},
  };
  for (const Case& c : cases) {
    // The first and last case expect the same message, so one left over from an earlier round
    // could pass for the current one.
    spy_->clear();
    EXPECT_FALSE(install(archive(c.entries))) << c.what;
    EXPECT_TRUE(errors().contains(c.message)) << c.what << ": " << errors().toStdString();
    EXPECT_TRUE(modelFolders().isEmpty()) << c.what;
  }
}

TEST_F(ArchiveTest, NotGzipIsRefused) {
  const QString path = QString::fromStdString(scratch_.path().string()) + "/plain.tar.gz";
  // The name ends in .tar.gz but the content is plain text, so the refusal has to come from
  // reading the data.
  gm_test::writeFile(path, "this is not an archive at all");
  EXPECT_FALSE(install(path));
  // libarchive may already refuse the format when the reader is attached.
  EXPECT_TRUE(errors().contains("archive_read_next_header()") || errors().contains("archive_read_open_filename()"))
      << errors().toStdString();
  EXPECT_TRUE(modelFolders().isEmpty());
}

TEST_F(ArchiveTest, HostileEntriesAreRefusedAndNeverWrittenOutside) {
  const QString outside = QString::fromStdString(scratch_.path().string());
  const std::string absolute = (outside + "/absolute.txt").toStdString();
  // One good entry and five bad ones. Bad entries are refused one by one and the rest still
  // installs. From an extraction folder directly under the models folder, m/../../escaped.txt and
  // ../escaped2.txt would both land in the models folder itself, which is why it is checked below.
  const auto model = install(archive({{"m/model_info.json", kInfo},
                                      {"m/../../escaped.txt", "bad"},
                                      {"../escaped2.txt", "bad"},
                                      {absolute, "bad"},
                                      {"m/link", "", ArchiveEntry::Symlink, "/etc/passwd"},
                                      {"m/hard", "", ArchiveEntry::Hardlink, "/etc/passwd"}}));
  ASSERT_TRUE(model) << errors().toStdString();
  EXPECT_FALSE(QFile::exists(outside + "/absolute.txt"));
  EXPECT_FALSE(QFile::exists(outside + "/escaped2.txt"));
  EXPECT_FALSE(QFile::exists(gm_test::modelsDir() + "/escaped.txt"));
  EXPECT_FALSE(QFile::exists(gm_test::modelsDir() + "/escaped2.txt"));
  // QFileInfo::exists() follows links, and the link target is a file that exists on Unix-like
  // systems, so a link that had been created would be found.
  EXPECT_FALSE(QFileInfo::exists(model->path + "/link"));
  EXPECT_FALSE(QFileInfo::exists(model->path + "/hard"));
  // A lower bound, so the test does not tie each of the five bad entries to exactly one signal.
  EXPECT_GE(spy_->count(), 4) << errors().toStdString();
}

TEST_F(ArchiveTest, EntryNameThatIsNotUtf8IsRefusedAndNothingStays) {
  // Three ways to break UTF-8: bytes ff and fe never occur in it, c3 needs a continuation byte but
  // meets "(", and e2 82 is a three-byte sequence cut short by the slash. Unlike a bad path, such
  // a name fails the whole install, even after a valid model_info.json.
  for (const std::string& bad : {std::string("m/vocab\xff\xfe.spm"), std::string("m/\xc3(/x.bin"),
                                std::string("\xe2\x82/model_info.json")}) {
    spy_->clear();
    EXPECT_FALSE(install(archive({{"m/model_info.json", kInfo}, {bad, "x"}})));
    EXPECT_TRUE(errors().contains("not UTF-8")) << errors().toStdString();
    // Listed by bytes: Qt would not even show a folder it cannot name.
    std::vector<std::string> left;
    // This iterator throws if the folder does not exist, so the models folder itself must survive
    // a refused install.
    for (const auto& entry : std::filesystem::directory_iterator(gm_test::modelsDir().toStdString()))
      left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.size() << " entries left, first: " << (left.empty() ? "" : left.front());
  }
}

TEST_F(ArchiveTest, DownloadNameCannotLeaveTheModelsFolder) {
  struct Case {
    QString name;
    QString folderPrefix;
  };
  // What precedes the last slash or backslash is dropped, then .tar.gz is stripped as often as it
  // occurs: a.tar.gz.tar.gz gives a. A name of dots alone falls back to model.
  const Case cases[] = {
      {"../../x.tar.gz", "x-"},
      {"/etc/x.tar.gz", "x-"},
      {"..\\..\\y.tar.gz", "y-"},
      {"..", "model-"},
      {"a.tar.gz.tar.gz", "a-"},
      {"plain", "plain-"},
  };
  for (const Case& c : cases) {
    gm_test::resetTranslatorState();
    // spy_ still watches the previous manager after this line, so this loop reports the case name
    // and does not use errors().
    manager_ = std::make_unique<ModelManager>(nullptr, &settings_);
    const auto model = install(archive({{"m/model_info.json", kInfo}}), {}, c.name);
    ASSERT_TRUE(model) << c.name.toStdString();
    // absolutePath() of the model folder is its parent, so equality means a direct child of the
    // models folder, not just somewhere below it.
    EXPECT_EQ(QFileInfo(model->path).absolutePath(), QDir(gm_test::modelsDir()).absolutePath()) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo(model->path).fileName().startsWith(c.folderPrefix)) << model->path.toStdString();
  }
}

// Every path under `root` (by bytes), leaving out the tree at `skip`.
std::set<std::string> treeBelow(const QString& root, const QString& skip = {}) {
  std::set<std::string> paths;
  const std::filesystem::path skipped = skip.toStdString();
  // With an error code the iterator does not throw: a root that cannot be opened yields an empty
  // set, the same as an empty folder.
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(root.toStdString(), ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Paths are compared as spelled, so skip must have the form the walk produces, root plus name.
    // The skipped folder itself is left out as well, and recursion must be switched off before the
    // loop increments.
    if (!skip.isEmpty() && it->path() == skipped) {
      it.disable_recursion_pending();
      continue;
    }
    paths.insert(it->path().string());
  }
  return paths;
}

TEST_F(ArchiveTest, HostileNamesAreRefusedOrMappedInsideTheModelsFolder) {
  struct Case {
    QString name;
    QString folderPrefix;  // empty: refused
  };
  // After the folder part is dropped, each character outside letters, digits, dot, dash and
  // underscore becomes one underscore: the two spaces, * and ? in "name with spaces*?" give
  // name_with_spaces__. Leading dots go, so ..:x gives _x, but two dots in a row further in are
  // refused. The length limit is 200: 200 letters pass and 201 do not.
  const Case cases[] = {
      {":evil", "_evil-"},
      {":/tmp/x", "x-"},
      {":evil.tar.gz", "_evil-"},
      {"../x", "x-"},
      {"a/../../x", "x-"},
      {"", "en-es-tiny-"},  // the archive's own file name
      {"..", "model-"},
      {"a/b", "b-"},
      {"a\\b", "b-"},
      {"..:x", "_x-"},
      {"name with spaces*?.tar.gz", "name_with_spaces__-"},
      {"a..b", ""},
      {"x.:.:..y", ""},
      {QString(201, 'm'), ""},
      {QString(200, 'm'), QString(200, 'm') + "-"},
      {"en-es.tiny_v2.tar.gz", "en-es.tiny_v2-"},
  };
  const QString models = QDir(gm_test::modelsDir()).absolutePath();
  const QString parent = QFileInfo(models).absolutePath();
  const QString working = QString::fromStdString(scratch_.path().string());
  // Written before the first snapshot, because the archive lies in the working folder and would
  // otherwise count as a new path there.
  const QString path = archive({{"m/model_info.json", kInfo}, {"m/vocab.spm", "x"}});
  for (const Case& c : cases) {
    const std::string what = c.name.left(40).toStdString();
    gm_test::resetTranslatorState();
    manager_ = std::make_unique<ModelManager>(nullptr, &settings_);
    // A new manager needs a new spy, since the refused cases read their message through errors().
    spy_ = std::make_unique<QSignalSpy>(manager_.get(), &ModelManager::error);
    const auto workingBefore = treeBelow(working);
    // The models folder is the one place an install may change, so it is left out; any other path
    // that appears or vanishes beside it fails the comparison.
    const auto parentBefore = treeBelow(parent, models);

    const auto model = install(path, {}, c.name);

    EXPECT_EQ(treeBelow(working), workingBefore) << what;
    EXPECT_EQ(treeBelow(parent, models), parentBefore) << what;
    if (c.folderPrefix.isEmpty()) {
      EXPECT_FALSE(model) << what;
      EXPECT_TRUE(errors().contains("Refused model name")) << what << ": " << errors().toStdString();
      EXPECT_TRUE(treeBelow(models).empty()) << what;
      continue;
    }
    ASSERT_TRUE(model) << what << ": " << errors().toStdString();
    const QFileInfo folder(model->path);
    EXPECT_EQ(folder.absolutePath(), models) << what;
    EXPECT_TRUE(folder.fileName().startsWith(c.folderPrefix)) << what << " -> " << folder.fileName().toStdString();
    EXPECT_TRUE(QFile::exists(model->path + "/vocab.spm")) << what;
    // Exactly this one folder may remain, so a leftover extraction folder fails the case too.
    EXPECT_EQ(modelFolders(), QStringList{folder.fileName()}) << what;
  }
}

TEST_F(ArchiveTest, OlderManagedCopyIsReplaced) {
  // Both installs share this origin and the same description, while the archive names differ. The
  // folders are therefore first-... and second-..., and the older one can only go because the
  // models match, not because the names collide.
  ModelMeta origin;
  origin.repositoryUrl = "http://127.0.0.1/models.json";
  origin.modelUrl = "http://127.0.0.1/en-es.tar.gz";
  origin.installedOn = QDateTime::currentDateTimeUtc();
  const auto first = install(archive({{"m/model_info.json", kInfo}}), origin, "first.tar.gz");
  ASSERT_TRUE(first);
  const auto second = install(archive({{"m/model_info.json", kInfo}}), origin, "second.tar.gz");
  ASSERT_TRUE(second) << errors().toStdString();
  EXPECT_FALSE(QDir(first->path).exists());
  ASSERT_EQ(manager_->getInstalledModels().size(), 1);
  EXPECT_EQ(manager_->getInstalledModels().first().path, second->path);
  EXPECT_EQ(second->repositoryUrl, origin.repositoryUrl);
  // The time zone must survive being stored: a time given in UTC comes back marked as UTC, not as
  // local time.
  EXPECT_EQ(second->installedOn.timeSpec(), Qt::UTC);

  // Without an origin it is a different model, so both stay.
  const auto third = install(archive({{"m/model_info.json", kInfo}}), {}, "third.tar.gz");
  ASSERT_TRUE(third);
  EXPECT_EQ(manager_->getInstalledModels().size(), 2);
}

TEST(CommonPathPrefixTest, Cases) {
  struct Case {
    QStringList paths;
    QString prefix;
  };
  // The prefix is taken by whole path parts: model_info.json and model.bin share the letters
  // "model", yet the result is /t/x. A trailing slash marks a folder, so /t/x/m/ counts as m
  // itself, while a single file path yields the folder that holds it.
  const Case cases[] = {
      {{}, ""},
      {{"/t/x/m/a", "/t/x/m/b"}, "/t/x/m"},
      {{"/t/x/m/", "/t/x/m/a"}, "/t/x/m"},
      {{"/t/x/a/1", "/t/x/b/1"}, "/t/x"},
      {{"/t/x/model_info.json", "/t/x/model.bin"}, "/t/x"},
      {{"/t/x/m/a"}, "/t/x/m"},
  };
  for (const Case& c : cases) EXPECT_EQ(commonPathPrefix(c.paths), c.prefix) << c.paths.join(',').toStdString();
}

}  // namespace
