// Installing a pair's model from a loopback model list of small gzip files:
// the entry chosen, the files fetched in order and checked, the folder the
// translator reads, and every failure's log line and chat line.
#include "client/translation/model_install.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/translation/model_choice.h"
#include "client/translation/model_files.h"
#include "client/translation/translator_runtime.h"
#include "common/crypto/sha256.h"
#include "tests/client/translation/translator_test_home.h"
#include "tests/support/gzip_writer.h"
#include "tests/support/http_file_server.h"

namespace {

namespace fs = std::filesystem;
using chat_translator::lang;
using nlohmann::json;
using qm::test::HttpFileServer;

// Copies the packed bytes into a std::string, the form in which the file server takes a body.
std::string gzip(const std::string& data) {
  const qm::test::GzipBytes member = qm::test::gzip_member(data);
  return std::string(member.begin(), member.end());
}

std::string fixture(const std::string& name) {
  return qm::test::TranslatorTestHome::read(fs::path(QM_SOURCE_DIR) / "tests/fixtures/translation" / name);
}

std::string sha256_hex(const std::string& data) { return qm::common::crypto::sha256_hex(data.data(), data.size()); }

// An entry with a path and no size or hash. Such a file is installed without being compared to
// anything, as the shortlist and vocabulary of es_en_files() are.
json file_entry(const std::string& path) { return json{{"path", path}}; }

// Ties the installer to scratch surroundings: APPDATA points into the test home, the list comes
// from a local server and pauses are counted instead of slept. Tests publish files and a list,
// call install_model() and then look at the requests, the folder, the log and the status lines.
class ModelInstallTest : public ::testing::Test {
 public:
  // The body runs after the members are built, so server_ already has its origin when list_url()
  // is called.
  ModelInstallTest() {
    chat_translator::set_model_list_url(list_url());
    // The hook holds this, so it must not be called once the fixture is gone. It returns at once,
    // which keeps the retry test from really waiting.
    chat_translator::set_install_sleep([this](std::chrono::milliseconds pause) {
      EXPECT_EQ(pause.count(), 200);
      ++sleeps_;
    });
  }

  std::string list_url() const { return server_.origin() + "/db/models.json"; }
  // The same place APPDATA leads to, so it is the folder the installer writes under.
  fs::path models() const { return home_.at("appdata") / "Glossmill"; }
  // The pair's two codes without the dash, then ".mozilla": es-en is installed as "esen.mozilla".
  fs::path final_folder(const char* name = "esen.mozilla") const { return models() / name; }

  // Publishes a file of the list under /models/<path> and gives its entry.
  json publish(const std::string& path, const std::string& content) {
    // The "/models/" part matches the "baseUrl" that publish_list() and the failure tests put in
    // the list. The entry itself holds only the path below it.
    server_.serve("/models/" + path, gzip(content));
    return file_entry(path);
  }
  // A one-vocabulary es-en entry with a checked model.
  json es_en_files() {
    json files;
    files["model"] = publish("es-en/model.esen.intgemm.alphas.bin.gz", model_bytes_);
    // Size and hash describe the unpacked bytes, not the gzip file that is served; here the size
    // is 44.
    files["model"]["uncompressedSize"] = model_bytes_.size();
    files["model"]["uncompressedHash"] = sha256_hex(model_bytes_);
    files["lexicalShortlist"] = publish("es-en/lex.50.50.esen.s2t.bin.gz", "shortlist");
    files["vocab"] = publish("es-en/vocab.esen.spm.gz", "vocabulary");
    return files;
  }
  json release(json files, const char* architecture = "base") {
    return json{{"releaseStatus", "Release"}, {"architecture", architecture}, {"files", std::move(files)}};
  }
  // Takes an object from pair name to an array of releases. The base address has to come from the
  // server at run time because it includes the server's origin.
  void publish_list(const json& pairs) {
    server_.serve("/db/models.json", json{{"baseUrl", server_.origin() + "/models"}, {"models", pairs}}.dump());
  }
  // The file paths requested after the list, in order.
  std::vector<std::string> file_requests() const {
    std::vector<std::string> paths;
    for (const HttpFileServer::Request& request : server_.requests()) {
      if (request.target != "/db/models.json") paths.push_back(request.target);
    }
    return paths;
  }
  // Names in the model folder that contain ".part", the mark of an unfinished install. With the
  // error code a missing folder, or a file in its place, gives an empty result instead of an
  // exception.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(models(), error)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".part") != std::string::npos) names.push_back(name);
    }
    return names;
  }

  qm::test::TranslatorTestHome home_;
  // Has to stay below home_: members are built in the order they are declared, and this one reads
  // home_.root().
  qm::test::ScopedEnv appdata_{"APPDATA", (home_.root() / "appdata").string()};
  HttpFileServer server_;
  std::string model_bytes_ = "model weights of the spanish to english pair";
  int sleeps_ = 0;
};

