/*
 * Feeds hand-written JSON and version lines to the update manifest reader and the client version
 * file reader, and checks what is accepted, defaulted, dropped or refused. Both readers return an
 * empty optional for a body they refuse, so the table tests check has_value() before they look
 * inside. The tests share no state and touch no files: each body is a string built in place.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/ui/frontend/update_manifest.h"

namespace fe = qm::client::frontend;

namespace {

// Five entries go in and three come out: both Dunmarch entries and Launcher.EXE. A repeated path
// is kept in the list, but find() returns the first. The lookup respects case, and an entry
// dropped for its empty digest can't be found either.
TEST(UpdateManifest, ReadsVersionAndEntries) {
  const auto m = fe::read_update_manifest(R"({
    "version": {"major": 2, "minor": 10, "patch": 7},
    "files": [
      {"path": "Dunmarch", "sha256": "ab", "platform": "linux", "size": 12, "executable": true},
      {"path": "Dunmarch", "sha256": "cd"},
      {"path": "", "sha256": "ef"},
      {"path": "data/x.pak", "sha256": ""},
      {"path": "Launcher.EXE", "sha256": "01"}
    ]})");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->version_text(), "v2.10.7");
  ASSERT_EQ(m->files.size(), 3u) << "entries without a path or digest are dropped";
  EXPECT_EQ(m->files[0].platform, "linux");
  EXPECT_EQ(m->files[0].size, 12u);
  ASSERT_NE(m->find("Dunmarch"), nullptr);
  EXPECT_EQ(m->find("Dunmarch")->sha256, "ab") << "the first entry of a name wins";
  EXPECT_EQ(m->find("dunmarch"), nullptr);
  EXPECT_EQ(m->find("data/x.pak"), nullptr);
}

// Three sources in rising order of weight: the name's ending, then "executable", then
// "is_executable". The ending needs its dot and ignores case, so ".exe" counts and "exe" does not.
TEST(UpdateManifest, ExecutableFlagFollowsTheNameUnlessGiven) {
  struct Case {
    const char* entry;
    bool executable;
  };
  const Case cases[] = {
      {R"({"path":"Game.EXE","sha256":"1"})", true},
      {R"({"path":".exe","sha256":"1"})", true},
      {R"({"path":"exe","sha256":"1"})", false},
      {R"({"path":"Dunmarch","sha256":"1"})", false},
      {R"({"path":"Dunmarch","sha256":"1","executable":true})", true},
      {R"({"path":"a.exe","sha256":"1","executable":false})", false},
      {R"({"path":"a.exe","sha256":"1","executable":false,"is_executable":true})", true},
      {R"({"path":"a","sha256":"1","executable":true,"is_executable":false})", false},
  };
  for (const Case& c : cases) {
    const auto m = fe::read_update_manifest(std::string(R"({"files":[)") + c.entry + "]}");
    ASSERT_TRUE(m.has_value()) << c.entry;
    ASSERT_EQ(m->files.size(), 1u) << c.entry;
    EXPECT_EQ(m->files[0].executable, c.executable) << c.entry;
  }
}

// An absent field takes its default, while a field of the wrong type refuses the entire body and
// not just its entry. Negative version numbers are read as they stand; 4294967296 is 2^32, one
// more than 32 bits can hold, and is refused.
TEST(UpdateManifest, MissingPartsDefaultAndWrongTypesRefuseTheWhole) {
  struct Case {
    const char* body;
    bool reads;
    const char* version;
  };
  const Case cases[] = {
      {"{}", true, "v0.0.0"},
      {R"({"version":{"minor":4}})", true, "v0.4.0"},
      {R"({"version":{"major":-1,"minor":0,"patch":0}})", true, "v-1.0.0"},
      {R"({"version":{"major":1.5}})", false, ""},
      {R"({"version":{"major":"1"}})", false, ""},
      {R"({"version":{"major":4294967296}})", false, ""},
      {R"({"version":[1,2,3]})", false, ""},
      {R"({"files":{}})", false, ""},
      {R"({"files":[1]})", false, ""},
      {R"({"files":[{"path":7,"sha256":"1"}]})", false, ""},
      {R"({"files":[{"path":"a","sha256":"1","size":-4}]})", false, ""},
      {R"({"files":[{"path":"a","sha256":"1","size":1.5}]})", false, ""},
      {R"({"files":[{"path":"a","sha256":"1","executable":"yes"}]})", false, ""},
      {"[]", false, ""},
      {"", false, ""},
      {"{\"version\":", false, ""},
      {"{} trailing", false, ""},
  };
  for (const Case& c : cases) {
    const auto m = fe::read_update_manifest(c.body);
    EXPECT_EQ(m.has_value(), c.reads) << c.body;
    if (m) {
      EXPECT_EQ(m->version_text(), c.version) << c.body;
    }
  }
}

TEST(UpdateManifest, BodiesOverFourMebibytesAreRefusedUnread) {
  std::string body = R"({"files":[]})";
  // Trailing spaces are valid JSON, so the two bodies differ in length alone and a refusal can
  // come only from the limit.
  body.resize(fe::kMaxUpdateManifestBytes, ' ');
  EXPECT_TRUE(fe::read_update_manifest(body).has_value()) << "exactly at the limit";
  body.push_back(' ');
  EXPECT_FALSE(fe::read_update_manifest(body).has_value());
}

// Any run of blanks, tabs or line ends separates the words, and text after the second word is
// ignored. The last case has two good words but is six bytes over the limit, so size alone refuses
// it.
TEST(ClientVersionFile, TwoWordsAndTheLineWrittenBack) {
  struct Case {
    std::string text;
    bool reads;
    const char* hash;
    const char* version;
  };
  const Case cases[] = {
      {"abc v1.2.3\n", true, "abc", "v1.2.3"},
      {"\r\n abc\t\tv1.2.3 trailing words", true, "abc", "v1.2.3"},
      {"abc", false, "", ""},
      {"abc   \n", false, "", ""},
      {"", false, "", ""},
      {"abc v1" + std::string(fe::kMaxClientVersionBytes, ' '), false, "", ""},
  };
  for (const Case& c : cases) {
    const auto record = fe::read_client_version_text(c.text);
    EXPECT_EQ(record.has_value(), c.reads) << c.text;
    if (!record) continue;
    EXPECT_EQ(record->hash, c.hash);
    EXPECT_EQ(record->version, c.version);
  }
  // The explicit length keeps the bytes after the NUL, which a plain C string would lose. The NUL
  // belongs to the word and doesn't separate it.
  const auto nul = fe::read_client_version_text(std::string("a\0b v1", 6));
  ASSERT_TRUE(nul.has_value());
  EXPECT_EQ(nul->hash, std::string("a\0b", 3));
  EXPECT_EQ(fe::client_version_file_text("abc", "v1.2.3"), "abc v1.2.3\n");
}

}  // namespace
