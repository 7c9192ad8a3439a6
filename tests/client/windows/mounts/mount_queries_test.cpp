// Which mount a character rides, how much higher its rider sits, the dump's
// two-second window and the file names a server-given name may produce.
#include "client/windows/mounts/mount_queries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/console_lines.h"
#include "client/windows/mounts/mount_data.h"
#include "client/world/render/entity_render_state.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// These tests check how a character's render state leads to a mount id and a rider offset, when a
// dump window is open, and what its files are called. The helper below builds a state from the
// three fields the queries are tested with. The offset tests first load a data file into the
// shared mount table and empty that table afterwards. The dump tests depend on one deadline kept
// between calls, so those that use it start from fresh statics.
CEntityRenderState rider(int owner_type, int mount_byte, int motion = 0) {
  CEntityRenderState s;
  s.owner_type = static_cast<std::int16_t>(owner_type);
  s.kind_a = static_cast<std::uint8_t>(mount_byte);
  s.motion = static_cast<std::uint8_t>(motion);
  return s;
}

TEST(MountQueries, OnlyPlayerLooksCarryAMountId) {
  // Owner types 1, 4 and 6 carry the mount byte through, while -1, 0, 7 and 10 give 0 whatever the
  // byte says. A byte above 24 also gives 0, as 25 and 255 show.
  const struct {
    int owner, byte, id;
  } cases[] = {
      {1, 3, 3},  {6, 24, 24}, {4, 1, 1}, {1, 0, 0},  {1, 25, 0},
      {1, 255, 0}, {7, 3, 0},  {10, 5, 0}, {0, 3, 0}, {-1, 3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mount_id_of(rider(c.owner, c.byte)), c.id) << c.owner << " " << c.byte;
  }
}

class MountRiderOffset : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    // The load prints a summary line, which is swallowed here to keep the test output quiet.
    qm::console::set_line_sink([](std::string_view) {});
    fs::create_directories(dir_.path() / "sprites/mounts");
    // Six animations are declared so that the WALK seat of mount 3 is really stored. With a count
    // of 1 it would be ignored on loading, and the case that only WAIT matters would prove
    // nothing.
    std::ofstream(dir_.path() / kMountDataFile) << R"({"anims": [1,2,3,4,5,6], "frames": 8,
      "mounts": [
        {"id": 1, "pak": "flat"},
        {"id": 2, "pak": "tall", "saddle": {"WAIT": {"3": [[4, -30]]}}},
        {"id": 3, "pak": "late", "saddle": {"WAIT": {"1": [[0, 0], [0, -30]]},
                                            "WALK": {"1": [[0, -60]]}}},
        {"id": 4, "pak": "low", "saddle": {"WAIT": {"2": [[0, 12]]}}},
        {"id": 5, "pak": "many", "saddle": {"WAIT": {"1": [[0, -10]], "8": [[0, -25]]}}},
        {"id": 6, "pak": "huge", "saddle": {"WAIT": {"5": [[0, -1e30]]}}}]})";
    ASSERT_TRUE(load_mount_data(kMountDataFile));
  }
  void TearDown() override {
    // Later suites must not find these mounts.
    load_mount_data("sprites/mounts/none.json");
    // Taken out only after the load of the absent file, whose console message still goes to the
    // silent sink.
    qm::console::set_line_sink({});
    qm::shared::data::reset_packaged_layout_cache();
  }

  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(MountRiderOffset, ComesFromTheHighestWaitingSeat) {
  // The highest seat is the smallest y over the eight directions in frame 0 of WAIT. A male rider
  // gets -y - 18 and a female one -y - 15, never less than 0: y -30 gives 12 and 15, and y -25
  // gives 7. The seat at -1e30 is clamped to -4096 on loading, so it gives 4096 - 18 = 4078.
  const struct {
    const char* what;
    int owner, mount, motion, offset;
  } cases[] = {
      {"all seats at 0", 1, 1, 0, 0},
      {"seat y -30, male", 1, 2, 0, 12},
      {"seat y -30, female", 4, 2, 0, 15},
      {"seat y -30, female 6", 6, 2, 0, 15},
      {"walking changes nothing", 1, 2, 1, 12},
      {"dead", 1, 2, 10, 0},
      {"only frame 0 of WAIT counts", 1, 3, 0, 0},
      {"a seat below the feet", 1, 4, 0, 0},
      {"the highest of the directions", 1, 5, 0, 7},
      {"no such mount", 1, 9, 0, 0},
      {"a monster", 7, 2, 0, 0},
      {"mount byte 25", 1, 25, 0, 0},
      {"a seat beyond reason is read clamped", 1, 6, 0, 4097 - 19},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mount_rider_offset(rider(c.owner, c.mount, c.motion)), c.offset) << c.what;
  }
}

