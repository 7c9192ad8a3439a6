// The mount data file: sprite blocks per distinct archive, counts clamped,
// frame times, seat tables, sounds, and entries of the wrong shape skipped
// with a warning.
#include "client/windows/mounts/mount_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/assets/install_layout.h"
#include "client/base/console_lines.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Each test writes a small JSON file into a temporary working directory, loads it and reads the
// outcome back through find_mount_def, mount_pak_list, the captured console text and the captured
// log. The loaded mounts live outside the fixture, so a test has to call load before it queries,
// and each load replaces what the one before it left. Damage is handled at three levels: a file
// without usable mounts makes the load answer false, a malformed entry is dropped with a warning,
// and a number out of range is clamped. The expected numbers rest on sprite blocks that start at
// 40000 and lie 240 apart.
class MountData : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before and after each test, so that no layout cached under another directory is used
    // here and none from this temporary directory stays behind.
    qm::shared::data::reset_packaged_layout_cache();
    // The sink captures this, so TearDown has to take it out again before the fixture is
    // destroyed. Lines are appended as they come, which lets a test compare the whole output of
    // one load.
    qm::console::set_line_sink([this](std::string_view line) { console_ += line; });
  }
  void TearDown() override {
    qm::console::set_line_sink({});
    qm::shared::data::reset_packaged_layout_cache();
  }
  // Writes the text where the loader looks, relative to the working directory, and returns the
  // loader's own answer. The console text is cleared first, so console_ holds just the lines of
  // the latest load.
  bool load(const std::string& text) {
    fs::create_directories(dir_.path() / "sprites/mounts");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before load_mount_data opens the file.
    std::ofstream(dir_.path() / kMountDataFile) << text;
    console_.clear();
    return load_mount_data(kMountDataFile);
  }

  qm::test::TempDir dir_;
  // Has to stay below dir_: members are built in declaration order and this one needs the finished
  // path. On destruction it goes first, while the directory still exists.
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
  std::string console_;
};

// Seven entries give four blocks. "horse.pak" and "horse" are one archive because the .pak ending
// is cut, "wolf.vrn" keeps its ending, and a bare ".pak" stays as it is. Id 0 and the empty pak
// take no block.
TEST_F(MountData, SetsBlocksAndDefinitions) {
  ASSERT_TRUE(load(R"({"anims": {"WAIT":1,"WALK":1,"RUN":1,"ATTACK":1,"DAMAGE":1,"DEAD":1,"X":1},
      "frames": 40, "mounts": [
      {"id": 1, "pak": "horse.pak", "frame_ms": {"WAIT": 0, "RUN": 50}},
      {"id": 2, "pak": "wolf.vrn"}, {"id": 3, "pak": "horse"}, {"id": 0, "pak": "zero"},
      {"id": 4, "pak": ""}, {"id": 5, "pak": ".pak"}, {"id": 1, "pak": "later"}]})"));
  const auto sets = mount_pak_list();
  ASSERT_EQ(sets.size(), 4u);
  // The blocks follow the order of first appearance: 40000 + 240 * k for k = 0 to 3. "later" has
  // one although its entry repeats id 1 and loses the definition to "horse".
  const struct {
    const char* archive;
    std::int32_t first;
  } expected[] = {{"horse", 40000}, {"wolf.vrn", 40240}, {".pak", 40480}, {"later", 40720}};
  for (std::size_t i = 0; i < sets.size(); ++i) {
    EXPECT_EQ(sets[i].pak, expected[i].archive);
    EXPECT_EQ(sets[i].sprite_base, expected[i].first);
  }
  const MountDef* horse = find_mount_def(1);
  ASSERT_NE(horse, nullptr);
  EXPECT_EQ(horse->pak, "horse");
  // Seven animation names are cut to 6 and 40 frames to 16.
  EXPECT_EQ(horse->animation_count, 6);
  EXPECT_EQ(horse->frame_count, 16);
  // WAIT was given as 0 and is raised to 1, and RUN keeps its 50. The other four are not in the
  // text, so they show the defaults.
  EXPECT_EQ(horse->frame_ms, (std::array<std::int32_t, 6>{1, 100, 50, 125, 63, 271}));
  EXPECT_EQ(find_mount_def(3)->sprite_base, 40000);
  EXPECT_EQ(find_mount_def(0), nullptr);
  EXPECT_EQ(find_mount_def(4), nullptr);
  // The count of mounts is of accepted entries, not distinct ids: ids 1, 2, 3, 5 and the repeated
  // 1 make five.
  EXPECT_NE(console_.find("[mount_data] 5 monturas, 4 paks\n"), std::string::npos) << console_;
}

