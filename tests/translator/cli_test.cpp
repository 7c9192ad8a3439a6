// Command-line mode through the built program: the exit-code table, listing
// formats, downloads with their progress line, block-wise translation of
// standard input and files, and the browser client ids with their manifests.
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "cli/commandlineiface.h"
#include "cli/nativemsgmanager.h"
#include "helpers/host_process.h"
#include "helpers/translator_fixtures.h"
#include "helpers/translator_http_server.h"
#include "settings.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the built program as a child process with the scratch folder as working directory. Tests
// prepare its world from outside, through the settings store, model folders on disk and a loopback
// HTTP server, and then judge the exit code, the two output streams and the files left behind.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gm_test::resetTranslatorState();
    // Starts with no repositories, so a test only fetches a model list after it has called
    // useRepository().
    Settings().newrepos.setValue({});
  }
  QString dir() const { return QString::fromStdString(scratch_.path().string()); }
  // Writes an unpacked model folder directly, without an archive. shortName needs at least three
  // parts joined by dashes, since they are read by index: en-de-base gives source en, target de
  // and type base.
  static void install(const QString& folder, const QString& shortName, const QString& config, int version = 1) {
    const QStringList parts = shortName.split('-');
    gm_test::writeModelFolder(
        folder,
        QStringLiteral(R"({"shortName":"%1","src":"%2","trg":"%3","type":"%4","version":%5,"API":1})")
            .arg(shortName, parts.at(0), parts.at(1), parts.at(2))
            .arg(version),
        config);
  }
  // Replaces the whole repository list with one entry. The address comes from the running server,
  // so it can only be built at run time and must be stored before the child starts.
  void useRepository(const std::string& path) {
    const QString url = QString::fromStdString(server_.url(path));
    Settings().newrepos.setValue({{url, Glossmill::Repository{"Loopback", url, false}}});
  }
  gm_test::CliResult run(const QStringList& args, const QByteArray& input = {}) {
    return gm_test::runGlossmill(args, dir(), input);
  }

  qm::test::TempDir scratch_;
  gm_test::HttpServer server_;
};

// One command line with its expected result. The texts are searched for anywhere in their stream,
// so a row does not fix the complete output.
struct ExitCase {
  QStringList args;
  int exitCode;
  const char* stdoutHas;
  const char* stderrHas;
};