TEST_F(ModelInstallTest, OneVocabularyGivesThreeDownloadsAndTheTranslatorsFolder) {
  // The inner braces around release() make a JSON array with one release, and the pair name beside
  // it makes the outer braces an object: {"es-en": [release]}.
  publish_list({{"es-en", {release(es_en_files())}}});
  ASSERT_TRUE(chat_translator::install_model(lang::spanish, lang::english));
  EXPECT_EQ(file_requests(), (std::vector<std::string>{"/models/es-en/model.esen.intgemm.alphas.bin.gz",
                                                       "/models/es-en/lex.50.50.esen.s2t.bin.gz",
                                                       "/models/es-en/vocab.esen.spm.gz"}));
  const fs::path folder = final_folder();
  // The installed names are the last part of each list path without ".gz", and the content is the
  // unpacked one.
  EXPECT_EQ(home_.read(folder / "model.esen.intgemm.alphas.bin"), model_bytes_);
  EXPECT_EQ(home_.read(folder / "lex.50.50.esen.s2t.bin"), "shortlist");
  EXPECT_EQ(home_.read(folder / "vocab.esen.spm"), "vocabulary");
  // The config and the two JSON files are written by the installer, not downloaded. They are
  // compared byte for byte with fixtures, so a change in spacing or key order fails here too.
  EXPECT_EQ(home_.read(folder / "config.intgemm8bitalpha.yml"), fixture("esen_config.yml"));
  EXPECT_EQ(home_.read(folder / "modelMeta.json"), fixture("modelMeta.json"));
  EXPECT_EQ(home_.read(folder / "model_info.json"), fixture("esen_model_info.json"));
  EXPECT_TRUE(leftovers().empty());
  EXPECT_EQ(home_.status_lines(), (std::vector<std::string>{"Chat translation: downloading Espanol -> English (only once)..."}));
  EXPECT_NE(home_.log_text().find("[chat translate] instalado el modelo es-en"), std::string::npos);
}

TEST_F(ModelInstallTest, TwoVocabulariesAreFetchedInOrderUnlessTheyAreTheSameFile) {
  json files;
  files["model"] = publish("en-ko/model.enko.bin.gz", "model");
  files["lexicalShortlist"] = publish("en-ko/lex.enko.s2t.bin.gz", "lex");
  files["vocab"] = file_entry("");  // an empty "vocab" path falls back to the pair
  files["srcVocab"] = publish("en-ko/srcvocab.enko.spm.gz", "source words");
  files["trgVocab"] = publish("en-ko/trgvocab.enko.spm.gz", "target words");
  // A copy of the Korean entry, so its model and shortlist paths still point to the en-ko files.
  // Only the vocabularies are changed, which is enough to count downloads.
  json same = files;
  same["srcVocab"] = publish("en-pl/vocab.enpl.spm.gz", "shared words");
  // Source and target name the same path, which must lead to one download, not two.
  same["trgVocab"] = same["srcVocab"];
  publish_list({{"en-ko", {release(files)}}, {"en-pl", {release(same)}}});

  ASSERT_TRUE(chat_translator::install_model(lang::english, lang::korean));
  EXPECT_EQ(file_requests(),
            (std::vector<std::string>{"/models/en-ko/model.enko.bin.gz", "/models/en-ko/lex.enko.s2t.bin.gz",
                                      "/models/en-ko/srcvocab.enko.spm.gz", "/models/en-ko/trgvocab.enko.spm.gz"}));
  EXPECT_EQ(home_.read(final_folder("enko.mozilla") / "config.intgemm8bitalpha.yml"), fixture("enko_config.yml"));
  EXPECT_EQ(home_.read(final_folder("enko.mozilla") / "model_info.json"), fixture("enko_model_info.json"));

  ASSERT_TRUE(chat_translator::install_model(lang::english, lang::polish));
  // Four files for Korean, then model, shortlist and the shared vocabulary for Polish. The two
  // repeated en-ko paths are fetched again, since each install fills its own folder.
  EXPECT_EQ(file_requests().size(), 4u + 3u);
  EXPECT_EQ(file_requests().back(), "/models/en-pl/vocab.enpl.spm.gz");
}

