// The sound archive reader against archives the tests write: header and index
// failures with their exact log lines, lookups, duplicates, the entry
// scrambling, reads past the end and the deployment key setting.
#include "client/media/sound_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "client/core/settings/deployment_keys.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/sound_archive_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::make_sound_archive;
using qm::test::SoundBytes;
using qm::test::SoundEntry;

// Archives are built in memory with make_sound_archive, damaged where a case needs it, written to
// a temporary folder and read back through the one SoundArchive instance. That instance and its
// static scramble key outlive a single test, so the fixture closes and resets both before and
// after, while the key tests at the end have to leave the built-in key in force themselves. The
// path is relative because the fixture works inside the temporary folder, and the expected log
// lines quote it in this form.
constexpr char kArchiveName[] = "sounds/sounds.vrn";

SoundBytes text_bytes(const std::string& text) { return SoundBytes(text.begin(), text.end()); }

std::vector<SoundEntry> three_entries() {
  return {{"effects/e1.wav", text_bytes("first entry")},
          {"effects/e2.wav", text_bytes("second")},
          {"monster/m7.wav", text_bytes("third entry's bytes")}};
}

class SoundArchiveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundArchive::reset_scramble_key();
    archive.close();
  }
  void TearDown() override {
    archive.close();
    SoundArchive::reset_scramble_key();
  }
  void write(const SoundBytes& bytes) { qm::test::write_bytes(dir.path() / kArchiveName, bytes); }
  // Scrambles with the key in force at the moment of the call, so a test that changes the key must
  // do so before building its archive.
  qm::test::SoundArchiveFile good(const std::vector<SoundEntry>& entries = three_entries()) {
    return make_sound_archive(entries, SoundArchive::scramble_key());
  }
  // An absent name and an entry without bytes both come out as "", so a test that must tell them
  // apart also asks contains().
  std::string plain(const std::string& name) {
    const std::vector<std::uint8_t> bytes = archive.read(name);
    return std::string(bytes.begin(), bytes.end());
  }

  // dir must be declared before cwd, which takes its path. Destruction runs in reverse, so cwd
  // goes before the folder does.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  SoundArchive& archive = SoundArchive::instance();
};