TEST_F(CliTest, ExitCodeTable) {
  // Three managed models and one outside the models folder. en-fr-tiny loads but fails on
  // translation, which lets a row reach an engine error through a model that is otherwise found.
  install(gm_test::modelsDir() + "/en-de", "en-de-base", gm_test::testEngineConfig("[de]"));
  install(gm_test::modelsDir() + "/en-fr", "en-fr-tiny", "test-engine: upper\ntest-translate-error: \"engine broke\"\n");
  install(dir() + "/cwd-model", "xx-en-tiny", gm_test::testEngineConfig());  // found in the working dir, not managed
  // Same name, managed, from a repository (so a different model).
  install(gm_test::modelsDir() + "/xx-en", "xx-en-tiny", gm_test::testEngineConfig());
  // The repository address in this metadata is what sets this model apart from its namesake in the
  // working folder.
  gm_test::writeFile(gm_test::modelsDir() + "/xx-en/modelMeta.json",
                     R"({"modelUrl":"","repositoryUrl":"https://r.example/models.json","installedOn":""})");
  const QString missing = dir() + "/no-such-file.txt";
  const QString badOutput = dir() + "/no-such-folder/out.txt";
  // Rows run in order on the same folders: the first lists en-de-base and the last removes it.
  // Files are opened before the model is looked up, so the unknown model "nope" gives 1 alone, 3
  // with an unreadable input and 4 with an unwritable output. Status 22 covers both engine and
  // download failures.
  const ExitCase cases[] = {
      {{"-l", "-m", "en-de-base"}, 0, "en-de type: base version: 1; To invoke do -m en-de-base\n", ""},
      {{"-i", missing}, 2, "", "We are in command line mode, but there's nothing for us to do."},
      {{"-m", "nope"}, 1, "", "We could not find a model identified as: \"nope\""},
      {{"-m", "nope", "-i", missing}, 3, "", "\"Couldn't open input file:"},
      {{"-m", "nope", "-o", badOutput}, 4, "", "\"Couldn't open output file:"},
      {{"-r", "nope"}, 6, "", "Unable to find 'nope' in the list of available models. Available models:\n"},
      {{"-r", "xx-en-tiny"}, 7, "", "Unable to remove model  xx-en-tiny  from the local machine."},
      {{"-m", "en-fr-tiny"}, 22, "", "engine broke"},
      {{"-d", "nope"}, 22, "", "Unable to find 'nope' in the list of available models. Available models:\n"},
      {{"--allow-client"}, 1, "", "No client ids specified"},
      {{"--remove-client"}, 1, "", "No client ids specified"},
      {{"-r", "en-de-base"}, 0, "Model en-de type base successfully removed.\n", ""},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    // Every row gets a line on standard input, because the row for en-fr-tiny needs text to
    // translate before the engine can fail.
    const gm_test::CliResult result = run(c.args, "text\n");
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(c.stdoutHas)) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(c.stderrHas)) << result.err.toStdString();
  }
  // Checked after the loop because the last row does the removal. The model in the working folder
  // has to stay, since only managed models may be deleted.
  EXPECT_FALSE(QFileInfo::exists(gm_test::modelsDir() + "/en-de"));
  EXPECT_TRUE(QFileInfo::exists(dir() + "/cwd-model/model_info.json"));
  // One of two same-named models could not be removed: status 7 whatever the order.
  EXPECT_FALSE(QFileInfo::exists(gm_test::modelsDir() + "/xx-en"));
}

