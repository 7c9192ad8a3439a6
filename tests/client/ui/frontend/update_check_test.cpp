#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "client/ui/frontend/chat_markers.h"
#include "client/ui/frontend/maintenance_notice.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/update_manifest.h"
#include "tests/client/ui/frontend/update_check_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/write_faults.h"

namespace fe = qm::client::frontend;

namespace {

std::string upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

class UpdateCheck : public ::testing::Test, public qm::test::UpdateCheckFixture {
 protected:
  // Starts the check and waits for its first round to end.
  void first_round() {
    EXPECT_FALSE(fe::start_update_check(0));
    ASSERT_TRUE(eventually([] { return fe::update_check_done(); }));
  }
};

TEST_F(UpdateCheck, FirstCallStartsTheOnlyThreadAndItsDelayHolds) {
  server.set_manifest(manifest("Dunmarch", exe_hash));
  EXPECT_FALSE(fe::start_update_check(0));
  EXPECT_TRUE(fe::start_update_check(30)) << "the second call finds it started";
  ASSERT_TRUE(eventually([] { return fe::update_check_done(); }));
  const auto times = request_times();
  ASSERT_FALSE(times.empty());
  EXPECT_EQ(times.front(), 0) << "the first caller's delay of 0 decides: no wait";
  EXPECT_EQ(path_queries.load(), 1) << "one thread looked up its executable";
}

TEST_F(UpdateCheck, DelayIsSleptBeforeTheFirstRound) {
  server.set_manifest(manifest("Dunmarch", exe_hash));
  EXPECT_FALSE(fe::start_update_check(30));
  EXPECT_TRUE(fe::start_update_check(0));
  ASSERT_TRUE(eventually([] { return fe::update_check_done(); }));
  EXPECT_EQ(request_times().front(), 30000);
}

TEST_F(UpdateCheck, ARoundPublishesWhatTheManifestSays) {
  const std::string big(fe::kMaxUpdateManifestBytes + 1, ' ');
  struct Case {
    const char* name;
    int status;  // 0: serve the body as the manifest
    std::string body;
    bool available;
    const char* latest;
    const char* installed;
    bool file_written;
  };
  const Case cases[] = {
      {"another digest: an update", 0, manifest("Dunmarch", std::string(64, 'a')), true,
       "v1.2.3", "", false},
      {"the running digest: the version is remembered", 0, manifest("Dunmarch", exe_hash), false,
       "", "v1.2.3", true},
      {"the entry is matched case-sensitively", 0, manifest("dunmarch", std::string(64, 'a')),
       false, "", "", false},
      {"no entry for the client", 0, manifest("Launcher", std::string(64, 'a')), false, "", "",
       false},
      {"status 500", 500, manifest("Dunmarch", std::string(64, 'a')), false, "", "", false},
      {"not JSON", 0, "{\"version\":", false, "", "", false},
      {"wrong types", 0, R"({"version":{"major":"1"},"files":[]})", false, "", "", false},
      {"a body over 4 MiB", 0, big, false, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fe::reset_update_check();
    install_seams();
    std::filesystem::remove_all(dir.path() / "save");
    if (c.status == 0) {
      server.set_manifest(c.body);
    } else {
      server.set_status("/update.manifest.json", c.status, c.body);
    }
    first_round();
    EXPECT_TRUE(fe::update_check_done());
    EXPECT_EQ(fe::update_check_state(), c.available);
    EXPECT_EQ(fe::available_client_version(), c.latest);
    EXPECT_EQ(fe::installed_client_version(), c.installed);
    EXPECT_FALSE(fe::update_dismissed());
    EXPECT_EQ(std::filesystem::exists(version_file()), c.file_written);
    if (c.file_written) {
      EXPECT_EQ(read_file(version_file()), exe_hash + " v1.2.3\n");
    }
  }
}

TEST_F(UpdateCheck, AMatchingManifestWritesTheVersionFileOnceOverTwoRounds) {
  server.set_manifest(manifest("Dunmarch", exe_hash));
  first_round();
  ASSERT_EQ(read_file(version_file()), exe_hash + " v1.2.3\n");
  write_file(version_file(), "left alone");
  ASSERT_TRUE(eventually([this] { return requests() >= 3; })) << "two more rounds";
  const auto times = request_times();
  EXPECT_GE(times[1] - times[0], 300000) << "rounds are 300 s apart";
  EXPECT_EQ(read_file(version_file()), "left alone") << "the known version is not written again";
  EXPECT_EQ(fe::installed_client_version(), "v1.2.3");
}

// A version that cannot be saved is still known for this run; the older file
// stays whole and the failure is logged.
TEST_F(UpdateCheck, AFailedVersionFileSaveKeepsTheOlderFile) {
  server.set_manifest(manifest("Dunmarch", exe_hash));
  const std::string older = exe_hash + " v1.0.0\n";
  for (const qm::test::WriteFault fault : qm::test::write_faults()) {
    SCOPED_TRACE(qm::test::fault_name(fault));
    fe::reset_update_check();
    install_seams();
    write_file(version_file(), older);
    qm::test::LogCapture log;
    std::string installed;
    {
      qm::test::ScopedWriteFault failing(fault, dir.path() / "save");
      first_round();
      installed = fe::installed_client_version();
      fe::reset_update_check();  // the thread ends before the fault does
    }
    EXPECT_EQ(installed, "v1.2.3");
    EXPECT_EQ(read_file(version_file()), older);
    EXPECT_EQ(log.count(qm::test::fault_log_line(fault, "save/client_version.txt")), 1u) << log.text();
  }
}

TEST_F(UpdateCheck, TheVersionFileNamesTheInstalledVersionOnlyForThisExecutable) {
  struct Case {
    const char* name;
    std::string text;
    const char* installed;
  };
  const Case cases[] = {
      {"this digest", exe_hash + " v0.9.1\n", "v0.9.1"},
      {"blanks around the words", "  " + exe_hash + "\t v0.9.2  ", "v0.9.2"},
      {"another digest", std::string(64, 'b') + " v0.9.1\n", ""},
      {"the digest in capitals", upper(exe_hash) + " v0.9.3\n", ""},
      {"one word", exe_hash + "\n", ""},
      {"empty", "", ""},
      {"too long to be ours", exe_hash + " v0.9.1" + std::string(5000, ' '), ""},
  };
  server.set_status("/update.manifest.json", 500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fe::reset_update_check();
    install_seams();
    write_file(version_file(), c.text);
    first_round();
    EXPECT_EQ(fe::installed_client_version(), c.installed);
  }
}

TEST_F(UpdateCheck, AnUnreadableExecutableEndsTheCheckAtOnce) {
  server.set_manifest(manifest("Dunmarch", std::string(64, 'a')));
  std::filesystem::remove(exe_path());
  first_round();
  EXPECT_EQ(requests(), 0u);
  EXPECT_FALSE(fe::update_check_state());
}

TEST_F(UpdateCheck, TheExactMarkerCutsTheSleepShortAndOneMoreCharacterIsChat) {
  server.set_manifest(manifest("Dunmarch", exe_hash));
  first_round();
  ASSERT_EQ(requests(), 1u);

  const std::string longer = std::string(fe::kUpdateMarkerText) + ".";
  EXPECT_FALSE(fe::handle_chat_marker(10, longer));
  EXPECT_FALSE(fe::update_check_state());
  ASSERT_TRUE(eventually([this] { return requests() >= 2; }));
  auto times = request_times();
  EXPECT_GE(times[1] - times[0], 300000) << "plain chat wakes nothing";

  EXPECT_TRUE(fe::handle_chat_marker(16, fe::kUpdateMarkerText));
  const std::int64_t marked_at = fake_ms.load();
  EXPECT_TRUE(fe::update_check_state());
  ASSERT_TRUE(eventually([this] { return requests() >= 3; }));
  times = request_times();
  EXPECT_LE(times[2] - marked_at, 1000) << "the next round runs within a second";
}

TEST(UpdateMarkers, OnlyTheServersOwnLinesAreControlTexts) {
  fe::reset_update_check();
  const std::string exact = fe::kUpdateMarkerText;
  struct Case {
    const char* name;
    int channel;
    std::string text;
    bool consumed;
    bool update;
    bool maintenance;
    int minutes;
  };
  const Case cases[] = {
      {"update text on channel 10", 10, exact, true, true, false, -1},
      {"update text on channel 16", 16, exact, true, true, false, -1},
      {"update text typed by a player (channel 0)", 0, exact, false, false, false, -1},
      {"update text in a whisper", 20, exact, false, false, false, -1},
      {"update text in a shout", 2, exact, false, false, false, -1},
      {"one character more", 10, exact + "!", false, false, false, -1},
      {"one character less", 10, exact.substr(0, exact.size() - 1), false, false, false, -1},
      {"update text ended by a NUL inside the message", 10, exact + std::string(1, '\0') + "x",
       true, true, false, -1},
      {"maintenance in 15", 16, "QMVRN-MAINT:15", true, false, true, 15},
      {"maintenance without minutes", 10, "QMVRN-MAINT:", true, false, true, 0},
      {"maintenance with letters", 10, "QMVRN-MAINT:soon", true, false, true, 0},
      {"maintenance minutes stop at a NUL", 10, std::string("QMVRN-MAINT:4\0" "2", 15), true,
       false, true, 4},
      {"maintenance typed by a player", 0, "QMVRN-MAINT:15", false, false, false, -1},
      {"lower-case prefix", 10, "qmvrn-maint:15", false, false, false, -1},
      {"the prefix cut short", 10, "QMVRN-MAINT", false, false, false, -1},
      {"a long maintenance line counts to 255 bytes",
       10, "QMVRN-MAINT:" + std::string(300, '7'), true, false, true, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fe::reset_update_check();
    fe::maintenance_announcement() = {};
    EXPECT_EQ(fe::handle_chat_marker(c.channel, c.text), c.consumed);
    EXPECT_EQ(fe::update_check_state(), c.update);
    EXPECT_EQ(fe::maintenance_announcement().pending, c.maintenance);
    EXPECT_EQ(fe::maintenance_announcement().minutes, c.minutes);
  }
  fe::maintenance_announcement() = {};
}

TEST(UpdateMarkers, TheUpdateTextUndoesADismissal) {
  fe::reset_update_check();
  EXPECT_FALSE(fe::dismiss_update());
  EXPECT_TRUE(fe::dismiss_update());
  EXPECT_TRUE(fe::update_dismissed());
  EXPECT_TRUE(fe::handle_chat_marker(10, fe::kUpdateMarkerText));
  EXPECT_FALSE(fe::update_dismissed());
  EXPECT_TRUE(fe::update_check_state());
  EXPECT_TRUE(fe::notify_update_available()) << "answers the previous flag";
  fe::reset_update_check();
}

TEST(UpdateNames, TheClientIsLookedUpUnderItsPlainName) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"/games/q/Dunmarch", "Dunmarch"},
      {"/games/q/Dunmarch.exe", "Dunmarch.exe"},
      {"/games/q/Play Oathmere.exe", "Dunmarch.exe"},
      {"/games/q/PLAY OATHMERE.EXE", "Dunmarch.exe"},
      {"/games/q/play oathmere", "Dunmarch"},
      {"C:\\Games\\Play Oathmere.exe", "Dunmarch.exe"},
      {"/games/q/Dunmarch_beta", "Dunmarch_beta"},
      {"Dunmarch", "Dunmarch"},
  };
  for (const Case& c : cases) EXPECT_EQ(fe::client_manifest_name(c.path), c.name) << c.path;
}

}  // namespace