TEST(MountDump, OnlyTheLastCommandsTwoSecondsDump) {
  // The deadline outlives a test, so without this an earlier dump could make the first two checks
  // fail.
  qm::test::FreshStatics fresh;
  EXPECT_FALSE(mount_dump_active(0));
  EXPECT_FALSE(mount_dump_active(1500));
  start_mount_dump(1000);
  EXPECT_TRUE(mount_dump_active(1000));
  EXPECT_TRUE(mount_dump_active(2999));
  // The end is exclusive: a start at 1000 covers 1000 to 2999.
  EXPECT_FALSE(mount_dump_active(3000));
  start_mount_dump(2000);  // a second command one second later
  // The second command replaces the deadline and does not add to it: 2000 + 2000, not 3000 + 2000.
  EXPECT_EQ(mount_dump_deadline(), 4000u);
  EXPECT_TRUE(mount_dump_active(3999));
  EXPECT_FALSE(mount_dump_active(4000));
}

TEST(MountDump, TheWindowSurvivesTheClockWrapping) {
  qm::test::FreshStatics fresh;
  // The deadline wraps to 0x6D0, which is smaller than the start. A plain "now < deadline" would
  // already be false at 0xFFFFFFF0, so the comparison has to work on the wrapped difference.
  start_mount_dump(0xFFFFFF00u);
  EXPECT_TRUE(mount_dump_active(0xFFFFFFF0u));
  EXPECT_TRUE(mount_dump_active(0x100u));
  EXPECT_FALSE(mount_dump_active(0xFFFFFF00u + kMountDumpSpanMs));
}

TEST(MountDump, FileNamesKeepOnlySafeBytesOfTheServersName) {
  // Letters, digits, '-' and '_' stay, and each other byte becomes one '_', so the six bytes of
  // "../../" give six underscores and the two-byte é gives two. The name ends at a NUL byte and
  // after 32 bytes. Directions are held to 1 to 8: 0 becomes 1 and 99 becomes 8.
  const struct {
    std::string name;
    int direction;
    const char* base;
  } cases[] = {
      {"cora", 4, "logs/mountdump/cora_d4"},
      {"A-z_9", 1, "logs/mountdump/A-z_9_d1"},
      {"../../etc", 2, "logs/mountdump/______etc_d2"},
      {"a/b\\c:d", 3, "logs/mountdump/a_b_c_d_d3"},
      {"", 5, "logs/mountdump/_d5"},
      {std::string("ab\0cd", 5), 6, "logs/mountdump/ab_d6"},
      {std::string(40, 'x'), 7, "logs/mountdump/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx_d7"},
      {"\xC3\xA9l", 8, "logs/mountdump/__l_d8"},
      {"two words", 0, "logs/mountdump/two_words_d1"},
      {"cora", 99, "logs/mountdump/cora_d8"},
  };
  for (const auto& c : cases) EXPECT_EQ(mount_dump_base_name(c.name, c.direction), c.base);
}

}  // namespace