TEST_F(CliTest, SandboxHintSuggestsPiping) {
  const QString missing = dir() + "/missing.txt";
  // Calls the helper directly because run() cannot pass environment variables. The model is not
  // installed either, but the input file is opened first, so the status is 3.
  const gm_test::CliResult result =
      gm_test::runGlossmill({"-m", "en-xx-tiny", "-i", missing, "-o", "out.txt"}, dir(), {}, 30000,
                            {"APP_SANDBOX_CONTAINER_ID=1"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_TRUE(result.err.startsWith(
      ("Hint: Files might not be accessible by Glossmill because it is running inside Apple's sandbox. Try piping "
       "the file into Glossmill:\n\n  Glossmill -m en-xx-tiny < \"" + missing + "\" > \"out.txt\"\n")
          .toUtf8()))
      << result.err.toStdString();
  // The same unreadable file without the variable: the error stays, the hint goes.
  EXPECT_FALSE(run({"-m", "en-xx-tiny", "-i", missing}).err.contains("Hint:"));
}

TEST_F(CliTest, AvailableModelsListsNewAndUpdated) {
  server_.serve("/repo/models.json", 200, "");
  useRepository("/repo/models.json");
  const QString repo = QString::fromStdString(server_.url("/repo/models.json"));
  install(gm_test::modelsDir() + "/en-de", "en-de-tiny", gm_test::testEngineConfig(), 1);
  // The installed model carries the address of the served list, which ties it to the listed
  // en-de-tiny as an older copy and not as an unrelated model.
  gm_test::writeFile(gm_test::modelsDir() + "/en-de/modelMeta.json",
                     QStringLiteral(R"({"modelUrl":"","repositoryUrl":"%1","installedOn":""})").arg(repo).toUtf8());
  // en-de-tiny is listed as version 3 against the installed 1, so its line gains localVersion: 1.
  // cs-en-base is not installed and gets no such field. Listing only prints the download
  // addresses, so nothing has to answer there.
  server_.serve("/repo/models.json", 200, R"({"models":[
      {"shortName":"en-de-tiny","src":"en","trg":"de","type":"tiny","url":"http://127.0.0.1:1/a.tar.gz","version":3,"API":1},
      {"shortName":"cs-en-base","src":"cs","trg":"en","type":"base","url":"http://127.0.0.1:1/b.tar.gz","version":2}]})");
  const gm_test::CliResult result = run({"-a"});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  // The output is sorted, not in repository order: cs-en comes first although it is listed second.
  EXPECT_EQ(result.out, QByteArray("cs-en type: base version: 2; To download do -d cs-en-base\n"
                                   "en-de type: tiny version: 3 localVersion: 1; To download do -d en-de-tiny\n"));
  // No repository: the fetch completes with nothing to list.
  Settings().newrepos.setValue({});
  const gm_test::CliResult none = run({"-a"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_TRUE(none.out.isEmpty());
}

TEST_F(CliTest, DownloadShowsProgressAndInstalls) {
  const QString archivePath = dir() + "/cs-en.tar.gz";
  // This description has no type and no version, while the repository entry below says type tiny.
  // The download line therefore shows tiny, but the later listing, which reads the installed
  // description, shows a blank type and version -1.
  gm_test::writeTarGz(archivePath, {{"cs-en-tiny/model_info.json", R"({"shortName":"cs-en-tiny","src":"cs","trg":"en"})"},
                                    {"cs-en-tiny/config.intgemm8bitalpha.yml", "test-engine: upper\n"}});
  const QByteArray archive = gm_test::readFile(archivePath);
  // Hashed over the same bytes that are served, so the checksum in the list fits the download
  // exactly.
  const std::string hash = QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex().toStdString();
  server_.serve("/cs-en.tar.gz", 200, archive.toStdString());
  server_.serve("/junk.tar.gz", 200, "junk");
  // Four entries, one for each outcome: a good archive, the same archive listed with another
  // checksum, a body that is no archive, and an address where nothing is expected to answer.
  server_.serve("/repo/models.json", 200,
                R"({"models":[{"shortName":"cs-en-tiny","src":"cs","trg":"en","type":"tiny","url":")" +
                    server_.url("/cs-en.tar.gz") + R"(","checksum":")" + hash + R"("},
                    {"shortName":"pl-en-tiny","src":"pl","trg":"en","type":"tiny","url":")" +
                    server_.url("/cs-en.tar.gz") + R"(","checksum":")" + std::string(64, '0') + R"("},
                    {"shortName":"xx-en-tiny","src":"xx","trg":"en","type":"tiny","url":")" +
                    server_.url("/junk.tar.gz") + R"("},
                    {"shortName":"de-en-tiny","src":"de","trg":"en","type":"tiny","url":"http://127.0.0.1:1/de.tar.gz"}]})");
  useRepository("/repo/models.json");

  const gm_test::CliResult result = run({"-d", "cs-en-tiny"});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.startsWith("Downloading cs-en type tiny...\n")) << result.out.toStdString();
  // The carriage return lets each progress line overwrite the last. At the end all 60 cells of the
  // bar are filled.
  EXPECT_TRUE(result.out.contains("\r100% [" + QByteArray(60, '#') + "]")) << result.out.toStdString();
  EXPECT_TRUE(result.out.endsWith("\nModel downloaded successfully! You can now invoke it with -m cs-en-tiny\n"));
  const gm_test::CliResult listed = run({"-l"});
  EXPECT_TRUE(listed.out.contains("cs-en type:  version: -1; To invoke do -m cs-en-tiny\n")) << listed.out.toStdString();

  // The transfer itself works, since the address is the one that just succeeded; only the hash
  // comparison can fail here.
  const gm_test::CliResult mismatch = run({"-d", "pl-en-tiny"});
  EXPECT_EQ(mismatch.exitCode, 22);
  EXPECT_TRUE(mismatch.err.contains("does not match the provided hash")) << mismatch.err.toStdString();
  // A download that cannot be installed is a failure, not a success.
  const gm_test::CliResult broken = run({"-d", "xx-en-tiny"});
  EXPECT_EQ(broken.exitCode, 22);
  EXPECT_FALSE(broken.out.contains("successfully")) << broken.out.toStdString();
  const gm_test::CliResult unreachable = run({"-d", "de-en-tiny"});
  EXPECT_EQ(unreachable.exitCode, 22);
  EXPECT_TRUE(unreachable.err.contains("An error occurred while downloading http://127.0.0.1:1/de.tar.gz"))
      << unreachable.err.toStdString();
  // An unknown name prints what can be downloaded instead. cs-en-tiny is still offered although
  // the first run installed it, and its line has no version because the repository entry gives
  // none.
  const gm_test::CliResult unknown = run({"-d", "zz-en-tiny"});
  EXPECT_EQ(unknown.exitCode, 22);
  EXPECT_TRUE(unknown.err.contains("cs-en type: tiny; To download do -d cs-en-tiny\n")) << unknown.err.toStdString();
}