TEST_F(ModelInstallTest, PresentModelInfoMeansInstalledWithoutDownloads) {
  publish_list({{"es-en", {release(es_en_files())}}});
  // The content does not matter, only that the file exists: "{}" already makes the pair count as
  // installed. A failed install must therefore never leave this file behind.
  qm::test::TranslatorTestHome::write(final_folder() / "model_info.json", "{}");
  EXPECT_TRUE(chat_translator::install_model(lang::spanish, lang::english));
  EXPECT_TRUE(file_requests().empty());
  EXPECT_EQ(server_.requests().size(), 1u) << "the list is still read first";
  EXPECT_TRUE(home_.status_lines().empty());
}

TEST_F(ModelInstallTest, ListIsDownloadedOncePerRun) {
  publish_list({{"es-en", {release(es_en_files())}}});
  ASSERT_TRUE(chat_translator::install_model(lang::spanish, lang::english));
  // The list has no es-ko entry, so this call fails, but it must decide that from the list the
  // first call downloaded.
  EXPECT_FALSE(chat_translator::install_model(lang::spanish, lang::korean));
  std::size_t list_requests = 0;
  // The comparison gives true or false, which adds 1 or 0 to the count.
  for (const HttpFileServer::Request& request : server_.requests()) list_requests += request.target == "/db/models.json";
  EXPECT_EQ(list_requests, 1u);
}

TEST_F(ModelInstallTest, WithoutAListLocationNothingIsAskedOrSaid) {
  chat_translator::set_model_list_url("");
  // The list is served all the same, so an empty request record means that the installer did not
  // ask, not that there was nothing to find.
  publish_list({{"es-en", {release(es_en_files())}}});
  EXPECT_FALSE(chat_translator::install_model(lang::spanish, lang::english));
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(home_.status_lines().empty());
  EXPECT_EQ(home_.log_text().find("no se pudo instalar"), std::string::npos);
}

