// The host's commands through a spawned `Glossmill -p`: Translate direct,
// through "en" and by id with loads counted, late replies before the end,
// ListModels with remote entries, DownloadModel from a loopback server, the
// Apertium engine, and the browser launch forms.
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

#include "helpers/host_process.h"
#include "helpers/translator_fixtures.h"
#include "helpers/translator_http_server.h"
#include "model.h"
#include "settings.h"
#include "tests/support/temp_dir.h"

namespace {

// The data object goes in as given, so each test picks its own way of naming the model: src with
// trg, a model id, or a model id plus a pivot id.
QJsonObject translate(int id, QJsonObject data) {
  return {{"id", id}, {"command", "Translate"}, {"data", data}};
}
QJsonObject listModels(int id, bool includeRemote) {
  return {{"id", id}, {"command", "ListModels"}, {"data", QJsonObject{{"includeRemote", includeRemote}}}};
}
QJsonObject downloadModel(int id, const QString& modelId) {
  return {{"id", id}, {"command", "DownloadModel"}, {"data", QJsonObject{{"modelID", modelId}}}};
}
// A missing level reads as an empty object and then as an empty string. An error reply therefore
// gives "", and shows up as a plain mismatch with the expected text.
QString targetText(const QJsonObject& reply) {
  return reply.value("data").toObject().value("target").toObject().value("text").toString();
}
// Reply order and duplicates are kept, because the tests compare the position of entries as well
// as their names. A reply whose data is no array gives an empty list.
QStringList shortNames(const QJsonObject& reply) {
  QStringList names;
  for (const QJsonValue& model : reply.value("data").toArray()) names << model.toObject().value("shortname").toString();
  return names;
}

// The host runs as a separate process, so a test steers it through files written beforehand: model
// folders, the settings and the engine configuration. What it did comes back through its replies,
// its exit code, the load log and the request counts of the loopback server.
class HostCommandsTest : public ::testing::Test {
 protected:
  // loadLog_ has to be set here, before a test calls install(), since install() writes that path
  // into each model's engine configuration.
  void SetUp() override {
    gm_test::resetTranslatorState();
    // With the list emptied, a test that does not call useRepository() sees no remote models.
    Settings().newrepos.setValue({});
    loadLog_ = dir() + "/loads.txt";
  }
  QString dir() const { return QString::fromStdString(scratch_.path().string()); }
  // shortName needs three parts joined by dashes, as the parts are read by index: "en-de-tiny"
  // gives src "en", trg "de" and type "tiny". The prefix is what the test engine puts before its
  // output. Text in extra is appended to the configuration as it stands, so every line in it must
  // bring its own newline.
  void install(const QString& shortName, const QString& prefix, const QString& extra = QString()) {
    const QStringList parts = shortName.split('-');
    gm_test::writeModelFolder(
        gm_test::modelsDir() + "/" + shortName,
        QStringLiteral(R"({"shortName":"%1","modelName":"%1 model","src":"%2","trg":"%3","type":"%4","version":1,"API":1})")
            .arg(shortName, parts.at(0), parts.at(1), parts.at(2)),
        gm_test::testEngineConfig(prefix) + QStringLiteral("test-load-log: \"%1\"\n").arg(loadLog_) + extra);
  }
  // Returns the loaded models in the order they were loaded, repeats included, so a test can check
  // both how often and in which order the host loaded them. Each logged path is cut down to its
  // last component, the model's folder name.
  QStringList loads() const {
    QStringList lines;
    // Splitting after the final newline leaves an empty last piece, which must not count as a
    // load.
    for (const QByteArray& line : gm_test::readFile(loadLog_).split('\n'))
      if (!line.isEmpty()) lines << QFileInfo(QString::fromUtf8(line)).fileName();
    return lines;
  }
  // The URL serves both as the map key and as the repository's own address. Call this before
  // creating the HostProcess. The path need not be served: a test can name one without content to
  // make the fetch fail.
  void useRepository(const std::string& path) {
    const QString url = QString::fromStdString(server_.url(path));
    // A Settings object writes its file when it goes away; the child reads it.
    Settings().newrepos.setValue({{url, Glossmill::Repository{"Loopback", url, false}}});
  }