TEST(CliProgressTest, ProgressLine) {
  struct Case {
    qint64 ist;
    qint64 max;
    std::string line;
  };
  // The percentage is padded to three places and the bar has 60 cells: 500 of 1000 gives 50% and
  // 30 marks. Progress beyond the total, 2000 of 1000, is held at 100%. A total of -1 or 0 allows
  // no percentage, so no bar is drawn.
  const Case cases[] = {
      {0, 1000, "\r  0% [" + std::string(60, ' ') + "]"},
      {500, 1000, "\r 50% [" + std::string(30, '#') + std::string(30, ' ') + "]"},
      {1000, 1000, "\r100% [" + std::string(60, '#') + "]"},
      {2000, 1000, "\r100% [" + std::string(60, '#') + "]"},
      {10, -1, ""},
      {0, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(progressLine(c.ist, c.max), c.line) << c.ist << "/" << c.max;
}

TEST_F(CliTest, TranslatesStandardInputInBlocksOf320Lines) {
  // The engine puts this prefix in front of every text it is given, so each prefix in the output
  // marks the start of one block.
  install(gm_test::modelsDir() + "/en-de", "en-de-tiny", gm_test::testEngineConfig("<block>"));
  QByteArray input;
  for (int i = 0; i < 700; ++i) input += "line " + QByteArray::number(i) + "\n";
  const gm_test::CliResult result = run({"-m", "en-de-tiny"}, input);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QList<QByteArray> blocks = result.out.split('<');
  // 700 lines make blocks of 320, 320 and 60. Splitting at the three prefixes gives four pieces,
  // the first being whatever stood before the first block.
  ASSERT_EQ(blocks.size(), 4);  // text before the first prefix is empty
  EXPECT_TRUE(blocks.at(0).isEmpty());
  EXPECT_EQ(blocks.at(1).count('\n'), 320);
  EXPECT_EQ(blocks.at(2).count('\n'), 320);
  EXPECT_EQ(blocks.at(3).count('\n'), 60);
  EXPECT_TRUE(blocks.at(3).endsWith("LINE 699\n"));

  // No input is not an error: the program ends with status 0 and prints no prefix, so no block
  // reached the engine.
  const gm_test::CliResult empty = run({"-m", "en-de-tiny"});
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_TRUE(empty.out.isEmpty());
}

TEST_F(CliTest, FailedBlockKeepsEarlierTranslations) {
  install(gm_test::modelsDir() + "/en-de", "en-de-tiny", "test-engine: upper\ntest-fail-on: boom\n");
  QByteArray input;
  // 330 lines make one block of 320 and one of 10. The bad line, number 325, falls in the second.
  for (int i = 0; i < 330; ++i) input += (i == 325 ? "boom " : "line ") + QByteArray::number(i) + "\n";
  const gm_test::CliResult result = run({"-m", "en-de-tiny"}, input);
  EXPECT_EQ(result.exitCode, 22);
  EXPECT_TRUE(result.err.contains("test engine refused: boom")) << result.err.toStdString();
  EXPECT_EQ(result.out.count('\n'), 320);
  EXPECT_TRUE(result.out.endsWith("LINE 319\n"));
}

TEST_F(CliTest, TranslatesFilesWithByteOrderMarkAndWritesWithoutOne) {
  install(gm_test::modelsDir() + "/en-de", "en-de-tiny", gm_test::testEngineConfig());
  const QString in = dir() + "/in.txt";
  const QString out = dir() + "/out.txt";
  // The input starts with a byte order mark and its last line has no newline. The output drops the
  // mark and ends every line, the last one included.
  gm_test::writeFile(in, QByteArray("\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F dich\nzwei"));
  const gm_test::CliResult result = run({"-m", "en-de-tiny", "-i", in, "-o", out});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.isEmpty());
  // The test engine changes only ASCII letters, so the bytes of the two non-ASCII letters come
  // through as they were.
  EXPECT_EQ(gm_test::readFile(out), QByteArray("GR\xC3\xBC\xC3\x9F DICH\nZWEI\n"));
}

TEST_F(CliTest, ClientIdsAndManifests) {
  // Clears the stored ids, so the lists and manifests below contain only what this test allows.
  Settings().native_messaging_clients.setValue({});
  const gm_test::CliResult none = run({"--list-clients"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_TRUE(none.out.isEmpty());

  // One id of each form the manifests tell apart: a GUID in braces, a 32-letter Chromium id and,
  // in the call below, an id with an at sign.
  const QString guid = "{ABCDEF01-2345-6789-ABCD-EF0123456789}";
  const QString chrome = "abcdefghijklmnopabcdefghijklmnop";
  EXPECT_EQ(run({"--allow-client", "x@y", guid, chrome}).exitCode, 0);
  // Sorted by code unit, so the output never depends on a set's order.
  EXPECT_EQ(run({"--list-clients"}).out, ("abcdefghijklmnopabcdefghijklmnop\nx@y\n" + guid + "\n").toUtf8());

  // The paths are worked out in this process while the child wrote the files, so reading them also
  // proves that both agree on the location.
  const QString firefoxPath = NativeMsgManager::firefoxManifestPath();
  const QString chromiumPath = NativeMsgManager::chromiumManifestPath();
  const QByteArray firefox = gm_test::readFile(firefoxPath);
  const QByteArray chromium = gm_test::readFile(chromiumPath);
  const QString program = gm_test::glossmillBinary();
  // The expected file byte for byte, with keys in alphabetical order, as QJsonObject keeps them.
  // The placeholders are the list's key, its lines and the program's absolute path.
  const QString head = QStringLiteral(
                           "{\n    \"%1\": [\n%2    ],\n    \"description\": \"Fast and secure translation on your "
                           "local machine, powered by marian and Bergamot.\",\n    \"name\": \"glossmill\",\n    "
                           "\"path\": \"%3\",\n    \"type\": \"stdio\"\n}\n");
  // The Firefox list leaves out the 32-letter id, which is neither a GUID nor contains an at sign.
  // The Chromium list below takes all three, each wrapped as an extension origin.
  EXPECT_EQ(QString::fromUtf8(firefox),
            head.arg("allowed_extensions", "        \"x@y\",\n        \"" + guid + "\"\n", QFileInfo(program).absoluteFilePath()));
  EXPECT_EQ(QString::fromUtf8(chromium),
            head.arg("allowed_origins",
                     "        \"chrome-extension://" + chrome + "/\",\n        \"chrome-extension://x@y/\",\n"
                     "        \"chrome-extension://" + guid + "/\"\n",
                     QFileInfo(program).absoluteFilePath()));
  // Where Linux browsers look, and the registry stand-in.
  EXPECT_EQ(gm_test::readFile(QDir::homePath() + "/.mozilla/native-messaging-hosts/glossmill.json"), firefox);
  // Each Chromium-based browser has its own folder, and all of them must hold the same bytes.
  for (const QString& folder : NativeMsgManager::chromiumBrowserFolders())
    EXPECT_EQ(gm_test::readFile(folder + "/glossmill.json"), chromium);
  // The registry values hold the path of the manifest, not its content.
  EXPECT_EQ(NativeMsgManager::registryDefault("Software\\Mozilla\\NativeMessagingHosts\\glossmill"), firefoxPath);
  EXPECT_EQ(NativeMsgManager::registryDefault("Software\\Google\\Chrome\\NativeMessagingHosts\\glossmill"), chromiumPath);
  EXPECT_EQ(NativeMsgManager::registryDefault("Software\\Chromium\\NativeMessagingHosts\\glossmill"), chromiumPath);

  // Rewrites, also with an id already present, give the same bytes.
  EXPECT_EQ(run({"--update-manifests"}).exitCode, 0);
  // Allowing an id twice must not add a second list entry.
  EXPECT_EQ(run({"--allow-client", "x@y"}).exitCode, 0);
  EXPECT_EQ(gm_test::readFile(firefoxPath), firefox);
  EXPECT_EQ(gm_test::readFile(chromiumPath), chromium);

  // Removing an id that was never allowed is no error, and the known id in the same call is still
  // removed.
  EXPECT_EQ(run({"--remove-client", "x@y", "not-there"}).exitCode, 0);
  EXPECT_EQ(run({"--list-clients"}).out, ("abcdefghijklmnopabcdefghijklmnop\n" + guid + "\n").toUtf8());
  // Removal has to rewrite the manifests as well; updating only the stored ids would leave the
  // browsers with the old list.
  EXPECT_FALSE(gm_test::readFile(chromiumPath).contains("x@y"));
}

TEST_F(CliTest, UnwritableManifestFolderFails) {
  // A file where the config folder should be makes the folder impossible.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  // The folder has to go first, because a file cannot take its path while it exists.
  QDir(config).removeRecursively();
  gm_test::writeFile(config, "in the way");
  NativeMsgManager manager;
  // Called in this process and not through the program, so the returned value itself can be
  // checked.
  EXPECT_FALSE(manager.writeManifests({"x@y"}));
  // Clears the path again, so that later tests can create their settings folder there.
  QFile::remove(config);
}

TEST(ManifestContentTest, IdFormsGoToTheRightLists) {
  // Two ids are meant for Chromium alone: {ABC} has braces but is no full GUID, and chromeid has
  // neither braces nor an at sign. An at sign is enough for Firefox, even in front as in @bad.
  const QSet<QString> ids = {"{abcdef01-2345-6789-abcd-ef0123456789}", "@bad", "a@b.c", "{ABC}", "chromeid"};
  const QJsonObject firefox = QJsonDocument::fromJson(NativeMsgManager::firefoxManifest(ids)).object();
  const QJsonObject chromium = QJsonDocument::fromJson(NativeMsgManager::chromiumManifest(ids)).object();
  // The set has no fixed order, so the expected order comes from sorting by code unit: "@" before
  // "a" before "{".
  EXPECT_EQ(firefox.value("allowed_extensions").toArray(),
            (QJsonArray{"@bad", "a@b.c", "{abcdef01-2345-6789-abcd-ef0123456789}"}));
  EXPECT_EQ(chromium.value("allowed_origins").toArray().size(), 5);
  EXPECT_FALSE(firefox.contains("allowed_origins"));
  EXPECT_EQ(NativeMsgManager::firefoxManifest({}), NativeMsgManager::firefoxManifest({}));
  // With no ids the key still has to be there with an empty list; a key left out would read as
  // undefined and not compare equal.
  EXPECT_EQ(QJsonDocument::fromJson(NativeMsgManager::chromiumManifest({})).object().value("allowed_origins"),
            QJsonValue(QJsonArray()));
}

}  // namespace