TEST_F(ModelInstallTest, UpperCaseDigestAndWholeNumberSizeInAnyFormAreAccepted) {
  json files = es_en_files();
  std::string hash = files["model"]["uncompressedHash"];
  // std::toupper needs a value in the unsigned char range; a plain char can be negative, which
  // would be undefined behaviour.
  for (char& c : hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  files["model"]["uncompressedHash"] = hash;
  // Written to the list as 44.0. A number with a fraction part of zero still counts as a whole
  // size, while the 1.5 in the failure table is refused.
  files["model"]["uncompressedSize"] = static_cast<double>(model_bytes_.size());
  publish_list({{"es-en", {release(files)}}});
  EXPECT_TRUE(chat_translator::install_model(lang::spanish, lang::english));
}

TEST_F(ModelInstallTest, AnotherClientsFinishedFolderIsKept) {
  publish_list({{"es-en", {release(es_en_files())}}});
  // Plays another client that finishes the same folder just before the rename: the target gets its
  // model_info.json and the rename reports a folder that is not empty. The install then counts as
  // done, keeps the other client's files and removes its own temporary folder.
  chat_translator::set_folder_rename([this](const fs::path&, const fs::path& to, std::error_code& error) {
    qm::test::TranslatorTestHome::write(to / "model_info.json", "theirs");
    error = std::make_error_code(std::errc::directory_not_empty);
  });
  EXPECT_TRUE(chat_translator::install_model(lang::spanish, lang::english));
  EXPECT_EQ(home_.read(final_folder() / "model_info.json"), "theirs");
  EXPECT_TRUE(leftovers().empty());
}

std::string list_script(const json& models) {
  return json::array({{{"read", true}},
                      {{"send", {{"id", "$id"}, {"success", true}, {"data", models}}}},
                      {{"repeat", true}}})
      .dump();
}

// A local Spanish to English entry as the translator lists it; the id tells a system model from
// the installed one.
json listed(const char* id, const char* short_name) {
  return {{"local", true}, {"id", id}, {"trgTag", "en"}, {"srcTags", {{"es", "Spanish"}}}, {"shortName", short_name}};
}

// The model choice with the real installer: the pair's system model does not
// stop the one-time download, and the restarted translator lists the result.
TEST_F(ModelInstallTest, TheModelChoiceInstallsThroughTheListAndUsesTheNewModel) {
  home_.script(list_script(json::array({listed("system-esen", "es-en")})));
  json files = es_en_files();
  HttpFileServer::Reply vocab = HttpFileServer::answer(200, gzip("vocabulary"));
  vocab.on_request = [this] {
    home_.script(list_script(json::array({listed("system-esen", "es-en"), listed("esen.mozilla", "es-en-mozilla")})));
  };
  // Takes the place of the plain reply that es_en_files() published for this path, so it has to
  // come after that call.
  server_.serve("/models/es-en/vocab.esen.spm.gz", vocab);
  publish_list({{"es-en", {release(files)}}});

  json selection;
  ASSERT_TRUE(chat_translator::ensure_model(lang::spanish, lang::english, selection));
  // Both models are listed by now, and the downloaded one is chosen over the system one.
  EXPECT_EQ(selection, (json{{"model", "esen.mozilla"}}));
  EXPECT_TRUE(fs::exists(final_folder() / "model_info.json"));
  EXPECT_EQ(home_.status_lines(), (std::vector<std::string>{"Chat translation: downloading Espanol -> English (only once)...",
                                                            "Chat translation: Espanol -> English is ready."}));
}

TEST_F(ModelInstallTest, WithoutAListTheModelChoiceKeepsTheSystemModelQuietly) {
  chat_translator::set_model_list_url("");
  home_.script(list_script(json::array({listed("system-esen", "es-en")})));
  json selection;
  // The install cannot happen, yet the call succeeds, because a model the translator already lists
  // is good enough to fall back on.
  ASSERT_TRUE(chat_translator::ensure_model(lang::spanish, lang::english, selection));
  EXPECT_EQ(selection, (json{{"model", "system-esen"}}));
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(home_.status_lines().empty());
}

// Each way an install fails: its log reason, whether the player hears of a
// download or an install, and nothing left in the model folder.
struct FailureCase {
  // The exact text after the log line's prefix. Several cases may share one.
  const char* reason;
  // True when the player is told to check the internet, false when the message only says that the
  // model could not be installed. A file that arrives but cannot be unpacked belongs to the second
  // kind.
  bool download_line;
  // Changes the list or the files before they are published, or sets up the disk, the server or a
  // hook. A "models" object left empty is filled by run() with the changed files.
  std::function<void(ModelInstallTest&, json& list, json& files)> arrange;
};

class ModelInstallFailureTest : public ModelInstallTest {
 public:
  // Runs one case on the shared home and server. The order matters: the log is counted first, then
  // arrange makes its changes, and only then is the list built and served, so that changes to
  // files end up in it.
  void run(const FailureCase& c) {
    json files = es_en_files();
    json list = {{"baseUrl", server_.origin() + "/models"}, {"models", json::object()}};
    const std::string log_line_before = std::string("[chat translate] no se pudo instalar es-en: ") + c.reason;
    // The log is kept across cases, so only the increase can be checked. For example, four cases
    // log an incomplete entry, and the last of them finds three such lines before its own.
    const std::size_t logged_before = count(home_.log_text(), log_line_before);
    c.arrange(*this, list, files);
    if (list["models"].empty()) list["models"]["es-en"] = json::array({release(files)});
    // A case that served its own raw list must not have it replaced by the regular one.
    if (!server_has_list_) server_.serve("/db/models.json", list.dump());
    EXPECT_FALSE(chat_translator::install_model(lang::spanish, lang::english)) << c.reason;
    const std::string log_line = std::string("[chat translate] no se pudo instalar es-en: ") + c.reason;
    EXPECT_EQ(count(home_.log_text(), log_line), logged_before + 1) << home_.log_text();
    std::vector<std::string> lines = home_.status_lines();
    const std::string player = c.download_line
                                   ? "Chat translation: could not download Espanol -> English. Check your internet."
                                   : "Chat translation: Espanol -> English could not be installed.";
    ASSERT_FALSE(lines.empty()) << c.reason;
    // Only the last line is compared, because a download that got as far as starting has already
    // announced itself.
    EXPECT_EQ(lines.back(), player) << c.reason;
    EXPECT_TRUE(leftovers().empty()) << c.reason;
    // A file left here would make the next attempt take the broken model for an installed one.
    EXPECT_FALSE(fs::exists(final_folder() / "model_info.json")) << c.reason;
  }
  void serve_raw_list(const std::string& body) {
    server_.serve("/db/models.json", body);
    server_has_list_ = true;
  }
  static std::size_t count(const std::string& text, const std::string& line) {
    std::size_t n = 0;
    // Starts each search one character after the last hit; starting at the hit itself would find
    // it again without end.
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
  }
  // Serves the bytes as they are, without packing them, for content that is not valid gzip.
  void publish_raw(const std::string& path, const std::string& bytes) { server_.serve("/models/" + path, bytes); }
  // Puts a folder where the install will want to write the file `name`, at
  // the moment the member's file is asked for.
  void block_with_folder(json& files, const char* member, const std::string& name) {
    const std::string path = files[member]["path"];
    HttpFileServer::Reply reply = HttpFileServer::answer(200, gzip("vocabulary"));
    // The extra "inside" level makes the blocked name a folder with something in it, which a file
    // can neither be opened over nor renamed onto.
    const fs::path blocked = temporary() / name / "inside";
    // Captures the path by value, because the reply runs during the install, long after this
    // function has returned.
    reply.on_request = [blocked] { fs::create_directories(blocked); };
    server_.serve("/models/" + path, reply);
  }
  // Asks the installer's own naming function, so the test can know the folder before the install
  // creates it.
  fs::path temporary() const { return models() / chat_translator::temporary_folder_name(lang::spanish, lang::english); }
  bool server_has_list_ = false;
};

TEST_F(ModelInstallFailureTest, EveryFailureIsLoggedToldAndCleanedUp) {
  // Roughly in the order an install goes: list, entry, folder, download, unpacking, check, saving,
  // config and the final move. The size of 3 contradicts the real 44, and the 1.5 sits on the
  // vocabulary, which shows that a size is checked there as well, not only on the model.
  const FailureCase cases[] = {
      {"no se pudo bajar la lista de modelos", true,
       [](ModelInstallTest& t, json&, json&) { chat_translator::set_model_list_url(t.list_url() + ".missing"); }},
      {"la lista de modelos no se pudo leer", false,
       [](ModelInstallTest& t, json&, json&) { static_cast<ModelInstallFailureTest&>(t).serve_raw_list("[1, 2]"); }},
      {"la entrada de la lista esta incompleta", false, [](ModelInstallTest&, json&, json& files) { files.erase("model"); }},
      {"la entrada de la lista esta incompleta", false,
       [](ModelInstallTest&, json&, json& files) { files["vocab"]["path"] = "es-en/vocab\n  - injected.spm.gz"; }},
      {"la entrada de la lista esta incompleta", false,
       [](ModelInstallTest&, json& list, json&) { list["baseUrl"] = "http://models.invalid/models"; }},
      {"la entrada de la lista esta incompleta", false,
       [](ModelInstallTest&, json&, json& files) { files["lexicalShortlist"]["path"] = "es-en/.."; }},
      {"no hay carpeta %APPDATA%", false,
       [](ModelInstallTest&, json&, json&) { ::setenv("APPDATA", std::string(260, 'a').c_str(), 1); }},
      {"no se pudo crear la carpeta", false,
       [](ModelInstallTest& t, json&, json&) { qm::test::TranslatorTestHome::write(t.models(), "a file, not a folder"); }},
      {"se corto la descarga", true,
       [](ModelInstallTest&, json&, json& files) { files["vocab"]["path"] = "es-en/missing.spm.gz"; }},
      {"la descarga vino danada", false,
       [](ModelInstallTest& t, json&, json&) {
         // The cast is valid because run() passes *this, which is a ModelInstallFailureTest;
         // arrange only names the base class.
         static_cast<ModelInstallFailureTest&>(t).publish_raw("es-en/lex.50.50.esen.s2t.bin.gz", "not gzip at all");
       }},
      {"el modelo no coincide con su hash", false,
       [](ModelInstallTest&, json&, json& files) { files["model"]["uncompressedHash"] = std::string(64, '0'); }},
      {"el modelo no coincide con su hash", false,
       [](ModelInstallTest&, json&, json& files) { files["model"]["uncompressedSize"] = 3; }},
      {"el modelo no coincide con su hash", false,
       [](ModelInstallTest&, json&, json& files) { files["vocab"]["uncompressedSize"] = 1.5; }},
      {"no se pudo guardar el modelo", false,
       [](ModelInstallTest& t, json&, json& files) {
         // Blocks the unpacked vocabulary itself, so the save fails after the download went well.
         static_cast<ModelInstallFailureTest&>(t).block_with_folder(files, "vocab", "vocab.esen.spm");
       }},
      {"no se pudo guardar la config del modelo", false,
       [](ModelInstallTest& t, json&, json& files) {
         // The vocabulary's request is only the moment for the blocking. The blocked file is one
         // the installer writes itself, which turns the failure into a config error.
         static_cast<ModelInstallFailureTest&>(t).block_with_folder(files, "vocab", "model_info.json");
       }},
      {"no se pudo mover el modelo a su lugar", false,
       [](ModelInstallTest&, json&, json&) {
         // Fails every attempt as busy and creates no target, so the retries run out, unlike the
         // case where another client's finished folder is found.
         chat_translator::set_folder_rename([](const fs::path&, const fs::path&, std::error_code& error) {
           error = std::make_error_code(std::errc::device_or_resource_busy);
         });
       }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.reason);
    // Set anew for each case, since one of them overwrites APPDATA with a name of 260 characters
    // and the next must not start with it.
    qm::test::ScopedEnv appdata("APPDATA", (home_.root() / "appdata").string());
    std::error_code error;
    // Removes a folder with its content as well as the plain file that one case puts in its place.
    // The error code keeps a missing path from throwing.
    fs::remove_all(models(), error);
    // The list is kept for the whole run; without this, later cases would be judged by a list
    // loaded for an earlier one and their changes would never be read.
    chat_translator::forget_model_list();
    chat_translator::set_model_list_url(list_url());
    // Drops a rename hook left by an earlier case, so the order of the table does not matter.
    chat_translator::set_folder_rename({});
    server_has_list_ = false;
    sleeps_ = 0;
    // The result is dropped on purpose: run() should see the lines of its own case.
    home_.status_lines();
    run(c);
    if (std::string(c.reason) == "no se pudo mover el modelo a su lugar") {
      // Nine and not ten, because no pause follows the last attempt. Without the counting hook
      // this would take 9 * 200 = 1800 milliseconds.
      EXPECT_EQ(sleeps_, 9) << "ten attempts, a pause between each";
    }
  }
}

}  // namespace