// The patches below rely on the layout: a 16-byte header with the entry count at byte 8, then for
// each entry a 2-byte name length, the name, an 8-byte offset and an 8-byte size.
TEST_F(SoundArchiveFiles, EachWrittenFileOpensOrFailsWithItsOwnLogLine) {
  struct Case {
    const char* what;
    SoundBytes bytes;
    bool opens;
    std::string line;
  };
  std::vector<Case> cases;
  cases.push_back({"short header", text_bytes("VRNS\x01\0\0\0\x03"), false,
                   "[ERROR] [sound_archive] header truncado en 'sounds/sounds.vrn'"});
  // Two bytes cannot hold the four-byte magic, so this counts as a foreign file, not as a
  // truncated header.
  cases.push_back({"two-byte file", text_bytes("VR"), false,
                   "[ERROR] [sound_archive] 'sounds/sounds.vrn' no es un archivo .vrn valido"});
  {
    SoundBytes bytes = good().bytes;
    bytes[3] = 'X';
    cases.push_back({"bad magic", bytes, false,
                     "[ERROR] [sound_archive] 'sounds/sounds.vrn' no es un archivo .vrn valido"});
  }
  cases.push_back({"version 2", make_sound_archive(three_entries(), SoundArchive::scramble_key(), 2).bytes,
                   false, "[ERROR] [sound_archive] version 2 no soportada en 'sounds/sounds.vrn'"});
  {
    qm::test::SoundArchiveFile file = good();
    // The log numbers entries from 0, so the third record is reported as "entrada 2".
    qm::test::put_u16(file.bytes, file.record_offsets[2], 0);
    cases.push_back({"zero name length in record 3", file.bytes, false,
                     "[ERROR] [sound_archive] indice corrupto en 'sounds/sounds.vrn' (entrada 2)"});
  }
  {
    qm::test::SoundArchiveFile file = good();
    // Steps over 2 length bytes and 14 name bytes to the offset field, then keeps 3 of its 8
    // bytes. A record that has begun but is cut off gives "truncado", not "corrupto".
    const std::size_t offset_field = file.record_offsets[1] + 2 + three_entries()[1].name.size();
    file.bytes.resize(offset_field + 3);
    cases.push_back({"file ends in record 2's offset", file.bytes, false,
                     "[ERROR] [sound_archive] indice truncado en 'sounds/sounds.vrn' (entrada 1)"});
  }
  {
    // The entry has no bytes, so no sound data follows the index that could pass for another
    // record. Entry 0 parses, and entry 1 fails as "corrupto" because not even its name length is
    // there.
    qm::test::SoundArchiveFile file = good({{"effects/e1.wav", {}}});
    qm::test::put_u32(file.bytes, 8, 0xFFFFFFFFu);
    cases.push_back({"entry count 2^32-1 over one record", file.bytes, false,
                     "[ERROR] [sound_archive] indice corrupto en 'sounds/sounds.vrn' (entrada 1)"});
  }
  {
    qm::test::SoundArchiveFile file = good();
    qm::test::put_u16(file.bytes, file.record_offsets[0], 0xFFFF);
    cases.push_back({"name length past the end", file.bytes, false,
                     "[ERROR] [sound_archive] indice truncado en 'sounds/sounds.vrn' (entrada 0)"});
  }
  {
    SoundBytes header = good().bytes;
    header.resize(16);
    qm::test::put_u32(header, 8, 0xFFFFFFFFu);
    cases.push_back({"entry count 2^32-1 with no index", header, false,
                     "[ERROR] [sound_archive] indice corrupto en 'sounds/sounds.vrn' (entrada 0)"});
  }
  cases.push_back({"empty archive", good({}).bytes, true,
                   "[LOG] [sound_archive] 'sounds/sounds.vrn' abierto — 0 entradas"});
  cases.push_back({"three entries", good().bytes, true,
                   "[LOG] [sound_archive] 'sounds/sounds.vrn' abierto — 3 entradas"});
  {
    // Four records with three distinct names: the log line reports names, not records.
    std::vector<SoundEntry> entries = three_entries();
    entries.push_back({"effects/e1.wav", text_bytes("second copy")});
    cases.push_back({"duplicate counted once", good(entries).bytes, true,
                     "[LOG] [sound_archive] 'sounds/sounds.vrn' abierto — 3 entradas"});
  }

  for (const Case& c : cases) {
    // A fresh capture for each case keeps the counts below from including lines of earlier cases.
    qm::test::LogCapture log;
    write(c.bytes);
    EXPECT_EQ(archive.open(kArchiveName), c.opens) << c.what;
    EXPECT_EQ(archive.is_open(), c.opens) << c.what;
    EXPECT_EQ(archive.path(), c.opens ? kArchiveName : "") << c.what;
    EXPECT_EQ(log.count(c.line), 1u) << c.what << "\n" << log.text();
    EXPECT_EQ(log.count("[sound_archive]"), 1u) << c.what << ": one line only\n" << log.text();
    archive.close();
  }
}

// A missing archive is reported at LOG level, unlike a damaged one, which gives ERROR. Lookups on
// the closed archive must still answer empty and false.
TEST_F(SoundArchiveFiles, MissingFileIsOneLogLevelLineAndStaysClosed) {
  qm::test::LogCapture log;
  EXPECT_FALSE(archive.open(kArchiveName));
  EXPECT_FALSE(archive.is_open());
  EXPECT_EQ(log.count("[LOG] [sound_archive] no se encontro 'sounds/sounds.vrn'"), 1u) << log.text();
  EXPECT_TRUE(archive.read("effects/e1.wav").empty());
  EXPECT_FALSE(archive.contains("effects/e1.wav"));
}

TEST_F(SoundArchiveFiles, LookupsUseTheNormalForm) {
  std::vector<SoundEntry> entries = three_entries();
  entries.push_back({"sounds/", text_bytes("just the folder")});
  entries.push_back({"effects/e1.wav", text_bytes("second copy")});
  entries.push_back({"effects/empty.wav", {}});
  write(good(entries).bytes);
  ASSERT_TRUE(archive.open(kArchiveName));

  // A name is looked up after backslashes become slashes and one leading "sounds/" is dropped:
  // "sounds\effects\e1.wav" turns into "sounds/effects/e1.wav" and then "effects/e1.wav".
  struct Case {
    const char* asked;
    const char* bytes;  // "" absent or empty
  };
  const Case cases[] = {
      {"effects/e1.wav", "first entry"},      // the first of two records counts
      {"sounds\\effects\\e1.wav", "first entry"},
      {"sounds/effects/e2.wav", "second"},
      {"effects\\e2.wav", "second"},
      {"sounds/", "just the folder"},         // exactly the prefix is looked up unchanged
      {"monster/m7.wav", "third entry's bytes"},
      {"Monster/m7.wav", ""},                 // byte for byte
      {"sounds/sounds/effects/e1.wav", ""},   // only one prefix goes
      {"effects/empty.wav", ""},
      {"effects/e3.wav", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plain(c.asked), c.bytes) << c.asked;
  }
  EXPECT_TRUE(archive.contains("sounds\\effects\\e1.wav"));
  // The entry is present although its read gives nothing; the absent e3 reads the same but is not
  // contained.
  EXPECT_TRUE(archive.contains("effects/empty.wav"));
  EXPECT_FALSE(archive.contains("effects/e3.wav"));
  // Six records were written, and the repeated "effects/e1.wav" counts once.
  EXPECT_EQ(archive.entry_count(), 5u);
}