TEST_F(MountData, CountsClampAndDefault) {
  // The animation count is the number of members in "anims", held between 1 and 6; null, a string
  // or no value gives 1. The frame count falls back to 8 when it is missing or not a number, so
  // "9" in quotes gives 8, while 0 and -3 are numbers and are raised to 1.
  const struct {
    const char* head;
    std::int32_t anims;
    std::int32_t frames;
  } cases[] = {
      {R"("anims": null, "frames": 0)", 1, 1}, {R"("anims": "x", "frames": -3)", 1, 1},
      {R"("anims": [1,2,3,4,5,6,7,8])", 6, 8}, {R"("frames": 5)", 1, 5},
      {R"("anims": [1,2], "frames": "9")", 2, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    // Id 7 is used in each round. Within one file the first entry of an id wins, so the changing
    // counts also show that a load starts from an empty table.
    ASSERT_TRUE(load(std::string("{") + c.head + R"(, "mounts": [{"id": 7, "pak": "p"}]})"));
    const MountDef* def = find_mount_def(7);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->animation_count, c.anims);
    EXPECT_EQ(def->frame_count, c.frames);
  }
}

TEST_F(MountData, BadEntriesAreSkippedWithAWarning) {
  // No value is coerced: the id "1" and the id true are both errors, not id 1. A path leaves the
  // folder with "..", with a leading slash, or with backslashes as separators; the doubled
  // backslashes reach the loader as a\..\p. One wrong value deep inside a seat table or a sound
  // list costs the whole entry, not just that value.
  const struct {
    const char* entry;
    const char* why;
  } cases[] = {
      {R"({"id": "1", "pak": "p"})", "type_error"},
      {R"({"id": 1, "pak": 5})", "type_error"},
      {R"({"id": 1, "pak": "p", "name": []})", "type_error"},
      {R"({"id": 1, "pak": "p", "frame_ms": {"WAIT": "fast"}})", "type_error"},
      {R"({"id": 1, "pak": "../p.vrn"})", "leaves the mounts folder"},
      {R"({"id": 1, "pak": "/abs/p.vrn"})", "leaves the mounts folder"},
      {R"({"id": 1, "pak": "a\\..\\p"})", "leaves the mounts folder"},
      {R"(17)", "not an object"},
      {R"({"id": true, "pak": "p"})", "type_error"},
      {R"({"id": 1, "pak": "p", "frame_ms": {"WAIT": null}})", "type_error"},
      {R"({"id": 1, "pak": "p", "saddle": {"WAIT": 3}})", "type_error"},
      {R"({"id": 1, "pak": "p", "saddle": {"WAIT": {"1": {"0": [1, 2]}}}})", "type_error"},
      {R"({"id": 1, "pak": "p", "saddle": {"WAIT": {"2": [5]}}})", "type_error"},
      {R"({"id": 1, "pak": "p", "saddle": {"WAIT": {"8": [[1, "2"]]}}})", "type_error"},
      {R"({"id": 1, "pak": "p", "saddle": {"WAIT": {"1": [[null, 2]]}}})", "type_error"},
      {R"({"id": 1, "pak": "p", "sounds": {"walk": "step"}})", "type_error"},
      {R"({"id": 1, "pak": "p", "sounds": {"dead": [["fall", "late"]]}})", "type_error"},
      {R"({"id": 1, "pak": "p", "sounds": {"idle": 5}})", "type_error"},
      {R"({"id": 1, "pak": "p", "sounds": {"damage": 5}})", "type_error"},
      {R"({"id": 1, "pak": "p", "sounds": {"mount": ["neigh"]}})", "type_error"},
      {R"({"id": 1, "pak": "p", "sounds": {"mount": null}})", "type_error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // A new capture for each case, since the counts below expect exactly one warning and would
    // otherwise add up over the loop.
    qm::test::LogCapture log;
    // The bad entry comes first and a good one follows, so the load still answers true and the
    // loader must go on after the failure.
    EXPECT_TRUE(load(std::string(R"({"mounts": [)") + c.entry + R"(, {"id": 2, "pak": "good"}]})"));
    EXPECT_EQ(find_mount_def(1), nullptr);
    ASSERT_NE(find_mount_def(2), nullptr);
    // The good mount gets the very first block, which shows that a refused entry does not use up
    // sprite numbers.
    EXPECT_EQ(find_mount_def(2)->sprite_base, 40000);
    EXPECT_EQ(log.count("mount_data: entry 0 skipped"), 1u) << log.text();
    EXPECT_EQ(log.count(c.why), 1u) << log.text();
  }
}

// JSON numbers may exceed 32 bits, so they have to be clamped before the conversion to an integer.
// A plain cut of 18446744073709551615 to 32 bits would give -1 and lose the entry as a
// non-positive id.
TEST_F(MountData, HugeNumbersClampInsteadOfOverflowing) {
  ASSERT_TRUE(load(R"({"anims": [1], "mounts": [{"id": 1e300, "pak": "a"}, {"id": 9, "pak": "b",
      "frame_ms": {"WAIT": 1e300}}, {"id": -1e300, "pak": "c"}, {"id": 18446744073709551615, "pak": "d"}]})"));
  // 1e300 becomes the largest 32-bit value, which is still a valid id.
  EXPECT_NE(find_mount_def(2147483647), nullptr);
  ASSERT_NE(find_mount_def(9), nullptr);
  EXPECT_EQ(find_mount_def(9)->frame_ms[0], 2147483647);
  // The archives a, b and d remain. The id -1e300 stays negative after clamping, so c is dropped
  // before it gets a block.
  EXPECT_EQ(mount_pak_list().size(), 3u);
}

