// The manifest's field rules: what is accepted, dropped and rejected.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "launcher/text/text_utils.h"
#include "launcher/update/update_manifest.h"

namespace qm::launcher {
namespace {

const std::string kDigest(64, 'a');

bool nlohmann_valid(const std::string& text) { return nlohmann::json::accept(text); }

std::string one_entry(const std::string& members) {
  return "{\"files\":[{\"sha256\":\"" + kDigest + "\"," + members + "}]}";
}

TEST(UpdateManifest, ReadsEntriesWithTheirDefaults) {
  UpdateManifest m;
  m.major = 9;
  ASSERT_TRUE(parse_update_manifest(
      R"({"version":{"major":1.0,"patch":3},"files":[)"
      R"({"path":"a.EXE","sha256":"x","size":1},)"
      R"({"path":"exe","sha256":"x","size":1},)"
      R"({"path":".exe","sha256":"x","platform":"Linux","size":1.5e3},)"
      R"({"path":"b.exe","sha256":"x","executable":true,"is_executable":false,"size":0},)"
      R"({"path":"c.bin","sha256":"x","executable":true,"size":18446744073709551615},)"
      R"({"path":"no-digest"},)"
      R"({"sha256":"no-path"},)"
      R"({"path":"dup","sha256":"1","size":1},{"path":"dup","sha256":"2","size":2}]})",
      m));
  EXPECT_EQ(m.major, 1);
  EXPECT_EQ(m.minor, 0);
  EXPECT_EQ(m.patch, 3);
  ASSERT_EQ(m.files.size(), 7u);
  EXPECT_TRUE(m.files[0].executable);
  EXPECT_FALSE(m.files[1].executable);
  EXPECT_TRUE(m.files[2].executable);
  EXPECT_EQ(m.files[2].platform, "Linux");
  EXPECT_EQ(m.files[2].size, 1500u);
  EXPECT_EQ(m.files[0].platform, "any");
  EXPECT_FALSE(m.files[3].executable);
  EXPECT_TRUE(m.files[4].executable);
  EXPECT_EQ(m.files[4].size, UINT64_MAX);
  EXPECT_EQ(m.files[5].sha256, "1");
  EXPECT_EQ(m.files[6].sha256, "2");
}

// Numbers from the server that do not fit their field are refused, never
// converted: a float beyond the range is undefined behaviour to convert, and a
// negative size would wrap to a huge one and lift the download cap.
TEST(UpdateManifest, RefusesNumbersOutsideTheirField) {
  const std::string refused[] = {
      one_entry(R"("path":"a")"),  // no size: the download would have no bound
      one_entry(R"("path":"a","size":-5)"),
      one_entry(R"("path":"a","size":-0.5)"),
      one_entry(R"("path":"a","size":1e20)"),
      one_entry(R"("path":"a","size":12.5)"),
      one_entry(R"("path":"a","size":18446744073709551616)"),
      one_entry(R"("path":"a","size":1e300)"),
      one_entry(R"("path":"a","size":null)"),
      R"({"version":{"major":1e10}})",
      R"({"version":{"major":2147483648}})",
      R"({"version":{"minor":-2147483649}})",
      R"({"version":{"patch":1.5}})",
      R"({"version":{"major":1.9}})",
      R"({"version":{"major":18446744073709551615}})",
  };
  for (const std::string& text : refused) {
    UpdateManifest m;
    EXPECT_FALSE(parse_update_manifest(text, m)) << text;
  }
  struct Taken {
    std::string text;
    int32_t major;
    int32_t minor;
  };
  const Taken taken[] = {
      {R"({"version":{"major":2147483647,"minor":-2147483648}})", INT32_MAX, INT32_MIN},
      {R"({"version":{"major":4.0,"minor":-3}})", 4, -3},
      {R"({"version":{"major":0,"minor":-0.0}})", 0, 0},
  };
  for (const Taken& t : taken) {
    UpdateManifest m;
    ASSERT_TRUE(parse_update_manifest(t.text, m)) << t.text;
    EXPECT_EQ(m.major, t.major) << t.text;
    EXPECT_EQ(m.minor, t.minor) << t.text;
  }
  UpdateManifest m;
  ASSERT_TRUE(parse_update_manifest(one_entry(R"("path":"a","size":0)"), m));
  EXPECT_EQ(m.files.at(0).size, 0u);
}

TEST(UpdateManifest, AcceptsOddRootsWithNoFiles) {
  for (const char* text : {"[1,2]", R"({"files":{}})", "{}", "\"text\""}) {
    UpdateManifest m;
    m.files.push_back({});
    EXPECT_TRUE(parse_update_manifest(text, m)) << text;
    EXPECT_TRUE(m.files.empty());
    EXPECT_EQ(m.major, 0);
  }
}

TEST(UpdateManifest, RejectsWrongTypes) {
  const std::string cases[] = {
      "not json",
      R"({"version":1})",
      R"({"version":{"major":"1"}})",
      R"({"files":[1]})",
      one_entry(R"("path":5,"size":1)"),
      one_entry(R"("path":"a","platform":null,"size":1)"),
      one_entry(R"("path":"a","size":"1500")"),
      one_entry(R"("path":"a","executable":1,"size":1)"),
      one_entry(R"("path":"a","is_executable":"true","size":1)"),
  };
  for (const std::string& text : cases) {
    UpdateManifest m;
    EXPECT_FALSE(parse_update_manifest(text, m)) << text;
  }
}

// A path from the server becomes a file-system path: one that leaves the game
// folder rejects the whole manifest, signed or not.
TEST(UpdateManifest, RejectsPathsOutsideTheGameFolder) {
  const char* bad[] = {"../evil.txt",      "a/../../evil.txt", "a\\..\\..\\evil", "..",
                       "/etc/passwd",      "\\\\server\\share", "C:/Windows/x.dll", "c:evil",
                       "sprites/..\\..\\x"};
  for (const char* path : bad) {
    EXPECT_FALSE(is_confined_manifest_path(path)) << path;
    UpdateManifest m;
    EXPECT_FALSE(parse_update_manifest(one_entry("\"path\":\"" + json_escape(path) + "\",\"size\":1"), m))
        << path;
    // The same entry read with the check left out parses, so the refusal is the check's.
    EXPECT_TRUE(nlohmann_valid(one_entry("\"path\":\"" + json_escape(path) + "\",\"size\":1"))) << path;
  }
  for (const char* path : {"a..b/c", "sprites/..x", "./a.txt", "web/index.html"}) {
    EXPECT_TRUE(is_confined_manifest_path(path)) << path;
  }
  EXPECT_FALSE(is_confined_manifest_path(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace qm::launcher