TEST(SoundArchiveNames, NormalForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"sounds\\effects\\e3.wav", "effects/e3.wav"}, {"sounds/", "sounds/"},
      {"sounds/a", "a"},                              {"Sounds/a", "Sounds/a"},
      {"a\\b", "a/b"},                                {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SoundArchive::normalize_name(in), out) << in;
}

TEST_F(SoundArchiveFiles, KeyBytesRepeatEveryThirtyAndLowBitsZeroOnlyXor) {
  // Key byte 0 is '(' (0x28, r = 0); byte 1 'A' (0x41, r = 1); byte 2 'g' (r = 7).
  const std::string key = "(Ag0123456789abcdefghijklmnopq";
  ASSERT_TRUE(SoundArchive::set_scramble_key(key));
  // 64 bytes cover the 30-byte key twice and four bytes more, so the wrap back to key byte 0 is
  // exercised.
  SoundBytes plain(64);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 5);
  const SoundBytes stored = qm::test::scramble_sound_entry(plain, key);
  EXPECT_EQ(stored[0], plain[0] ^ 0x28) << "r = 0 only XORs";
  EXPECT_EQ(stored[30], plain[30] ^ 0x28) << "position 30 uses key byte 0 again";
  // Each byte is XORed with its key byte, then rotated left by the key byte's low three bits, r.
  // At position 31 the plain byte is 31 * 37 + 5 = 1152, or 0x80 in eight bits; 0x80 ^ 0x41 is
  // 0xC1, and one step left gives 0x83, the top bit coming round to the bottom.
  const auto rol1 = [](std::uint8_t b) { return static_cast<std::uint8_t>((b << 1) | (b >> 7)); };
  EXPECT_EQ(stored[1], rol1(plain[1] ^ 0x41));
  EXPECT_EQ(stored[31], rol1(plain[31] ^ 0x41));

  // Two entries: the key restarts at each entry's first byte.
  write(make_sound_archive({{"a", plain}, {"b", plain}}, key).bytes);
  ASSERT_TRUE(archive.open(kArchiveName));
  EXPECT_EQ(archive.read("a"), plain);
  EXPECT_EQ(archive.read("b"), plain);

  // Both calls work in place. Undoing has to rotate back before the XOR: 0x83 becomes 0xC1, then
  // 0x80. Scrambling again must match the bytes made by the test's own writer.
  SoundBytes round = stored;
  SoundArchive::unscramble(round.data(), round.size(), key);
  EXPECT_EQ(round, plain);
  SoundArchive::scramble(round.data(), round.size(), key);
  EXPECT_EQ(round, stored);
}

TEST_F(SoundArchiveFiles, EntryPastTheEndLogsOnceAndTheNextReadWorks) {
  qm::test::SoundArchiveFile file = good();
  // Entry 2's size runs one byte past the file; entry 1's offset lies past it.
  qm::test::put_u64(file.bytes, file.record_offsets[2] + 2 + 14 + 8, 20);
  // Both names are 14 characters long, so the offset field starts 16 bytes into a record and the
  // size field 24. The last entry really has 19 bytes, hence the 20 above.
  qm::test::put_u64(file.bytes, file.record_offsets[0] + 2 + 14, 1ull << 62);
  qm::test::put_u64(file.bytes, file.record_offsets[0] + 2 + 14 + 8, ~0ull);
  write(file.bytes);
  qm::test::LogCapture log;
  // Opening succeeds although two entries point outside the file: the range matters when an entry
  // is read, and one bad entry does not cost the others.
  ASSERT_TRUE(archive.open(kArchiveName));
  EXPECT_TRUE(archive.read("monster/m7.wav").empty());
  EXPECT_EQ(log.count("[ERROR] [sound_archive] fallo la lectura de 'monster/m7.wav'"), 1u) << log.text();
  EXPECT_TRUE(archive.read("sounds\\effects\\e1.wav").empty());
  EXPECT_EQ(log.count("[ERROR] [sound_archive] fallo la lectura de 'sounds\\effects\\e1.wav'"), 1u)
      << "the name as asked for\n" << log.text();
  // A failed read must not leave the archive unusable for the entries that are intact.
  EXPECT_EQ(plain("effects/e2.wav"), "second");
}

