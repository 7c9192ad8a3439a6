// Monster effect files read from a temporary folder: which names are
// indexed, which file of a type wins, the readers' defaults and floors, and
// the files that must leave their monster without effects.
#include "client/effects/sprite_fx/monster_fx_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Parts of the logged warnings, in the program's own wording. The tests count log entries by them,
// so a reworded warning has to be changed here too.
constexpr const char* kMissingPage = "falta una pagina de";
constexpr const char* kUnreadable = "no se pudo leer";

// The stream closes on return, so the text is on disk before a scan reads the folder.
void write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A usable file: one page and one attack frame facing north.
std::string effect_json(int type, const std::string& pages = R"(["p.png"])",
                        const std::string& extra = "") {
  // The extra text goes right behind the page list, so it must begin with its own comma.
  return R"({"type_id": )" + std::to_string(type) + R"(, "pages": )" + pages + extra +
         R"(, "attack": {"dirs": [[[0,0,0,8,8]],[],[],[],[],[],[],[]]}})";
}

// The effect table and the page maker outlive a single test, so both are reset on the way in and
// out; otherwise one test's types would be found by the next.
class MonsterFxFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    monster_fx::clear_effect_files();
    // Accepts any bytes and leaves the texture unset, so pages load without a graphics context and
    // p.png can hold plain text.
    monster_fx::set_page_maker([](const std::vector<std::uint8_t>&, std::unique_ptr<sf::Texture>&) { return true; });
    write(dir_.path() / "p.png", "page");
  }
  void TearDown() override {
    monster_fx::clear_effect_files();
    monster_fx::set_page_maker({});
  }
  const fs::path& folder() const { return dir_.path(); }

  qm::test::TempDir dir_;
};

TEST_F(MonsterFxFiles, IndexTakesOnlyLowerCasePrefixAndJsonEndings) {
  struct Case {
    const char* name;
    int type;
    bool indexed;
  };
  // Every name has its own type number, so a lookup tells which file was taken. The refused names
  // differ from a good one by capitals in the prefix or ending, another ending, or the missing
  // underscore.
  const Case cases[] = {
      {"M2FX_a.json", 1, false},       {"m2fx_a.txt", 2, false},       {"m2fxa.json", 3, false},
      {"m2fx_a.json.vrndata", 4, true}, {"m2fx_b.json", 5, true},        {"m2fx_c.JSON", 6, false},
  };
  for (const Case& c : cases) write(folder() / c.name, effect_json(c.type));
  monster_fx::scan_effect_files(folder());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(monster_fx::find(c.type) != nullptr, c.indexed);
  }
}

TEST_F(MonsterFxFiles, LaterListedFileOfATypeWins) {
  write(folder() / "m2fx_one.json", effect_json(7));
  write(folder() / "m2fx_two.json", effect_json(7));
  std::string last;
  // The order of a directory listing is unspecified, so the test lists the folder itself and takes
  // the last match instead of assuming that m2fx_two comes second. The prefix check passes over
  // p.png.
  for (const auto& entry : fs::directory_iterator(folder())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("m2fx_", 0) == 0) last = entry.path().string();
  }
  monster_fx::scan_effect_files(folder());
  const monster_fx::EffectDef* def = monster_fx::find(7);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->path, last);
}

TEST_F(MonsterFxFiles, TypeIsSixteenBitsSignExtended) {
  // 65535 is 0xFFFF, which as a signed 16-bit number is -1. The lookup does not convert its
  // argument, so asking for 65535 finds nothing.
  write(folder() / "m2fx_a.json", effect_json(65535));
  monster_fx::scan_effect_files(folder());
  EXPECT_NE(monster_fx::find(-1), nullptr);
  EXPECT_EQ(monster_fx::find(65535), nullptr);
}

TEST_F(MonsterFxFiles, MissingFolderGivesNoEffectsAndOneWarning) {
  qm::test::LogCapture log;
  monster_fx::scan_effect_files(folder() / "nowhere");
  EXPECT_EQ(monster_fx::find(1), nullptr);
  EXPECT_EQ(monster_fx::find(2), nullptr);
  // The scan gives the warning; the two failed lookups after it add none.
  EXPECT_EQ(log.count("[MetinMobFx]"), 1u);
}

TEST_F(MonsterFxFiles, FileWithoutIntegerTypeIsLeftOutWithItsWarning) {
  write(folder() / "m2fx_a.json", R"({"type_id": "9"})");
  write(folder() / "m2fx_b.json", "not json");
  // Capture starts before the scan because a type that is no integer, or text that is not JSON, is
  // reported while the folder is indexed. Page faults come later, at the first lookup.
  qm::test::LogCapture log;
  monster_fx::scan_effect_files(folder());
  EXPECT_EQ(log.count("m2fx_a.json " + std::string(kUnreadable)), 1u);
  EXPECT_EQ(log.count("m2fx_b.json " + std::string(kUnreadable)), 1u);
}