TEST_F(MountData, MissingOrBrokenFileAnswersFalseAndEmpties) {
  ASSERT_TRUE(load(R"({"mounts": [{"id": 1, "pak": "p"}]})"));
  fs::remove(dir_.path() / kMountDataFile);
  // The next call goes to load_mount_data directly, because load would write the file again. The
  // clearing that load does has to be done by hand for the exact comparison below.
  console_.clear();
  EXPECT_FALSE(load_mount_data(kMountDataFile));
  EXPECT_EQ(console_, "[mount_data] no se encontro sprites/mounts/mounts.json\n");
  // A failed load also removes the mounts of the earlier good one, so callers never see stale
  // definitions.
  EXPECT_EQ(find_mount_def(1), nullptr);
  EXPECT_TRUE(mount_pak_list().empty());

  EXPECT_FALSE(load("{\"mounts\": [1,"));
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // parser's own message open.
  EXPECT_EQ(console_.rfind("[mount_data] sprites/mounts/mounts.json: ", 0), 0u) << console_;
  // These are all valid JSON, yet the load answers false: the root is not an object, "mounts" is
  // not a list, or the list is empty.
  for (const char* text : {"[]", "\"x\"", R"({"mounts": 3})", R"({"mounts": []})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(load(text));
  }
}

// One seat table read three ways: cut at the frame count, padded with (0, 0),
// states past the anim count and unknown directions ignored.
TEST_F(MountData, SeatTablesFollowTheCounts) {
  qm::test::LogCapture log;
  // Direction 1 has four pairs for three frames and loses the last. Directions "0" and "9" lie
  // outside 1 to 8. RUN and DEAD come after the two animations counted here, and "X" is no known
  // state, so even its wrong type does no harm. Booleans count as numbers: [true, false] is read
  // as (1, 0).
  ASSERT_TRUE(load(R"({"anims": ["WAIT", "WALK"], "frames": 3, "mounts": [{"id": 1, "pak": "a", "saddle": {
      "WAIT": {"1": [[1, 2], [3, 4], [5, 6], [7, 8]], "2": [[9, 10]], "8": [[-1.5, 2.25]], "9": [[50, 50]],
               "0": [[60, 60]]},
      "WALK": {"3": [[true, false], [11, 12]], "4": [[5], [13, 14], []]},
      "RUN": {"1": [[70, 70]]}, "DEAD": {"1": [[80, 80]]}, "X": 4}}]})"));
  const MountDef* def = find_mount_def(1);
  ASSERT_NE(def, nullptr);
  const struct {
    int state;
    int direction;
    int frame;
    float x;
    float y;
  } seats[] = {
      {0, 1, 0, 1, 2},  {0, 1, 1, 3, 4},   {0, 1, 2, 5, 6},       {0, 1, 3, 0, 0},  {0, 2, 0, 9, 10},
      {0, 2, 1, 0, 0},  {0, 2, 2, 0, 0},   {0, 8, 0, -1.5, 2.25}, {0, 3, 0, 0, 0},  {1, 3, 0, 1, 0},
      {1, 3, 1, 11, 12}, {1, 4, 0, 0, 0},  {1, 4, 1, 13, 14},     {1, 4, 2, 0, 0},  {2, 1, 0, 0, 0},
      {5, 1, 0, 0, 0},
  };
  int marked = 0;
  for (const auto& s : seats) {
    SCOPED_TRACE(testing::Message() << s.state << "/" << s.direction << "/" << s.frame);
    // Directions are numbered from 1 in the file and stored from 0, hence the minus one.
    const auto& seat = def->saddle[s.state][s.direction - 1][s.frame];
    EXPECT_EQ(seat[0], s.x);
    EXPECT_EQ(seat[1], s.y);
  }
  // Walks the whole table to catch a seat stored in the wrong place, which the list above would
  // miss. The sum is 3 + 1 + 1 for WAIT directions 1, 2 and 8, and 2 + 1 for WALK directions 3 and
  // 4.
  for (const auto& state : def->saddle)
    for (const auto& direction : state)
      for (const auto& seat : direction) marked += seat[0] != 0.0f || seat[1] != 0.0f;
  EXPECT_EQ(marked, 8);  // the non-zero seats listed above, nothing else
  // Both short pairs of the WALK direction 4 are refused in one line.
  EXPECT_EQ(log.count("mount_data: entry 0: 2 seat pair(s) of fewer than two numbers left at (0, 0)"), 1u)
      << log.text();
}