TEST_F(SoundArchiveFiles, ReopeningForgetsTheOldIndex) {
  write(good().bytes);
  ASSERT_TRUE(archive.open(kArchiveName));
  write(good({{"other.wav", text_bytes("x")}}).bytes);
  // Opened again with no close in between: the second index must replace the first, not add to it.
  ASSERT_TRUE(archive.open(kArchiveName));
  EXPECT_FALSE(archive.contains("effects/e1.wav"));
  EXPECT_EQ(plain("other.wav"), "x");
  archive.close();
  EXPECT_FALSE(archive.is_open());
  EXPECT_EQ(archive.path(), "");
  EXPECT_EQ(archive.entry_count(), 0u);
}

TEST(SoundArchiveKey, OnlyThirtyPrintableCharactersReplaceTheKey) {
  SoundArchive::reset_scramble_key();
  const std::string built_in(SoundArchive::default_scramble_key());
  ASSERT_EQ(built_in.size(), SoundArchive::kKeyLength);
  struct Case {
    const char* what;
    std::string key;
    bool taken;
  };
  // Space and '~' are the two ends of printable ASCII, 0x20 and 0x7E, and both are accepted. The
  // last two keys have the right length, so they can be refused for their final byte alone.
  const Case cases[] = {
      {"thirty printable", "abcdefghijklmnopqrstuvwxyz 0~!", true},
      {"twenty-nine", "abcdefghijklmnopqrstuvwxyz 0~", false},
      {"thirty-one", "abcdefghijklmnopqrstuvwxyz 0~!?", false},
      {"control byte", std::string("abcdefghijklmnopqrstuvwxyz 0~") + '\n', false},
      {"high byte", std::string("abcdefghijklmnopqrstuvwxyz 0~") + '\xC3', false},
  };
  for (const Case& c : cases) {
    // Starting from the built-in key each time shows that a refused key leaves the current one
    // untouched.
    SoundArchive::reset_scramble_key();
    EXPECT_EQ(SoundArchive::set_scramble_key(c.key), c.taken) << c.what;
    EXPECT_EQ(SoundArchive::scramble_key(), c.taken ? c.key : built_in) << c.what;
  }
  SoundArchive::reset_scramble_key();
}

TEST(SoundArchiveKey, TheSettingReplacesTheKeyAndAMalformedOneIsNamedNotShown) {
  qm::test::SettingsTestHome home;
  home.capture_log();
  const std::string own = "0123456789abcdefghijABCDEFGHIJ";
  const std::string bad = "too short but secret";
  home.write_settings(R"({"keys": {"soundArchive": ")" + own + R"("}})");
  ConfigManager& config = qm::test::SettingsTestHome::fresh_config();
  ASSERT_TRUE(config.load());
  apply_deployment_keys(config);
  EXPECT_EQ(SoundArchive::scramble_key(), own);
  // Changing a setting writes the file, which shows that saving carries the key along.
  config.set_master_volume(31);
  EXPECT_EQ(home.saved()["keys"]["soundArchive"], own) << "kept in the file on save";
  EXPECT_EQ(home.log_text().find(own), std::string::npos);
  // Set in memory, past the file. At 20 characters it is refused, and the built-in key returns;
  // the earlier valid one does not stay.
  config.keys.soundArchive = bad;
  apply_deployment_keys(config);
  EXPECT_EQ(SoundArchive::scramble_key(), SoundArchive::default_scramble_key());
  EXPECT_NE(home.log_text().find("keys.soundArchive"), std::string::npos);
  EXPECT_EQ(home.log_text().find(bad), std::string::npos) << "the value is never logged";
  // An empty setting also means the built-in key, which is what later tests then find.
  config.keys.soundArchive.clear();
  apply_deployment_keys(config);
  EXPECT_EQ(SoundArchive::scramble_key(), SoundArchive::default_scramble_key());
}

}  // namespace