TEST(MonsterFxReaders, DirsMustHoldEightLists) {
  // With seven lists the whole block is refused, including the good frame in the first one, rather
  // than the missing direction being filled in.
  const monster_fx::AnimBlock seven = monster_fx::parse_anim_text(R"({"dirs": [[[0,0,0,4,4]],[],[],[],[],[],[]]})");
  for (const auto& list : seven.dirs) EXPECT_TRUE(list.empty());
  EXPECT_FALSE(seven.present);
  const monster_fx::AnimBlock eight =
      monster_fx::parse_anim_text(R"({"dirs": [[],[],[[0,0,0,4,4]],[],[],[],[],[]]})");
  EXPECT_EQ(eight.dirs[2].size(), 1u);
  EXPECT_TRUE(eight.present);
}

TEST(MonsterFxReaders, FrameTimesAndSpeedAreFloored) {
  struct Case {
    const char* text;
    std::int32_t ms;
    float speed;
    std::int32_t fly_ms;
  };
  // Missing values give 66 ms and speed 0.5. Values that are too small are raised to 1 ms and
  // 0.05, so a frame time is never 0, and fractions are cut: 40.9 becomes 40.
  const Case cases[] = {
      {R"({})", 66, 0.5f, 66},
      {R"({"ms": 0, "projectile": {"speed": 0.01, "fly": {"ms": 0}}})", 1, 0.05f, 1},
      {R"({"ms": 1, "projectile": {"speed": 0.05, "fly": {"ms": 1}}})", 1, 0.05f, 1},
      {R"({"ms": 2, "projectile": {"speed": 0.2, "fly": {"ms": 40.9}}})", 2, 0.2f, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const monster_fx::AnimBlock block = monster_fx::parse_anim_text(c.text);
    EXPECT_EQ(block.ms, c.ms);
    EXPECT_FLOAT_EQ(block.speed, c.speed);
    EXPECT_EQ(block.fly.ms, c.fly_ms);
  }
}

TEST(MonsterFxReaders, SlicesAndFrames) {
  // A slice is page, x, y, width, height and two offsets, which default to 0. A frame is either a
  // list of slices or one slice written flat, as in the second entry, where the eighth number is
  // ignored. Entries that give no slice stay as empty frames, so the six entries keep their places
  // in the animation.
  const monster_fx::FrameList frames = monster_fx::parse_frames_text(
      R"([[[0,1,2,0,5,1,1],[1,1,2,3,4]], [2,3,4,5,6,7,8,9], [], 5, [[0,0,0,2.7,"x",1]], [0,0,0,-1,1]])");
  ASSERT_EQ(frames.size(), 6u);
  ASSERT_EQ(frames[0].size(), 1u);  // the width-0 slice is dropped
  EXPECT_EQ(frames[0][0], (monster_fx::Slice{1, 1, 2, 3, 4, 0, 0}));
  ASSERT_EQ(frames[1].size(), 1u);
  EXPECT_EQ(frames[1][0], (monster_fx::Slice{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(frames[2].empty());
  EXPECT_TRUE(frames[3].empty());
  EXPECT_TRUE(frames[4].empty());  // "x" as the height counts 0
  EXPECT_TRUE(frames[5].empty());
  // Anything but a list at the top gives no frames at all.
  EXPECT_TRUE(monster_fx::parse_frames_text(R"({"a": 1})").empty());
}

TEST(MonsterFxReaders, ProjectileReleasesAndFlags) {
  // Without a list of releases, release_ms and from make up a single release. A from entry needs
  // both numbers: [3] becomes (0, 0), not (3, 0).
  const monster_fx::AnimBlock own = monster_fx::parse_anim_text(
      R"({"projectile": {"release_ms": 30, "from": [[1,2],[3],[4,5],[6,7],[8,9],[10,11],[12,13],[14,15]],
          "hit": {"frames": [[0,0,0,4,4]]}}})");
  EXPECT_TRUE(own.present);  // no frames of its own, but a projectile that has some
  EXPECT_TRUE(own.has_projectile);
  ASSERT_EQ(own.releases.size(), 1u);
  EXPECT_EQ(own.releases[0].ms, 30);
  EXPECT_EQ(own.releases[0].from[0], (std::array<std::int32_t, 2>{1, 2}));
  EXPECT_EQ(own.releases[0].from[1], (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_EQ(own.releases[0].from[7], (std::array<std::int32_t, 2>{14, 15}));

  // The list takes the place of release_ms, so 30 does not appear. The entry 3 is no object and is
  // skipped, an empty object gets 0 ms, and a negative time is kept. In shake_ms the text is
  // dropped and 20.5 is cut to 20.
  const monster_fx::AnimBlock listed = monster_fx::parse_anim_text(
      R"({"shake_ms": [10, "x", 20.5], "projectile": {"release_ms": 30, "releases": [{"ms": -5}, 3, {}],
          "rotate": true, "fly": {"frames": [[0,0,0,4,4]]}}})");
  ASSERT_EQ(listed.releases.size(), 2u);
  EXPECT_EQ(listed.releases[0].ms, -5);
  EXPECT_EQ(listed.releases[1].ms, 0);
  EXPECT_TRUE(listed.rotate);
  EXPECT_EQ(listed.shake_ms, (std::vector<std::int32_t>{10, 20}));

  // A speed alone does not make a projectile: neither its flight nor its hit has frames to show.
  const monster_fx::AnimBlock empty = monster_fx::parse_anim_text(R"({"projectile": {"speed": 2}})");
  EXPECT_FALSE(empty.has_projectile);
  EXPECT_FALSE(empty.present);
}

TEST_F(MonsterFxFiles, MissingSecondPageLeavesNoEffects) {
  write(folder() / "m2fx_a.json", effect_json(3, R"(["p.png", "gone.png"])"));
  monster_fx::scan_effect_files(folder());
  // Started after the scan, so the warning counted below comes from the lookup: pages are loaded
  // when a type is first asked for. One missing page spoils the whole definition, and that result
  // is remembered.
  qm::test::LogCapture log;
  EXPECT_EQ(monster_fx::find(3), nullptr);
  EXPECT_EQ(monster_fx::find(3), nullptr);  // not retried
  EXPECT_EQ(log.count(kMissingPage), 1u);
}

TEST_F(MonsterFxFiles, PageNamesLeavingTheFolderAreMissingPages) {
  fs::create_directories(folder() / "fx");
  // The file really exists one level above the scanned folder, so the refusal comes from the page
  // name and not from an absent file.
  write(folder() / "outside.png", "page");
  const std::string absolute = (folder() / "outside.png").string();
  // Covers a step up, an absolute path, a path that goes down first but ends outside, a number and
  // an empty name. They become types 20 to 24, with one warning apiece.
  const std::string pages[] = {R"(["../outside.png"])", "[\"" + absolute + "\"]", R"(["a/../../outside.png"])",
                               R"([7])", R"([""])"};
  int type = 20;
  for (const std::string& list : pages) {
    write(folder() / "fx" / ("m2fx_" + std::to_string(type) + ".json"), effect_json(type, list));
    ++type;
  }
  monster_fx::scan_effect_files(folder() / "fx");
  qm::test::LogCapture log;
  for (int t = 20; t < type; ++t) EXPECT_EQ(monster_fx::find(t), nullptr) << t;
  EXPECT_EQ(log.count(kMissingPage), static_cast<std::size_t>(type - 20));
}

TEST_F(MonsterFxFiles, WrongTypesMakeTheFileUnusableWithoutThrowing) {
  // The first four bodies each hold a drawable frame and one value of the wrong type: text for ms,
  // a number for rotate, a list for scale, null for the hit's ms. A missing value would get its
  // default, but a wrong one rejects the file.
  const std::string bodies[] = {
      R"({"type_id": 30, "pages": ["p.png"], "attack": {"ms": "slow", "dirs": [[[0,0,0,8,8]],[],[],[],[],[],[],[]]}})",
      R"({"type_id": 31, "pages": ["p.png"], "magic": {"projectile": {"rotate": 1, "fly": {"frames": [[0,0,0,4,4]]}}}})",
      R"({"type_id": 32, "scale": [1], "pages": ["p.png"], "attack": {"dirs": [[[0,0,0,8,8]],[],[],[],[],[],[],[]]}})",
      R"({"type_id": 33, "pages": ["p.png"], "attack": {"projectile": {"hit": {"ms": null, "frames": [[0,0,0,4,4]]}}}})",
      "[1, 2]",
  };
  int i = 0;
  for (const std::string& body : bodies) write(folder() / ("m2fx_w" + std::to_string(i++) + ".json"), body);
  monster_fx::scan_effect_files(folder());
  qm::test::LogCapture log;
  for (int t = 30; t <= 33; ++t) {
    EXPECT_NO_THROW(EXPECT_EQ(monster_fx::find(t), nullptr)) << t;
    // Asked after the failed lookup, this must answer false without loading the file again, which
    // would raise the count below.
    EXPECT_FALSE(monster_fx::has_attack_projectile(t));
  }
  // Four, not five: the body that is a bare list has no type, so it was dealt with during the
  // scan, before the capture began.
  EXPECT_EQ(log.count(kUnreadable), 4u);
}

TEST_F(MonsterFxFiles, AttackProjectileIsAskedOfTheDefinition) {
  write(folder() / "m2fx_a.json",
        R"({"type_id": 40, "pages": ["p.png"], "attack": {"projectile": {"fly": {"frames": [[0,0,0,4,4]]}}}})");
  write(folder() / "m2fx_b.json", effect_json(41));
  monster_fx::scan_effect_files(folder());
  // The three types are one whose projectile has flight frames, one with body frames alone, and
  // one without a file, which answers false like the second.
  EXPECT_TRUE(monster_fx::has_attack_projectile(40));
  EXPECT_FALSE(monster_fx::has_attack_projectile(41));
  EXPECT_FALSE(monster_fx::has_attack_projectile(42));
  const monster_fx::EffectDef* def = monster_fx::find(40);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->pages.size(), 1u);
  // The file has no magic block, so that animation stays absent although the attack is usable.
  EXPECT_FALSE(def->magic.present);
}

}  // namespace
