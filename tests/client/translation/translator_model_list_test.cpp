// The model list as the installer takes it: its own size cap and deadline
// against a loopback server (the worker carrying on after a refused list),
// and the reader that keeps only the part an install can use.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/translation/chat_translator.h"
#include "client/translation/model_choice.h"
#include "client/translation/model_files.h"
#include "client/translation/model_install.h"
#include "client/translation/translation_worker.h"
#include "client/translation/translator_client.h"
#include "platform/executable_path.h"
#include "tests/client/translation/translator_test_home.h"
#include "tests/support/gzip_writer.h"
#include "tests/support/http_file_server.h"

namespace {

namespace fs = std::filesystem;
using chat_translator::lang;
using nlohmann::json;
using qm::test::HttpFileServer;

// 64 shifted left by 20 bits is 67,108,864 bytes. The shift starts from a size_t, so the constant
// compares directly with the server's byte counts.
constexpr std::size_t k64MiB = std::size_t{64} << 20;
// Both log lines name es-en, so a test that counts them must ask for Spanish to English; another
// pair would log a different line.
constexpr char kTooLargeLine[] = "[chat translate] no se pudo instalar es-en: la lista de modelos es demasiado grande";
constexpr char kTooSlowLine[] =
    "[chat translate] no se pudo instalar es-en: la lista de modelos tardo demasiado en llegar";
constexpr char kSpanishDownloadStatus[] =
    "Chat translation: could not download Espanol -> English. Check your internet.";

// Walking this array twice gives 64 ordered pairs, among them the eight in which source and target
// are the same language.
constexpr lang kAllLanguages[] = {lang::english, lang::spanish, lang::korean,     lang::polish,
                                  lang::chinese, lang::malay,   lang::portuguese, lang::japanese};

// Matches a substring anywhere in the text, not a whole line. The search resumes one character
// after each hit, so overlapping matches would count separately.
std::size_t count(const std::string& text, const std::string& line) {
  std::size_t n = 0;
  for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

std::string gzip(const std::string& data) {
  const qm::test::GzipBytes member = qm::test::gzip_member(data);
  return std::string(member.begin(), member.end());
}

// Builds one entry of a pair's list. The status is fixed to "Release", the value that makes an
// entry a candidate for installing; the architecture matters when several releases compete, as
// base-memory is preferred to base.
json release(json files, const char* architecture = "base") {
  return json{{"releaseStatus", "Release"}, {"architecture", architecture}, {"files", std::move(files)}};
}

// Holds a server thread until the test is done with the client; never for
// ever, so a client that failed to give up cannot wedge the server.
class Gate {
 public:
  // The predicate covers both a gate opened before the wait began and a spurious wakeup. The
  // result of wait_for is dropped on purpose: after ten seconds the server thread goes on exactly
  // as if the gate had been opened.
  void wait() {
    std::unique_lock lock(mutex_);
    opened_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
  }
  // The flag changes under the mutex, so a waiter cannot check it, find it false and then miss the
  // notification. Nothing closes a gate again, so each stalled case needs a new one.
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

// Points the installer at a loopback server and a temporary home. Members are built in order and
// destroyed in reverse: appdata_ needs home_ for its path, and home_ outlives the server. The
// constructor body runs after the members exist, so list_url() already has an origin to use.
class ModelListDownloadTest : public ::testing::Test {
 public:
  ModelListDownloadTest() { chat_translator::set_model_list_url(list_url()); }
  ~ModelListDownloadTest() override {
    // The worker stops first, while the server and the home it may be using still exist. The gates
    // open next, so a server thread held in wait() is released before server_ is destroyed. Both
    // steps must stay in the destructor body, which runs before any member goes.
    chat_translator::stop_worker();
    for (const std::shared_ptr<Gate>& gate : gates_) gate->open();
  }

  std::string list_url() const { return server_.origin() + "/db/models.json"; }
  // The same folder that appdata_ exports through APPDATA, so the tests look where the installer
  // writes.
  fs::path models() const { return home_.at("appdata") / "Glossmill"; }

  // A small model of the pair published under /models/, and its list entry.
  json publish_pair(const std::string& codes) {
    // Starts as a JSON null and becomes an object with the first files[member] assignment.
    json files;
    for (const char* member : {"model", "lexicalShortlist", "vocab"}) {
      // For es-en the first path is "es-en/model.es-en.bin.gz". It is served under /models/, which
      // is the list's baseUrl joined with the path. The codes are part of the name, so pairs
      // published in one test do not overwrite each other.
      const std::string path = codes + "/" + member + "." + codes + ".bin.gz";
      server_.serve("/models/" + path, gzip(std::string(member) + " of " + codes));
      files[member] = {{"path", path}};
    }
    return release(files);
  }
  // Has a side effect besides building text: the pair's three files are put on the server, so the
  // returned list can really be installed from. In the nested braces, {codes, {entry}} becomes a
  // key with a one-element array, the shape of a pair with its entries.
  std::string good_list(const std::string& codes) {
    return json{{"baseUrl", server_.origin() + "/models"}, {"models", {{codes, {publish_pair(codes)}}}}}.dump();
  }
  // The fixture keeps a share of each gate, so its destructor can open the gate even when a failed
  // assertion ends the test early. The copy returned here goes into the server's callback.
  std::shared_ptr<Gate> new_gate() { return gates_.emplace_back(std::make_shared<Gate>()); }

  qm::test::TranslatorTestHome home_;
  qm::test::ScopedEnv appdata_{"APPDATA", (home_.root() / "appdata").string()};
  HttpFileServer server_;
  std::vector<std::shared_ptr<Gate>> gates_;
};

// An announced size of 0 stands for a reply without a Content-Length. With 64 KiB chunks a 64 MiB
// body takes 1024 steps, so a client that hangs up early leaves the server's streamed count well
// short of the total.
HttpFileServer::Reply streamed(std::size_t bytes, std::size_t announced) {
  HttpFileServer::Reply reply;
  reply.streamed = bytes;
  reply.announced = announced;
  reply.chunk = 64 * 1024;
  return reply;
}

TEST_F(ModelListDownloadTest, AListPastItsCapIsRefusedAsTooLargeWithoutReadingItAll) {
  struct Case {
    const char* name;
    // A function rather than a ready reply, because building a good list also publishes files on
    // the fixture's server, and that should happen when the case runs.
    std::function<HttpFileServer::Reply(ModelListDownloadTest&)> reply;
    bool installs;
  };
  // Spaces after the closing brace are insignificant in JSON, so padding changes the size of the
  // list but not its meaning. The list must be shorter than the requested size, since resize would
  // otherwise cut it.
  const auto padded = [](std::string list, std::size_t size) {
    list.resize(size, ' ');
    return HttpFileServer::answer(200, std::move(list));
  };
  // The first two cases pin the cap as inclusive: exactly kMaxModelListBytes installs and one more
  // byte is refused. The last two reach the cap along different routes, once with the size known
  // from the header and once with only the arriving bytes to count.
  const Case cases[] = {
      {"a list of exactly the cap",
       [&](ModelListDownloadTest& t) { return padded(t.good_list("es-en"), chat_translator::kMaxModelListBytes); },
       true},
      {"a list one byte past the cap",
       [&](ModelListDownloadTest& t) { return padded(t.good_list("es-en"), chat_translator::kMaxModelListBytes + 1); },
       false},
      {"64 MiB announced by Content-Length", [](ModelListDownloadTest&) { return streamed(k64MiB, k64MiB); }, false},
      {"64 MiB without a length", [](ModelListDownloadTest&) { return streamed(k64MiB, 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code error;
    // Takes away what an earlier case installed, so that the file check below speaks for this case
    // alone. The error code keeps a folder that does not exist yet from throwing.
    fs::remove_all(models(), error);
    // Without this the installer could answer from a list it already holds and never request the
    // reply under test.
    chat_translator::forget_model_list();
    // Reading the status lines also uses them up. The result is dropped here so that the exact
    // comparison below does not see lines from an earlier case.
    home_.status_lines();
    server_.serve("/db/models.json", c.reply(*this));
    // The log grows over the whole test, so each case compares against the count taken before it
    // ran rather than against a fixed number.
    const std::size_t logged = count(home_.log_text(), kTooLargeLine);
    const std::size_t streamed_before = server_.streamed_bytes();

    EXPECT_EQ(chat_translator::install_model(lang::spanish, lang::english), c.installs);
    EXPECT_LT(server_.streamed_bytes() - streamed_before, k64MiB) << "the cap ends the transfer early";
    if (c.installs) {
      EXPECT_TRUE(fs::exists(models() / "esen.mozilla" / "model_info.json"));
      EXPECT_EQ(count(home_.log_text(), kTooLargeLine), logged);
    } else {
      EXPECT_EQ(count(home_.log_text(), kTooLargeLine), logged + 1) << home_.log_text();
      EXPECT_EQ(home_.status_lines(), std::vector<std::string>{kSpanishDownloadStatus});
      // Nothing of the refused list is kept: a good one is fetched next time.
      server_.serve("/db/models.json", good_list("es-en"));
      // There is no forget_model_list() between the refusal and this install, so success here
      // shows that the refused list did not stay in the cache.
      EXPECT_TRUE(chat_translator::install_model(lang::spanish, lang::english));
    }
  }
}

TEST_F(ModelListDownloadTest, AStalledListEndsAtItsDeadlineAsTooSlow) {
  // 200 ms is far below the ten seconds a Gate can hold, so the client reaches its deadline while
  // the server is still stuck. That is what makes the result a timeout rather than a late answer.
  chat_translator::set_list_deadline_for_tests(std::chrono::milliseconds(200));
  struct Case {
    const char* name;
    std::function<HttpFileServer::Reply(const std::shared_ptr<Gate>&)> reply;
  };
  // The two cases stall at different points, before any part of the answer and in the middle of
  // the body. Both must end with the same log line and the same status.
  const Case cases[] = {
      {"no answer after the request",
       [](const std::shared_ptr<Gate>& gate) {
         HttpFileServer::Reply reply = HttpFileServer::answer(200, "{}");
         reply.on_request = [gate] { gate->wait(); };
         return reply;
       }},
      {"the first bytes, then nothing",
       [](const std::shared_ptr<Gate>& gate) {
         // One MiB is announced but sent in chunks of 1000 bytes, and the gate holds the server
         // after the first chunk. The client therefore has data in hand and still waits for more
         // than a million bytes.
         HttpFileServer::Reply reply = streamed(1 << 20, 1 << 20);
         reply.chunk = 1000;
         reply.after_chunk = [gate](std::size_t) { gate->wait(); };
         return reply;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chat_translator::forget_model_list();
    home_.status_lines();
    // A new gate for each case, because the previous one has been opened and would no longer hold
    // the server.
    const std::shared_ptr<Gate> gate = new_gate();
    server_.serve("/db/models.json", c.reply(gate));
    const std::size_t logged = count(home_.log_text(), kTooSlowLine);

    EXPECT_FALSE(chat_translator::install_model(lang::spanish, lang::english));
    // Opened only after the install has given up; any earlier and the reply would continue.
    // Opening it now, and not just in the destructor, frees the server thread before the next
    // case.
    gate->open();
    EXPECT_EQ(count(home_.log_text(), kTooSlowLine), logged + 1) << home_.log_text();
    EXPECT_EQ(home_.status_lines(), std::vector<std::string>{kSpanishDownloadStatus});
  }
}

// The worker as the program runs it, with the real model choice and
// installer; only the translator's Translate and its list of installed
// models are stood in for, the latter read from the model folder.
class ModelListWorkerTest : public ModelListDownloadTest {
 public:
  ModelListWorkerTest() {
    chat_translator::set_translator_exe(platform::executable_path());
    chat_translator::set_worker_seams(
        {[](const json&, const std::string& text, std::string& translation, json&) {
           translation = text + " (translated)";
           return chat_translator::kRequestAnswered;
         },
         {}});
    // The answer is written into the caller's own json and its address returned, so the pointer
    // lives as long as that object. The folder is scanned on each call, which is how a model
    // installed in the middle of a test shows up on the next query.
    chat_translator::set_model_list_source([this](json& reply) -> const json* {
      reply = installed_models();
      return &reply;
    });
  }

  json installed_models() const {
    json data = json::array();
    std::error_code error;
    // With the error code a missing models folder gives an empty range instead of an exception, so
    // before the first install the answer is an empty array.
    for (const auto& folder : fs::directory_iterator(models(), error)) {
      const fs::path info_file = folder.path() / "model_info.json";
      // A folder counts as an installed model once its model_info.json exists; other folders are
      // passed over.
      if (!fs::exists(info_file)) continue;
      const json info = json::parse(qm::test::TranslatorTestHome::read(info_file));
      data.push_back({{"local", true},
                      {"id", folder.path().filename().string()},
                      {"srcTags", info["srcTags"]},
                      {"trgTag", info["trgTag"]},
                      {"shortName", info["shortName"]}});
    }
    return data;
  }

  // Sends one line towards English and pumps on the test's thread until the callback has delivered
  // or ten seconds have passed. A timeout returns "<no result>", which keeps it distinct from the
  // empty string that a line gets when its model could not be installed.
  std::string translate(const std::string& line) {
    std::vector<std::string> results;
    chat_translator::enqueue(line, static_cast<unsigned>(lang::english),
                             [&results](std::string text, lang) { results.push_back(std::move(text)); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (results.empty() && std::chrono::steady_clock::now() < until) {
      chat_translator::pump_results([this](const std::string& status) { statuses_.push_back(status); });
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return results.empty() ? "<no result>" : results[0];
  }

  // Collects over all translate() calls of one test, so after a second call the newest status is
  // at the back.
  std::vector<std::string> statuses_;
};

TEST_F(ModelListWorkerTest, AfterA64MiBListIsRefusedTheWorkerInstallsTheNextPairFromAGoodList) {
  server_.serve("/db/models.json", streamed(k64MiB, 0));
  // The empty result means the worker answered the line although no model could be had; a worker
  // stuck on the transfer would give "<no result>".
  EXPECT_EQ(translate("hola amigo"), "");
  EXPECT_EQ(count(home_.log_text(), kTooLargeLine), 1u) << home_.log_text();
  EXPECT_EQ(statuses_, std::vector<std::string>{kSpanishDownloadStatus});

  // The same URL now serves another list. The worker is not restarted and the cache is not
  // cleared, so the Polish line succeeds only if the worker survived the refusal and fetches
  // again.
  server_.serve("/db/models.json", good_list("pl-en"));
  EXPECT_EQ(translate("dzien dobry jak sie masz"), "dzien dobry jak sie masz (translated)");
  EXPECT_NE(home_.log_text().find("[chat translate] instalado el modelo pl-en"), std::string::npos);
  EXPECT_TRUE(fs::exists(models() / "plen.mozilla" / "model_info.json"));
  EXPECT_EQ(statuses_.back(), "Chat translation: Polski -> English is ready.");
}

// --- The reader --------------------------------------------------------

json read(const std::string& text) {
  return chat_translator::read_model_list(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Counts the value itself plus everything below it; object keys are not counted. {"baseUrl": "u"}
// gives 2, one for the object and one for the string. It recurses, so it is used on kept trees,
// which are expected to be shallow, and not on the raw input.
std::size_t value_count(const json& value) {
  std::size_t n = 1;
  if (value.is_structured()) {
    for (const json& child : value) n += value_count(child);
  }
  return n;
}

// Every pair gets from the kept list what it gets from the whole one: no
// entry, or one naming the same files with the same checks.
void expect_same_choices(const json& whole, const json& kept, const std::string& name) {
  // Compared through string_member rather than as raw members, so a baseUrl of the wrong type
  // needs no exact copy in the kept list, just the same answer.
  EXPECT_EQ(chat_translator::string_member(kept, "baseUrl"), chat_translator::string_member(whole, "baseUrl"))
      << name;
  // Five bytes long, matching the uncompressedSize of 5 in the test lists. With the right size, a
  // check lost by the reader can show up as a different answer from file_matches_entry.
  const std::string bytes = "model";
  for (lang source : kAllLanguages) {
    for (lang target : kAllLanguages) {
      const json* a = chat_translator::choose_model_entry(whole, source, target);
      const json* b = chat_translator::choose_model_entry(kept, source, target);
      // A failed ASSERT leaves this function but not the calling test. It also guards the code
      // below: past this point a and b are either both null or both usable.
      ASSERT_EQ(a == nullptr, b == nullptr) << name;
      if (a == nullptr) continue;
      const chat_translator::ModelFilePaths pa = chat_translator::model_file_paths(*a);
      const chat_translator::ModelFilePaths pb = chat_translator::model_file_paths(*b);
      EXPECT_EQ(chat_translator::download_order(pa), chat_translator::download_order(pb)) << name;
      for (const char* member : {"model", "lexicalShortlist", "vocab", "srcVocab", "trgVocab"}) {
        // find on a JSON value that is not an object returns end(), so a malformed "files" simply
        // looks as if it had no such member.
        const auto fa = a->find(member);
        const auto fb = b->find(member);
        ASSERT_EQ(fa == a->end(), fb == b->end()) << name << " " << member;
        if (fa == a->end()) continue;
        EXPECT_EQ(chat_translator::file_matches_entry(*fa, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                      bytes.size()),
                  chat_translator::file_matches_entry(*fb, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                      bytes.size()))
            << name << " " << member;
      }
    }
  }
}

TEST(ModelListReader, KeepsTheUsablePairsAndOnlyTheMembersAnInstallReads) {
  json model = {{"path", "es-en/model.esen.bin.gz"}, {"uncompressedSize", 5}, {"uncompressedHash", "ab"}};
  json files = {{"model", model},
                {"lexicalShortlist", {{"path", "es-en/lex.esen.bin.gz"}}},
                {"vocab", {{"path", "es-en/vocab.esen.spm.gz"}}}};
  // The noise sits at three depths: an extra member inside a file, an extra file, and extra
  // members on the entry, one plain and one nested. Without it the entry equals release(files),
  // which is what the expected value below uses.
  json noisy_files = files;
  noisy_files["model"]["mirror"] = "https://elsewhere.example.org/model.bin.gz";
  noisy_files["readme"] = {{"path", "README.md"}};
  json noisy_entry = release(noisy_files);
  noisy_entry["notes"] = json::array({"first", {{"deep", {1, 2, 3}}}});
  noisy_entry["size"] = 12345;

  // Of the five es-en elements just the noisy release may survive. The Beta entry goes because of
  // its status, and the number, the string and the empty array because they are not entries at
  // all.
  json pairs = {{"es-en", json::array({json{{"releaseStatus", "Beta"}, {"files", files}}, noisy_entry, 7, "text",
                                       json::array()})},
                {"en-ko", json::array({release(files, "base-memory")})}};
  // Codes outside the chat languages, and keys that only look like pairs.
  for (const char* key : {"es-fr", "de-en", "en-de", "ES-EN", "es_en", "esen", "es-en-x", " es-en", "", "e-sen"}) {
    // These keys carry a perfectly usable entry, so the key alone must rule them out. "ES-EN"
    // fails on case, "es_en" on the separator, and "e-sen" has the right length but its hyphen in
    // the wrong place.
    pairs[key] = json::array({release(files)});
  }
  for (char a = 'a'; a <= 'z'; ++a) {
    // Adds 676 keys from aa-xx to zz-xx. Some, such as es-xx, have a known source language, so
    // recognising the first half must not be enough.
    for (char b = 'a'; b <= 'z'; ++b) pairs[std::string{a, b} + "-xx"] = json::array({release(files)});
  }
  const json whole = {{"baseUrl", "https://models.example.org/models"},
                      {"generated", "2024-01-01"},
                      {"mirrors", {{{"url", "https://a.example.org"}, {"weight", {1, {2, {3}}}}}}},
                      {"models", pairs},
                      {"signature", std::string(1000, 's')}};

  // dump() writes object keys in sorted order, so the reader meets junk before "models"
  // ("generated", "mirrors") and after it ("signature").
  const json kept = read(whole.dump());
  const json expected = {{"baseUrl", "https://models.example.org/models"},
                         {"models",
                          {{"es-en", json::array({release(files)})},
                           {"en-ko", json::array({release(files, "base-memory")})}}}};
  EXPECT_EQ(kept, expected);
  expect_same_choices(whole, kept, "the noisy list");
}

TEST(ModelListReader, EveryPairIsAnsweredAsTheWholeListAnswersIt) {
  // Lists in this test are written as text because a json object cannot hold the same key twice,
  // and duplicates are among the cases.
  const std::string files = R"({"model": {"path": "m.gz", "uncompressedSize": 5}, "lexicalShortlist": {"path": "l.gz"},
                                "vocab": {"path": "v.gz"}})";
  // The model path doubles as a label. Entries differ in "a", "b", "c" or "d", so comparing the
  // download order reveals which entry was chosen.
  const auto entry = [&](const std::string& status, const std::string& architecture, const std::string& model) {
    return R"({"releaseStatus": ")" + status + R"(", "architecture": ")" + architecture +
           R"(", "files": {"model": {"path": ")" + model + R"("}, "lexicalShortlist": {"path": "l.gz"}}})";
  };
  struct Case {
    const char* name;
    std::string list;
  };
  // In the first case the entries are a (base), b (base-memory), c (base) and d (base-memory). The
  // last base-memory release wins, so both lists must lead to d; a reader that stopped at the
  // first release or at the first base-memory one would differ.
  const Case cases[] = {
      {"later base-memory entries replace the first release",
       R"({"models": {"es-en": [)" + entry("Release", "base", "a") + "," + entry("Release", "base-memory", "b") + "," +
           entry("Release", "base", "c") + "," + entry("Release", "base-memory", "d") + "]}}"},
      {"the first release without base-memory",
       R"({"models": {"es-en": [)" + entry("Beta", "base-memory", "a") + "," + entry("Release", "tiny", "b") + "," +
           entry("Release candidate", "base", "c") + "]}}"},
      {"no release entry", R"({"models": {"es-en": [)" + entry("release", "base", "a") + "]}}"},
      {"a later duplicate pair wins",
       R"({"models": {"es-en": [)" + entry("Release", "base", "a") + R"(], "es-en": [)" +
           entry("Release", "base", "b") + "]}}"},
      {"a later duplicate base URL of another type wins",
       R"({"baseUrl": "https://a.example.org", "baseUrl": {"url": "https://b.example.org"}, "models": {}})"},
      {"a base URL that is not a string", R"({"baseUrl": ["https://a.example.org"], "models": {}})"},
      {"models that are an array", R"({"models": [)" + entry("Release", "base", "a") + "]}"},
      {"a pair that is an object", R"({"models": {"es-en": )" + entry("Release", "base", "a") + "}}"},
      {"files that are not an object", R"({"models": {"es-en": [{"releaseStatus": "Release", "files": [1]}]}})"},
      {"file objects that are strings or arrays",
       R"({"models": {"es-en": [{"releaseStatus": "Release", "files": {"model": "m.gz", "vocab": ["v.gz"],
          "lexicalShortlist": {"path": {"nested": "l.gz"}, "uncompressedSize": [5], "uncompressedHash": 7}}}]}})"},
      {"a checked model", R"({"models": {"en-pl": [{"releaseStatus": "Release", "files": )" + files + "}]}}"},
      {"two vocabularies",
       R"({"models": {"en-zh": [{"releaseStatus": "Release", "files": {"model": {"path": "m.gz"},
          "srcVocab": {"path": "s.gz", "uncompressedHash": "00"}, "trgVocab": {"path": "t.gz"}}}]}})"},
      {"guessed languages on both sides",
       R"({"models": {"pt-ja": [)" + entry("Release", "base", "a") + R"(], "ja-pt": [)" +
           entry("Release", "base", "b") + "]}}"},
  };
  for (const Case& c : cases) {
    // The full parser is the reference here. It throws on malformed text, so each list above must
    // be valid JSON, however odd its shape. For duplicate keys it keeps the last value, and the
    // reader has to match that.
    const json whole = json::parse(c.list);
    const json kept = read(c.list);
    ASSERT_TRUE(kept.is_object()) << c.name;
    expect_same_choices(whole, kept, c.name);
  }
}