TEST_F(MountData, SeatsAndCuePositionsClamp) {
  // 1e300 and 1e39 are both beyond the range of float, so the limit has to be applied while the
  // value is still a double. 4096.5 is cut to 4096, while -4095.5 is inside the limit and keeps
  // its fraction.
  ASSERT_TRUE(load(R"({"anims": [1], "frames": 4, "mounts": [{"id": 1, "pak": "a",
      "saddle": {"WAIT": {"1": [[1e300, -1e300], [4096.5, -4095.5], [-0.0, 1e-40], [1e39, 3]]}},
      "sounds": {"walk": [["far", 1e300], ["near", -1e300]], "dead": [["fall", 12.5]]}}]})"));
  const MountDef* def = find_mount_def(1);
  ASSERT_NE(def, nullptr);
  const std::array<float, 2> expected[] = {{4096, -4096}, {4096, -4095.5f}, {0, 0}, {4096, 3}};
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(def->saddle[0][0][k][0], expected[k][0]);
    // A tolerance is needed for 1e-40 alone: it is below the smallest normal float and may be kept
    // as a tiny value or end as zero.
    EXPECT_NEAR(def->saddle[0][0][k][1], expected[k][1], 1e-30);
  }
  ASSERT_EQ(def->walk_sounds.size(), 2u);
  EXPECT_EQ(def->walk_sounds[0].position, kMountValueLimit);
  EXPECT_EQ(def->walk_sounds[1].position, -kMountValueLimit);
  ASSERT_EQ(def->dead_sounds.size(), 1u);
  EXPECT_EQ(def->dead_sounds[0].position, 12.5f);
}

// Here the member itself has the wrong type, and the mount is kept with zero seats and no sounds.
// That differs from a wrong value inside a "saddle" or "sounds" object, which drops the entry.
TEST_F(MountData, SaddleOrSoundsOfAnotherShapeAreIgnored) {
  for (const char* member : {R"("saddle": 5)", R"("saddle": [[1, 2]])", R"("saddle": "WAIT")",
                             R"("saddle": null)", R"("sounds": 5)", R"("sounds": ["step"])",
                             R"("sounds": null)"}) {
    SCOPED_TRACE(member);
    qm::test::LogCapture log;
    ASSERT_TRUE(load(std::string(R"({"mounts": [{"id": 1, "pak": "a", )") + member + "}]}"));
    const MountDef* def = find_mount_def(1);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->saddle[0][0][0], (std::array<float, 2>{0, 0}));
    EXPECT_TRUE(def->walk_sounds.empty());
    EXPECT_TRUE(def->mount_sound.empty());
    // Ignoring the member is silent too: not one mount_data line may reach the log.
    EXPECT_EQ(log.count("mount_data"), 0u) << log.text();
  }
}