  // Members are destroyed in reverse order, so the server goes before the scratch directory does.
  qm::test::TempDir scratch_;
  QString loadLog_;
  gm_test::HttpServer server_;
};

TEST_F(HostCommandsTest, TranslatesDirectThroughEnglishAndByIdLoadingOnlyOnChange) {
  install("en-de-tiny", "[ende]");
  // A second model for the same pair, with its own prefix, lets the reply to request 1 show which
  // of the two was chosen.
  install("en-de-base", "[base]");
  install("fr-en-tiny", "[fren]");
  gm_test::HostProcess host(dir());
  host.send(translate(1, {{"src", "en"}, {"trg", "de"}, {"text", "hello"}}));
  // No fr-de model is installed, so the host has to go through English. The first leg gives
  // "[fren]BONJOUR"; the second upper-cases all of that and adds its own prefix, giving
  // "[ende][FREN]BONJOUR". The upper-case inner prefix proves the order of the legs.
  host.send(translate(2, {{"src", "fr"}, {"trg", "de"}, {"text", "bonjour"}}));
  // An installed model's id here is its short name followed by 0. en-de-tiny was the second leg of
  // request 2, yet using it alone counts as a change and adds one more load.
  host.send(translate(3, {{"model", "en-de-tiny0"}, {"text", "again"}, {"quality", true}, {"alignments", true}}));
  // Same model as request 3, so no load is added. The test engine upper-cases the tags along with
  // the text, hence "<B>SAME</B>" in the expected reply.
  host.send(translate(4, {{"model", "en-de-tiny0"}, {"text", "<b>same</b>"}, {"html", true}}));
  // Request 3 left a single model loaded, so naming the pair by id loads both again. That makes
  // six loads in all: one, two, one, none and two for requests 1 to 5.
  host.send(translate(5, {{"model", "fr-en-tiny0"}, {"pivot", "en-de-tiny0"}, {"text", "oui"}}));
  // Input ends while requests may still be waiting; the host must answer all five before it exits
  // with 0.
  host.closeInput();
  ASSERT_TRUE(host.waitForReplies(5));
  ASSERT_TRUE(host.waitForExit());
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_EQ(targetText(host.finalReply(1)), "[ende]HELLO");  // tiny wins over base
  EXPECT_EQ(targetText(host.finalReply(2)), "[ende][FREN]BONJOUR");
  EXPECT_EQ(targetText(host.finalReply(3)), "[ende]AGAIN");
  EXPECT_EQ(targetText(host.finalReply(4)), "[ende]<B>SAME</B>");
  EXPECT_EQ(targetText(host.finalReply(5)), "[ende][FREN]OUI");
  // Request 3 asked for quality and alignments, but the data of its reply holds the target and
  // nothing else.
  EXPECT_EQ(host.finalReply(3).value("data").toObject().keys(), QStringList{"target"});
  // Direct, then the pair (first leg then second), then the single model again;
  // requests 4 and 5 match what is loaded.
  EXPECT_EQ(loads(), (QStringList{"en-de-tiny", "fr-en-tiny", "en-de-tiny", "en-de-tiny", "fr-en-tiny", "en-de-tiny"}));
}

TEST_F(HostCommandsTest, CachedLinesNeverCrossToAModelLoadedLater) {
  // Models come and go one at a time, so a later one is likely to be placed
  // where an earlier one lived; each must still get only its own lines.
  const QStringList pairs{"es-en-tiny", "de-en-tiny", "fr-en-tiny"};
  // The prefix is made from the first five characters, such as "[es-en] ". Since every request
  // sends the same text, the prefix is the one thing that tells the models' answers apart, and a
  // line cached for another model would show the wrong one.
  for (const QString& pair : pairs) install(pair, "[" + pair.left(5) + "] ");
  gm_test::HostProcess host(dir());
  int id = 0;
  // Four rounds over three models give ids 1 to 12, and no two requests in a row name the same
  // model, so each one forces a change.
  for (int round = 0; round < 4; ++round) {
    for (const QString& pair : pairs) {
      host.send(translate(++id, {{"model", pair + "0"}, {"text", "hola amigo"}}));
      // Waiting here lets one model finish before the next is asked for. The id doubles as the
      // number of replies expected so far, because ids count up from 1 without gaps.
      ASSERT_TRUE(host.waitForReplies(id)) << host.standardError().toStdString();
      EXPECT_EQ(targetText(host.finalReply(id)).toStdString(), ("[" + pair.left(5) + "] HOLA AMIGO").toStdString())
          << "request " << id;
    }
  }
  host.closeInput();
  ASSERT_TRUE(host.waitForExit());
}

TEST_F(HostCommandsTest, BrokenModelIsAnsweredAndEngineFailuresToo) {
  install("en-de-tiny", "[ende]");
  // The extra line makes this model fail while loading, whereas the next one loads and then fails
  // while translating. Both error texts must reach the reply unchanged.
  install("de-en-tiny", "", "test-load-error: \"cannot map the weights\"\n");
  install("en-fr-tiny", "", "test-translate-error: \"the engine gave up\"\n");
  gm_test::HostProcess host(dir());
  host.send(translate(1, {{"src", "en"}, {"trg", "de"}, {"text", "a"}}));
  host.send(translate(2, {{"src", "de"}, {"trg", "en"}, {"text", "b"}}));
  // Comes after the failed load of request 2 and asks for the model of request 1 again. The
  // expected log holds en-de-tiny once, so this request must be served without another load.
  host.send(translate(3, {{"src", "en"}, {"trg", "de"}, {"text", "c"}}));
  host.send(translate(4, {{"src", "en"}, {"trg", "fr"}, {"text", "d"}}));
  host.closeInput();
  ASSERT_TRUE(host.waitForReplies(4));
  ASSERT_TRUE(host.waitForExit());
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_EQ(host.finalReply(2).value("error").toString(), "cannot map the weights");
  EXPECT_EQ(host.finalReply(4).value("error").toString(), "the engine gave up");
  EXPECT_EQ(targetText(host.finalReply(3)), "[ende]C");
  // The failed load left the loaded model in place.
  EXPECT_EQ(loads(), (QStringList{"en-de-tiny", "en-fr-tiny"}));
}

TEST_F(HostCommandsTest, ReplyTooLargeForTheGameClientBecomesAnError) {
  // With no prefix and a repeat count of 40, the output is exactly forty times the upper-cased
  // input. For request 1 that is 450,560 × 40 = 18,022,400 characters, against a limit of
  // 16,777,216 bytes.
  install("en-de-tiny", "", "test-repeat: 40\n");
  gm_test::HostProcess host(dir());
  // 440 KiB in, forty times that out: past the 16 MiB the game client accepts.
  host.send(translate(1, {{"model", "en-de-tiny0"}, {"text", QString(440 * 1024, 'a')}}));
  // Shows that an oversized reply costs only its own request: the host goes on and answers this
  // one normally.
  host.send(translate(2, {{"model", "en-de-tiny0"}, {"text", "small"}}));
  host.closeInput();
  ASSERT_TRUE(host.waitForReplies(2, 60000));
  EXPECT_EQ(host.finalReply(1).value("error").toString(), "The reply is too large to send.");
  EXPECT_EQ(targetText(host.finalReply(2)), QString("SMALL").repeated(40));
  // The 4 added bytes are the length prefix, which counts towards the limit but is not part of the
  // raw body.
  for (const QByteArray& body : host.rawReplies()) EXPECT_LE(body.size() + 4, 16 * 1024 * 1024);
  ASSERT_TRUE(host.waitForExit());
}

TEST_F(HostCommandsTest, LateTranslateReplyComesAfterListsAndBeforeTheEnd) {
  // The delay keeps the translation running long enough for the two list requests to overtake it.
  install("es-en-tiny", "", "test-delay-ms: 300\n");
  gm_test::HostProcess host(dir());
  host.send(translate(1, {{"model", "es-en-tiny0"}, {"text", "despacio"}}));
  host.send(listModels(2, false));
  host.send(listModels(3, false));
  // Input is closed with the slow translation probably still running, so the host has to hold its
  // exit until reply 1 has been written.
  host.closeInput();
  ASSERT_TRUE(host.waitForReplies(3));
  // The list in order of arrival is used instead of a lookup by id, because the order 2, 3, 1 is
  // what this test checks.
  const auto replies = host.replies();
  EXPECT_EQ(replies.at(0).value("id").toInt(), 2);
  EXPECT_EQ(replies.at(1).value("id").toInt(), 3);
  EXPECT_EQ(replies.at(2).value("id").toInt(), 1);
  EXPECT_EQ(targetText(replies.at(2)), "DESPACIO");
  ASSERT_TRUE(host.waitForExit());
  EXPECT_EQ(host.exitCode(), 0);
}

TEST_F(HostCommandsTest, ListModelsWithAndWithoutRemoteEntries) {
  install("en-de-tiny", "");
  server_.serve("/repo/models.json", 200,
                R"({"models":[{"shortName":"cs-en-tiny","src":"Czech","trg":"English","url":"http://127.0.0.1:1/x.tar.gz"},
                              {"shortName":"en-de-tiny","url":"http://127.0.0.1:1/y.tar.gz","version":2}]})");
  {
    // No repository at all: the fetch still completes.
    gm_test::HostProcess host(dir());
    host.send(listModels(1, true));
    host.send(downloadModel(2, "cs-en-tiny0"));  // the fetch leaves nothing to download
    host.closeInput();
    ASSERT_TRUE(host.waitForReplies(2));
    EXPECT_EQ(shortNames(host.finalReply(1)), QStringList{"en-de-tiny"});
    EXPECT_EQ(host.finalReply(2).value("error").toString(), "Model not found");
    ASSERT_TRUE(host.waitForExit());
    EXPECT_EQ(host.exitCode(), 0);
  }
  // The first host is gone by now, so the repository set here is seen by the second host alone.
  useRepository("/repo/models.json");
  gm_test::HostProcess host(dir());
  // Must list the installed model only, although the two requests behind it bring in remote
  // entries.
  host.send(listModels(1, false));
  host.send(listModels(2, true));
  host.send(listModels(3, true));
  host.closeInput();
  ASSERT_TRUE(host.waitForReplies(3));
  ASSERT_TRUE(host.waitForExit());
  EXPECT_EQ(shortNames(host.finalReply(1)), QStringList{"en-de-tiny"});
  // The listed en-de-tiny comes from another repository than the installed
  // one, so it is a different model (ids include the repository).
  EXPECT_EQ(shortNames(host.finalReply(2)), (QStringList{"en-de-tiny", "cs-en-tiny", "en-de-tiny"}));
  EXPECT_EQ(shortNames(host.finalReply(3)), (QStringList{"en-de-tiny", "cs-en-tiny", "en-de-tiny"}));
  // Requests 2 and 3 both want remote entries, and a single fetch has to serve them both.
  EXPECT_EQ(server_.requests("/repo/models.json"), 1);
  const QJsonArray models = host.finalReply(2).value("data").toArray();
  const QJsonObject local = models.at(0).toObject();
  // QJsonObject keeps its keys sorted, so the expected names are in alphabetical order. The
  // comparison is exact: adding or dropping a field of a model entry fails here.
  EXPECT_EQ(local.keys(), (QStringList{"id", "local", "modelName", "repositoryUrl", "shortname", "src", "srcTags",
                                       "trg", "trgTag", "type"}));
  EXPECT_EQ(local.value("id").toString(), "en-de-tiny0");
  EXPECT_TRUE(local.value("local").toBool());
  // Source languages are an object keyed by tag, while the target is one plain string.
  EXPECT_EQ(local.value("srcTags").toObject().keys(), QStringList{"en"});
  EXPECT_EQ(local.value("trgTag").toString(), "de");
  // Installed models come first and the remote ones follow in the order the repository lists them,
  // which puts cs-en-tiny at index 1.
  const QJsonObject remote = models.at(1).toObject();
  EXPECT_FALSE(remote.value("local").toBool());
  EXPECT_EQ(remote.value("repositoryUrl").toString(), QString::fromStdString(server_.url("/repo/models.json")));
}