TEST(ModelListReader, BytesThatAreNotOneObjectAreUnreadable) {
  // Covers empty input, other top-level types, text that ends too soon, a second object after the
  // first, and syntax errors inside. The array holding an object with "models" must not be
  // mistaken for a list.
  for (const char* text : {"", "[1, 2, {\"models\": {}}]", "\"models\"", "5", "null", "{", "{\"models\": {}} {}",
                           "{\"models\": {\"es-en\": [}}", "{\"baseUrl\": \"a\" \"models\": {}}"}) {
    EXPECT_FALSE(read(text).is_object()) << text;
  }
  // Whitespace after the object is no second value, and an empty "models" is kept as an empty
  // object rather than dropped.
  EXPECT_EQ(read("{\"models\": {}} \n\t "), (json{{"models", json::object()}}));
}

TEST(ModelListReader, JunkOfAnyShapeLeavesATreeOfTheKeptPartOnly) {
  // 200,000 levels of nesting would exhaust the stack of a reader that recursed once per level, so
  // this junk has to be skipped without recursion.
  const std::string deep_array = std::string(200000, '[') + std::string(200000, ']');
  const std::string deep_object = [] {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "{\"a\":";
    return text + "1" + std::string(100000, '}');
  }();
  // Each key carries the text length at that moment, which grows with every pass, so no two keys
  // are equal. The loop stops 16 bytes below the cap to leave room for the end. "zz-zz" has the
  // form of a pair but names no chat language, so {"models": {}} is left, which is 2 values.
  const std::string many_keys = [] {
    std::string text = "{\"models\": {";
    while (text.size() < chat_translator::kMaxModelListBytes - 16) {
      text += "\"k" + std::to_string(text.size()) + "\":0,";
    }
    return text + "\"zz-zz\":[]}}";
  }();
  // All 50,000 entries are base-memory releases, so each replaces the one before it. The closing
  // {} lets the last comma stand; it has no release status and must not displace entry 49999.
  const std::string many_entries = [] {
    std::string text = R"({"models": {"es-en": [)";
    for (int i = 0; i < 50000; ++i) {
      text += R"({"releaseStatus": "Release", "architecture": "base-memory", "files": {"model": {"path": "m)" +
              std::to_string(i) + R"(.gz"}}},)";
    }
    return text + "{}]}}";
  }();
  struct Case {
    const char* name;
    std::string list;
    // An upper limit, not an exact count. For many_entries it is 9: the root, "models", the pair's
    // array, one entry, its status, its architecture, "files", "model" and "path". Keeping even a
    // second entry would exceed it.
    std::size_t most_values;
  };
  const Case cases[] = {
      {"deeply nested arrays beside the kept part", R"({"baseUrl": "u", "junk": )" + deep_array + "}", 2},
      {"deeply nested objects beside the kept part", R"({"junk": )" + deep_object + R"(, "baseUrl": "u"})", 2},
      {"deep nesting inside a kept member",
       R"({"models": {"es-en": [{"releaseStatus": "Release", "files": {"model": {"path": )" + deep_array + "}}}]}}",
       8},
      {"unusable keys up to the cap", many_keys, 2},
      {"a pair with many release entries", many_entries, 9},
  };
  for (const Case& c : cases) {
    const json kept = read(c.list);
    ASSERT_TRUE(kept.is_object()) << c.name;
    // The dump is cut to 200 characters so that a reader which kept too much does not flood the
    // test output.
    EXPECT_LE(value_count(kept), c.most_values) << c.name << ": " << kept.dump().substr(0, 200);
  }
  const json kept = read(many_entries);
  // The pointer leads into kept, so kept has to outlive it.
  const json* files = chat_translator::choose_model_entry(kept, lang::spanish, lang::english);
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(chat_translator::entry_file_path(*files, "model"), "m49999.gz");
}

}  // namespace
