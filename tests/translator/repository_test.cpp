// Repository lists fetched from a loopback server: one completion per fetch,
// no duplicates on refetch, new and updated models, and repository changes.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "helpers/translator_fixtures.h"
#include "helpers/translator_http_server.h"
#include "modelmanager.h"
#include "tests/support/temp_dir.h"

namespace {

// Fetches repository lists from a loopback server through ModelManager and checks the remote, new
// and updated models that come out. A test serves JSON on some paths, names those paths as
// repositories with configure, builds a manager on the shared settings_ and waits for
// fetchedRemoteModels. That signal closes a whole fetch over all repositories, so it must come
// once per fetch even when some of them fail or none are set. Each test runs in its own scratch
// working folder with the translator state reset.
class RepositoryFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gm_test::resetTranslatorState();
    cwd_ = std::make_unique<qm::test::ScopedWorkingDir>(scratch_.path());
  }
  // The path doubles as the repository's display name, which the Repo column check relies on. The
  // map is replaced as a whole, so an empty list leaves no repositories.
  void configure(const QStringList& paths) {
    QSettingsMap repos;
    for (const QString& path : paths) {
      const QString url = QString::fromStdString(server_.url(path.toStdString()));
      repos.insert(url, {path, url, false});
    }
    settings_.newrepos.setValue(repos);
  }
  // Builds a list of three entries, of which only en-es-tiny takes the given version. The text is
  // put in without quotes, so it has to be a valid JSON number.
  std::string list(const char* version) {
    return std::string(R"({"models":[{"shortName":"en-es-tiny","modelName":"A","src":"English","trg":"Spanish",
        "url":")") + server_.url("/en-es.tar.gz") + R"(","version":)" + version + R"(,"API":1},
        {"shortName":"de-en-base","url":"http://x/de.tar.gz","version":1,"API":1},
        {"shortName":"broken-entry-x"}]})";
  }

  // Members are destroyed in reverse order, so cwd_ goes before the folder it refers to.
  qm::test::TempDir scratch_;
  std::unique_ptr<qm::test::ScopedWorkingDir> cwd_;
  gm_test::HttpServer server_;
  Settings settings_;
};

TEST_F(RepositoryFetchTest, TwoRepositoriesOneFailingCompleteOnce) {
  server_.serve("/a/models.json", 200, list("1"));
  configure({"/a/models.json", "/missing/models.json"});
  ModelManager manager(nullptr, &settings_);
  QSignalSpy fetching(&manager, &ModelManager::fetchingRemoteModels);
  QSignalSpy fetched(&manager, &ModelManager::fetchedRemoteModels);
  QSignalSpy errors(&manager, &ModelManager::error);
  manager.fetchRemoteModels(QStringLiteral("first"));
  manager.fetchRemoteModels(QStringLiteral("second"));  // ignored while fetching
  ASSERT_TRUE(gm_test::waitFor([&] { return fetched.count() > 0; }));
  // Lets a wrongly sent second completion arrive before the signals are counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(fetching.count(), 2);
  ASSERT_EQ(fetched.count(), 1);
  // The completion carries the first call's tag; the ignored call neither replaces it nor gets a
  // completion of its own.
  EXPECT_EQ(fetched.at(0).at(0).toString(), QStringLiteral("first"));
  ASSERT_EQ(errors.count(), 1);
  EXPECT_TRUE(errors.at(0).at(0).toString().startsWith("Error fetching remote repository: "));
  EXPECT_EQ(manager.getRemoteModels().size(), 2);  // the entry without url is skipped
  EXPECT_EQ(manager.getNewModels().size(), 2);

  manager.fetchRemoteModels();
  ASSERT_TRUE(gm_test::waitFor([&] { return fetched.count() > 1; }));
  EXPECT_EQ(manager.getRemoteModels().size(), 2);  // no duplicates on refetch
  // One request for each of the two accepted fetches. Had the "second" call gone out as well, this
  // would be 3.
  EXPECT_EQ(server_.requests("/a/models.json"), 2);
}