TEST_F(HostCommandsTest, ListModelsAfterRepositoryErrorListsInstalledOnly) {
  install("en-de-tiny", "");
  // Nothing is served at this path, so the fetch fails. The list request must still get its
  // answer, with the installed model in it.
  useRepository("/missing/models.json");
  gm_test::HostProcess host(dir());
  host.send(listModels(1, true));
  host.closeInput();
  ASSERT_TRUE(host.waitForReplies(1));
  EXPECT_EQ(shortNames(host.finalReply(1)), QStringList{"en-de-tiny"});
  ASSERT_TRUE(host.waitForExit());
  EXPECT_EQ(host.exitCode(), 0);
}

// Gives lower-case hex, the form in which the repository lists below carry their checksums.
std::string sha256Hex(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

TEST_F(HostCommandsTest, StalledDownloadIsAnsweredAndTheHostEnds) {
  server_.stall("/stalled.tar.gz", "\x1f\x8b");
  server_.serve("/repo/models.json", 200,
                R"({"models":[{"shortName":"cs-en-tiny","url":")" + server_.url("/stalled.tar.gz") + R"("}]})");
  useRepository("/repo/models.json");
  // A remote model's id is its short name followed by the decimal hash of its repository URL. The
  // server's URL is known only at run time, so the test computes the hash with the same function
  // instead of writing it down.
  const QString repoHash = QString::number(stableStringHash(QString::fromStdString(server_.url("/repo/models.json"))));
  // The child takes its environment when it is spawned, so the variable has to be set before the
  // host is created. Removing it straight afterwards keeps the short timeout away from hosts
  // started by later tests.
  qputenv("GLOSSMILL_TEST_TRANSFER_TIMEOUT_MS", "300");
  gm_test::HostProcess host(dir());
  qunsetenv("GLOSSMILL_TEST_TRANSFER_TIMEOUT_MS");
  host.send(downloadModel(1, "cs-en-tiny" + repoHash));
  host.closeInput();
  // Waits for the exit instead of the reply, since a transfer that hangs would keep the host
  // alive. The reply is examined afterwards.
  ASSERT_TRUE(host.waitForExit(15000)) << "the host never ended";
  EXPECT_EQ(host.exitCode(), 0);
  const QJsonObject reply = host.finalReply(1);
  // The default of true makes a reply without a "success" field fail the check instead of passing
  // as a failure.
  EXPECT_FALSE(reply.value("success").toBool(true));
  EXPECT_TRUE(reply.value("error").toString().contains("stopped: no data arrived for 300 ms"))
      << reply.value("error").toString().toStdString();
  // The stalled transfer is reported after one attempt and is not tried again.
  EXPECT_EQ(server_.requests("/stalled.tar.gz"), 1);
}

TEST_F(HostCommandsTest, DownloadModelCases) {
  install("en-de-tiny", "");
  const QString archivePath = dir() + "/cs-en.tar.gz";
  gm_test::writeTarGz(archivePath,
                      {{"cs-en-tiny/", "", gm_test::ArchiveEntry::Directory},
                       {"cs-en-tiny/model_info.json", R"({"shortName":"cs-en-tiny","src":"Czech","trg":"English"})"},
                       {"cs-en-tiny/config.intgemm8bitalpha.yml", "test-engine: upper\n"},
                       {"cs-en-tiny/weights.bin", std::string(200000, 'w')}});
  const QByteArray archive = gm_test::readFile(archivePath);
  const QByteArray junk("this is not a gzip archive");
  server_.serve("/cs-en.tar.gz", 200, archive.toStdString());
  // The same good archive under another name. Its entry in the list carries a checksum of 64 times
  // "a", which has the right length but the wrong value, so request 4 can fail on the hash alone.
  server_.serve("/pl-en.tar.gz", 200, archive.toStdString());
  // The checksum listed for this one is correct, so request 5 gets past the hash check and must
  // fail on the content, which is no archive.
  server_.serve("/junk.tar.gz", 200, junk.toStdString());
  const std::string list = R"({"models":[
      {"shortName":"cs-en-tiny","url":")" + server_.url("/cs-en.tar.gz") + R"(","checksum":")" + sha256Hex(archive) + R"("},
      {"shortName":"pl-en-tiny","url":")" + server_.url("/pl-en.tar.gz") + R"(","checksum":")" + std::string(64, 'a') + R"("},
      {"shortName":"xx-en-tiny","url":")" + server_.url("/junk.tar.gz") + R"(","checksum":")" + sha256Hex(junk) + R"("},
      {"shortName":"en-de-tiny","url":"http://127.0.0.1:1/en-de.tar.gz"}]})";
  server_.serve("/repo/models.json", 200, list);
  useRepository("/repo/models.json");
  const QString repoHash = QString::number(stableStringHash(QString::fromStdString(server_.url("/repo/models.json"))));

  gm_test::HostProcess host(dir());
  host.send(downloadModel(1, "cs-en-tiny" + repoHash));
  // This model is already installed under this id, so the answer is a short success whose data
  // holds just the modelID.
  host.send(downloadModel(2, "en-de-tiny0"));
  host.send(downloadModel(3, "nothing-here-tiny0"));
  host.send(downloadModel(4, "pl-en-tiny" + repoHash));
  host.send(downloadModel(5, "xx-en-tiny" + repoHash));
  host.closeInput();
  ASSERT_TRUE(host.waitForExit(30000));
  EXPECT_EQ(host.exitCode(), 0);

  const QJsonObject installed = host.finalReply(1);
  ASSERT_TRUE(installed.value("success").toBool()) << installed.value("error").toString().toStdString();
  EXPECT_TRUE(installed.value("data").toObject().value("local").toBool());
  EXPECT_EQ(installed.value("data").toObject().value("shortname").toString(), "cs-en-tiny");
  int updates = 0;
  qint64 lastRead = -1;
  for (const QJsonObject& reply : host.replies()) {
    // Progress messages share the stream with final replies, and requests 4 and 5 download too, so
    // only updates carrying id 1 are counted.
    if (!reply.value("update").toBool() || reply.value("id").toInt() != 1) continue;
    const QJsonObject data = reply.value("data").toObject();
    EXPECT_EQ(data.value("id").toString(), "cs-en-tiny" + repoHash);
    EXPECT_EQ(data.value("url").toString().toStdString(), server_.url("/cs-en.tar.gz"));
    lastRead = static_cast<qint64>(data.value("read").toDouble());
    const qint64 size = static_cast<qint64>(data.value("size").toDouble());
    // A negative size is let through without a check; any other value has to match the archive
    // exactly.
    if (size >= 0) {
      EXPECT_EQ(size, archive.size());
    }
    ++updates;
  }
  EXPECT_GT(updates, 0);
  // The last progress message must report the whole archive, so progress may not stop short of the
  // end.
  EXPECT_EQ(lastRead, archive.size());

  EXPECT_EQ(host.finalReply(2).value("data").toObject(), (QJsonObject{{"modelID", "en-de-tiny0"}}));
  EXPECT_EQ(host.finalReply(3).value("error").toString(), "Model not found");
  EXPECT_TRUE(host.finalReply(4).value("error").toString().startsWith("The cryptographic hash of"));
  EXPECT_FALSE(host.finalReply(5).value("success").toBool(true));
  EXPECT_FALSE(host.finalReply(5).value("error").toString().isEmpty());
  EXPECT_EQ(server_.requests("/en-de.tar.gz"), 0);
  EXPECT_EQ(server_.requests("/repo/models.json"), 1);  // one fetch released every waiting request

  QStringList folders = QDir(gm_test::modelsDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // The filter matches "cs-en" anywhere in a folder name, so a leftover working folder with that
  // text in its name would raise the count above one.
  EXPECT_EQ(folders.filter(QStringLiteral("cs-en")).size(), 1);
  // A download refused for its hash must leave no folder behind.
  EXPECT_TRUE(folders.filter(QStringLiteral("pl-en")).isEmpty());
}

