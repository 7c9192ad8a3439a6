// The install's rules that need no network: which list entry a pair gets,
// the names its files are saved under, and the checks of their bytes.
#include "client/translation/model_files.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/crypto/sha256.h"

namespace {

using chat_translator::lang;
using nlohmann::json;

// The model path doubles as a label: the tests tell by it which entry was chosen.
json entry(const char* status, const char* architecture, const char* model_path) {
  return json{{"releaseStatus", status},
              {"architecture", architecture},
              {"files", {{"model", {{"path", model_path}}}}}};
}

TEST(ModelEntryChoice, ReleaseEntriesWithBaseMemoryPreferred) {
  struct Case {
    const char* name;
    json entries;
    const char* chosen;  // model path, or null for none
  };
  // The first release entry is taken, and each later base-memory release entry replaces it. In the
  // first case the choice goes from "a" to "b" to "c". Without base-memory the first one stays,
  // even when "base" follows "tiny". The status is checked before the architecture, so a beta
  // entry with base-memory does not win.
  const Case cases[] = {
      {"later base-memory entries replace the choice",
       {entry("Release", "base", "a"), entry("Release", "base-memory", "b"), entry("Release", "base-memory", "c")},
       "c"},
      {"a beta entry never counts", {entry("Beta", "base-memory", "a"), entry("Release", "base", "b")}, "b"},
      {"a release candidate counts", {entry("Release candidate", "base", "a")}, "a"},
      {"the first release entry without base-memory", {entry("Release", "tiny", "a"), entry("Release", "base", "b")}, "a"},
      {"release in lower case does not count", {entry("release", "base", "a")}, nullptr},
      {"no release entry", {entry("Nightly", "base-memory", "a")}, nullptr},
      {"entries that are not objects are passed over", {json(3), json("Release"), entry("Release", "base", "a")}, "a"},
  };
  for (const Case& c : cases) {
    // The pairs are keyed as source, dash, target, which makes "es-en" the key for Spanish to
    // English.
    const json list = {{"models", {{"es-en", c.entries}}}};
    // What comes back is the chosen entry's files object, not the entry itself, so it can go
    // straight into entry_file_path. It points into the list, which must stay alive meanwhile.
    const json* files = chat_translator::choose_model_entry(list, lang::spanish, lang::english);
    if (c.chosen == nullptr) {
      EXPECT_EQ(files, nullptr) << c.name;
    } else {
      ASSERT_NE(files, nullptr) << c.name;
      EXPECT_EQ(chat_translator::entry_file_path(*files, "model"), c.chosen) << c.name;
    }
  }
}

TEST(ModelEntryChoice, MissingPiecesGiveNoEntry) {
  // Each list breaks off at a different depth: no object at the top, no object under models, no
  // array under the pair, only the opposite direction, and files that are a number. Each has to
  // end in null and not in an exception from the JSON library.
  const json lists[] = {
      json::array(),
      json{{"models", json::array()}},
      json{{"models", {{"es-en", json::object()}}}},
      json{{"models", {{"en-es", {entry("Release", "base", "a")}}}}},
      json{{"models", {{"es-en", {json{{"releaseStatus", "Release"}, {"files", 5}}}}}}},
  };
  for (const json& list : lists) {
    EXPECT_EQ(chat_translator::choose_model_entry(list, lang::spanish, lang::english), nullptr) << list.dump();
  }
}

TEST(ModelFileNames, BaseNameDropsTheFolderAndALowerCaseGzEnding) {
  // Only one ending is removed, so "a/b/c.gz.gz" keeps its inner ".gz", and only in lower case. A
  // path ending in a slash and a bare ".gz" both give an empty name, which the next test shows is
  // refused.
  const std::pair<const char*, const char*> cases[] = {
      {"models/es-en/lex.s2t.bin.gz", "lex.s2t.bin"}, {"vocab.spm", "vocab.spm"},
      {"model.BIN.GZ", "model.BIN.GZ"},               {"a/b/c.gz.gz", "c.gz"},
      {"folder/", ""},                                {".gz", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(chat_translator::file_base_name(path), name) << path;
}

TEST(ModelFileNames, OnlyPlainNamesAreAccepted) {
  // Names end up as list items in the configuration text, where a line break would add an item of
  // its own and a "#" could start a comment. Backslashes and colons can act as path separators or
  // drive marks on Windows. Letters outside ASCII are refused as well.
  const std::pair<const char*, bool> cases[] = {
      {"model.esen.intgemm.alphas.bin", true}, {"lex_50-50.s2t.bin", true}, {"", false}, {".", false},
      {"..", false}, {"a\\b", false}, {"c:model", false}, {"vocab\n  - other", false}, {"name with space", false},
      {"vocab#x", false}, {"mod\xc3\xa9le", false},
  };
  for (const auto& [name, accepted] : cases) EXPECT_EQ(chat_translator::is_accepted_file_name(name), accepted) << name;
}

TEST(ModelFilePaths, VocabulariesAndDownloadOrder) {
  struct Case {
    const char* name;
    json files;
    std::vector<std::string> order;
  };
  const json model = {{"path", "m.gz"}};
  const json lex = {{"path", "l.gz"}};
  // The order is model, shortlist, then vocabularies. A single vocab is used when its path is not
  // empty; otherwise the source and target ones are. When these two share a path it is listed
  // once, so "s.gz" is not fetched twice.
  const Case cases[] = {
      {"one vocab", {{"model", model}, {"lexicalShortlist", lex}, {"vocab", {{"path", "v.gz"}}}}, {"m.gz", "l.gz", "v.gz"}},
      {"two vocabs",
       {{"model", model}, {"lexicalShortlist", lex}, {"srcVocab", {{"path", "s.gz"}}}, {"trgVocab", {{"path", "t.gz"}}}},
       {"m.gz", "l.gz", "s.gz", "t.gz"}},
      {"two equal vocabs",
       {{"model", model}, {"lexicalShortlist", lex}, {"srcVocab", {{"path", "s.gz"}}}, {"trgVocab", {{"path", "s.gz"}}}},
       {"m.gz", "l.gz", "s.gz"}},
      {"empty vocab path falls back",
       {{"model", model}, {"lexicalShortlist", lex}, {"vocab", {{"path", ""}}}, {"srcVocab", {{"path", "s.gz"}}},
        {"trgVocab", {{"path", "t.gz"}}}},
       {"m.gz", "l.gz", "s.gz", "t.gz"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chat_translator::download_order(chat_translator::model_file_paths(c.files)), c.order) << c.name;
  }
}

TEST(ModelFileCheck, SizeInAnyNumberFormAndDigestInAnyCase) {
  // The word has 7 bytes, and the sizes in the table below depend on that.
  const std::string data = "weights";
  const std::string hash = qm::common::crypto::sha256_hex(data.data(), data.size());
  std::string upper = hash;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    const char* name;
    json file;
    bool ok;
  };
  // A number is compared by value in whatever form it is stored: 7.0 equals 7, 7.5 is not rounded
  // down, and -7 does not pass. A size of another type is skipped, which is why the text "8"
  // passes although the data has 7 bytes. With neither field present there is nothing to fail.
  const Case cases[] = {
      {"nothing to compare", json::object(), true},
      {"unsigned size", {{"uncompressedSize", 7u}}, true},
      {"signed size", {{"uncompressedSize", 7}}, true},
      {"floating size", {{"uncompressedSize", 7.0}}, true},
      {"wrong size", {{"uncompressedSize", 8u}}, false},
      {"negative size", {{"uncompressedSize", -7}}, false},
      {"fractional size", {{"uncompressedSize", 7.5}}, false},
      {"size as text is not a size", {{"uncompressedSize", "8"}}, true},
      {"lower-case digest", {{"uncompressedHash", hash}}, true},
      {"upper-case digest", {{"uncompressedHash", upper}}, true},
      {"wrong digest", {{"uncompressedHash", std::string(64, 'a')}}, false},
      {"empty digest", {{"uncompressedHash", ""}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chat_translator::file_matches_entry(c.file, reinterpret_cast<const std::uint8_t*>(data.data()),
                                                  data.size()),
              c.ok)
        << c.name;
  }
}

TEST(ModelFileCheck, FilesComeFromTheListsOrigin) {
  // Scheme, host and port must all agree with the list's address. The host is compared without
  // regard to case, and a missing port equals the scheme's default, so ":443" on an https address
  // changes nothing while ":8443" does.
  const std::string list = "https://models.example.org/db/models.json";
  EXPECT_TRUE(chat_translator::same_origin(list, "https://models.example.org/files/m.gz"));
  EXPECT_TRUE(chat_translator::same_origin(list, "https://MODELS.example.org:443/files/m.gz"));
  EXPECT_FALSE(chat_translator::same_origin(list, "http://models.example.org/files/m.gz"));
  EXPECT_FALSE(chat_translator::same_origin(list, "https://elsewhere.example.org/files/m.gz"));
  EXPECT_FALSE(chat_translator::same_origin(list, "https://models.example.org:8443/files/m.gz"));
  EXPECT_FALSE(chat_translator::same_origin(list, "file:///etc/passwd"));
}

TEST(ModelDescriptionFiles, ConfigurationHasItsNineteenLines) {
  const std::string text = chat_translator::model_config_text("m", "s", "t", "l");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
  // With four one-letter names the text must be 276 - 8 + 4 = 272 characters long, so a blank
  // added or lost anywhere in the template shows up here.
  EXPECT_EQ(text.size(), 276u - 8u + 4u);
  // The indentation is part of the check, since it decides which key the list items belong to.
  EXPECT_NE(text.find("vocabs:\n  - s\n  - t\nshortlist:\n    - l\n    - false\n"), std::string::npos);
}

}  // namespace