TEST_F(RepositoryFetchTest, InstalledOlderVersionIsListedAsUpdated) {
  server_.serve("/a/models.json", 200, list("2"));
  configure({"/a/models.json"});
  const QString repo = QString::fromStdString(server_.url("/a/models.json"));
  // Written before the manager is built, so that it is found as installed. Its version 1 is below
  // the served 2, and its repositoryUrl has to equal the configured URL for the Repo column to
  // find the name.
  gm_test::writeModelFolder(gm_test::modelsDir() + "/en-es", R"({"shortName":"en-es-tiny","version":1,"API":1})", {},
                            QStringLiteral(R"({"modelUrl":"","repositoryUrl":"%1","installedOn":""})").arg(repo));
  ModelManager manager(nullptr, &settings_);
  QSignalSpy fetched(&manager, &ModelManager::fetchedRemoteModels);
  manager.fetchRemoteModels();
  ASSERT_TRUE(gm_test::waitFor([&] { return fetched.count() > 0; }));
  ASSERT_EQ(manager.getUpdatedModels().size(), 1);
  EXPECT_EQ(manager.getUpdatedModels().first().remoteversion, 2);
  EXPECT_EQ(manager.getInstalledModels().first().remoteversion, 2);
  // Only de-en-base is new; en-es-tiny is installed and counts as an update instead.
  EXPECT_EQ(manager.getNewModels().size(), 1);
  EXPECT_EQ(manager.data(manager.index(0, ModelManager::Repo)).toString(), QStringLiteral("/a/models.json"));

  configure({});  // a changed repository map empties the remote lists at once
  EXPECT_TRUE(manager.getRemoteModels().isEmpty());
  EXPECT_TRUE(manager.getNewModels().isEmpty());
  EXPECT_TRUE(manager.getUpdatedModels().isEmpty());
}

TEST_F(RepositoryFetchTest, BadListsReportNoModels) {
  server_.serve("/empty/models.json", 200, R"({"models":[]})");
  server_.serve("/junk/models.json", 200, "<html>not json</html>");
  configure({"/empty/models.json", "/junk/models.json"});
  ModelManager manager(nullptr, &settings_);
  QSignalSpy fetched(&manager, &ModelManager::fetchedRemoteModels);
  QSignalSpy errors(&manager, &ModelManager::error);
  manager.fetchRemoteModels();
  ASSERT_TRUE(gm_test::waitFor([&] { return fetched.count() > 0; }));
  // An empty list and a reply that is not JSON are treated alike, with one error for each
  // repository, and the fetch still completes.
  ASSERT_EQ(errors.count(), 2);
  for (const auto& args : errors) EXPECT_TRUE(args.at(0).toString().startsWith("No models found in the repository at "));
}

TEST_F(RepositoryFetchTest, EmptyRepositoryMapStillCompletes) {
  configure({});
  ModelManager manager(nullptr, &settings_);
  QSignalSpy fetched(&manager, &ModelManager::fetchedRemoteModels);
  manager.fetchRemoteModels(7);
  // With no reply to wait for, the completion must still be sent, or a caller that waits for it
  // would never go on.
  ASSERT_TRUE(gm_test::waitFor([&] { return fetched.count() > 0; }));
  EXPECT_EQ(fetched.at(0).at(0).toInt(), 7);
}

}  // namespace

namespace {

TEST_F(RepositoryFetchTest, RefetchReplacesARepositorysChangedEntries) {
  // The archive addresses here are only compared as text; this test downloads none of them.
  server_.serve("/a/models.json", 200,
                R"({"models":[{"shortName":"en-es-tiny","url":"http://127.0.0.1:1/old.tar.gz","version":1}]})");
  server_.serve("/b/models.json", 200, R"({"models":[{"shortName":"fr-en-tiny","url":"http://127.0.0.1:1/fr.tar.gz"}]})");
  configure({"/a/models.json", "/b/models.json"});
  ModelManager manager(nullptr, &settings_);
  QSignalSpy fetched(&manager, &ModelManager::fetchedRemoteModels);
  manager.fetchRemoteModels();
  ASSERT_TRUE(gm_test::waitFor([&] { return fetched.count() > 0; }));
  ASSERT_EQ(manager.getRemoteModels().size(), 2);

  server_.serve("/a/models.json", 200,
                R"({"models":[{"shortName":"en-es-tiny","url":"http://127.0.0.1:1/new.tar.gz","version":2}]})");
  server_.serve("/b/models.json", 500, "down");  // a failed repository keeps what it offered
  manager.fetchRemoteModels();
  // The completion comes although /b now answers with 500.
  ASSERT_TRUE(gm_test::waitFor([&] { return fetched.count() > 1; }));
  const QList<Model> remote = manager.getRemoteModels();
  // Still two: the new en-es-tiny entry takes the place of the old one, and fr-en-tiny stays from
  // the first fetch. Simply appending would have given three.
  ASSERT_EQ(remote.size(), 2);
  EXPECT_EQ(remote.at(0).url, "http://127.0.0.1:1/new.tar.gz");
  EXPECT_EQ(remote.at(0).remoteversion, 2);
  EXPECT_EQ(remote.at(1).shortName, "fr-en-tiny");
}

}  // namespace