TEST_F(HostCommandsTest, ApertiumModelAnswersInSpanish) {
  // This test needs the real Apertium language pair. Where its mode file is absent the test is
  // skipped, not failed.
  if (!QFileInfo::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode")))
    GTEST_SKIP() << "apertium-eng-spa is not installed";
  // Written directly instead of through install(), because the configuration has to name an
  // Apertium mode in place of the test engine.
  gm_test::writeModelFolder(gm_test::modelsDir() + "/en-es-apertium",
                            R"({"shortName":"en-es-apertium","src":"English","trg":"Spanish"})",
                            "apertium-mode: eng-spa\n");
  gm_test::HostProcess host(dir());
  host.send(translate(1, {{"src", "en"}, {"trg", "es"}, {"text", "Where is the blacksmith?"}}));
  host.closeInput();
  ASSERT_TRUE(host.waitForReplies(1, 60000));
  const QString spanish = targetText(host.finalReply(1));
  // The bytes are UTF-8 for "Dónde". Only the first word is compared, so the rest of the sentence
  // may change with the installed language data.
  EXPECT_TRUE(spanish.startsWith(QString::fromUtf8("D\xc3\xb3nde"))) << spanish.toStdString();
  ASSERT_TRUE(host.waitForExit());
  EXPECT_EQ(host.exitCode(), 0);
}

TEST_F(HostCommandsTest, BrowserLaunchFormsOfLinux) {
  // One allowed client for each launch form: an add-on id, and the 32-letter id that appears in an
  // extension origin.
  Settings().native_messaging_clients.setValue({"known@ext", "abcdefghijklmnopabcdefghijklmnop"});
  struct Case {
    QStringList args;
    int exitCode;
  };
  // The host tells the forms apart by their arguments: either a single extension origin, or a path
  // followed by the add-on id. Each form is tried with a listed client, which is served, and with
  // an unlisted one, which ends the host with 128.
  const Case cases[] = {
      {{"chrome-extension://abcdefghijklmnopabcdefghijklmnop/"}, 0},
      {{"chrome-extension://pppppppppppppppppppppppppppppppp/"}, 128},
      {{dir() + "/glossmill.json", "known@ext"}, 0},
      {{dir() + "/glossmill.json", "other@ext"}, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    gm_test::HostProcess host(dir(), c.args);
    // A refused host is sent no request, since it may end without reading its input.
    if (c.exitCode == 0) host.send(listModels(1, false));
    host.closeInput();
    ASSERT_TRUE(host.waitForExit());
    EXPECT_EQ(host.exitCode(), c.exitCode);
    // A refused launch must also leave standard output empty, with no error reply on it.
    EXPECT_EQ(host.rawReplies().size(), c.exitCode == 0 ? 1 : 0);
  }
}

}  // namespace