TEST_F(MountData, SoundsKeepCuesAndNames) {
  // A cue needs a list with a string first and a second element. "bare", ["one"], [3, "x"], [] and
  // 7 are passed over without losing the entry, extra elements are ignored, and true is read as
  // position 1.
  ASSERT_TRUE(load(R"({"mounts": [{"id": 1, "pak": "a", "sounds": {
      "walk": [["step", 0.5], "bare", ["one"], [3, "x"], [], ["two", 0.25, "extra"], ["hop", true], 7],
      "run": [["gallop", 0], ["gallop2", 0.5]],
      "dead": [["fall", 0.2], ["thud", 1.5], [null, 2]],
      "idle": ["neigh", 3, null, ["x"], "snort"], "idle_rare": ["whinny"],
      "damage": "hurt", "mount": "saddle_up", "other": 1}},
      {"id": 2, "pak": "a", "sounds": {}}]})"));
  const MountDef* def = find_mount_def(1);
  ASSERT_NE(def, nullptr);
  // The pointers lead into the loaded definition, so no further load may happen while this table
  // is in use.
  const struct {
    const std::vector<MountSoundCue>* list;
    std::vector<std::pair<std::string, float>> cues;
  } lists[] = {
      {&def->walk_sounds, {{"step", 0.5f}, {"two", 0.25f}, {"hop", 1.0f}}},
      {&def->run_sounds, {{"gallop", 0.0f}, {"gallop2", 0.5f}}},
      {&def->dead_sounds, {{"fall", 0.2f}, {"thud", 1.5f}}},
  };
  for (const auto& l : lists) {
    ASSERT_EQ(l.list->size(), l.cues.size());
    for (std::size_t i = 0; i < l.cues.size(); ++i) {
      EXPECT_EQ((*l.list)[i].name, l.cues[i].first);
      EXPECT_EQ((*l.list)[i].position, l.cues[i].second);
    }
  }
  // Only the strings of the list survive, in their order; 3, null and ["x"] are left out.
  EXPECT_EQ(def->idle_sounds, (std::vector<std::string>{"neigh", "snort"}));
  EXPECT_EQ(def->idle_rare_sounds, (std::vector<std::string>{"whinny"}));
  EXPECT_EQ(def->damage_sound, "hurt");
  EXPECT_EQ(def->mount_sound, "saddle_up");
  const MountDef* quiet = find_mount_def(2);
  ASSERT_NE(quiet, nullptr);
  EXPECT_TRUE(quiet->walk_sounds.empty() && quiet->run_sounds.empty() && quiet->dead_sounds.empty());
  EXPECT_TRUE(quiet->idle_sounds.empty() && quiet->idle_rare_sounds.empty());
  EXPECT_TRUE(quiet->damage_sound.empty() && quiet->mount_sound.empty());
}

TEST_F(MountData, PaksShareBasesAndTheFirstOfAnIdWins) {
  // "a.pak" meets "a" again and shares its block. The second entry of id 1 names b, which already
  // has one, so two blocks serve all four entries.
  ASSERT_TRUE(load(R"({"mounts": [{"id": 1, "pak": "a", "name": "first"}, {"id": 2, "pak": "b"},
      {"id": 3, "pak": "a.pak"}, {"id": 1, "pak": "b", "name": "second"}]})"));
  const struct {
    int id;
    std::int32_t base;
  } bases[] = {{1, 40000}, {2, 40240}, {3, 40000}};
  for (const auto& b : bases) {
    SCOPED_TRACE(b.id);
    ASSERT_NE(find_mount_def(b.id), nullptr);
    EXPECT_EQ(find_mount_def(b.id)->sprite_base, b.base);
  }
  const auto paks = mount_pak_list();
  ASSERT_EQ(paks.size(), 2u);
  EXPECT_EQ(paks[0].pak, "a");
  EXPECT_EQ(paks[1].pak, "b");
  EXPECT_EQ(find_mount_def(1)->name, "first");
  // Four entries are counted although there are only three ids. The exact comparison also rules
  // out any further console line.
  EXPECT_EQ(console_, "[mount_data] 4 monturas, 2 paks\n");
}

}  // namespace
