// The weapon-stow settings: the file read from text and from a data folder,
// which items a character carries on its back, and the kind an item's
// placement is taken from.
#include "client/effects/character/weapon_stow_config.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/effects/character/weapon_stow.h"
#include "client/windows/items/item.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace qm::test {
namespace {

using nlohmann::json;

// Only the fixed start of the failure line, so a test needs no knowledge of the reason that
// follows it. The no-file line begins "[WeaponStow] sin", so it does not contain this prefix and
// the two can be counted apart.
constexpr char kFailure[] = "[WeaponStow] weapon_stow.json: ";
constexpr char kNoFile[] = "[WeaponStow] sin contents/weapon_stow.json: las armas van en la mano";

// Two separate numberings. Display ids 40 to 42 are the keys of the file's "items"; the ids from
// 100 on are indexes into the game's item table. An equipped item carries one of each, so the
// cases can vary them independently.
constexpr int kSwordDisplay = 40;
constexpr int kShieldDisplay = 41;
constexpr int kWandDisplay = 42;
constexpr int kSword = 100;
constexpr int kShield = 101;
constexpr int kClaymore = 102;
constexpr int kRod = 103;

json frame(float x, float y, float angle) { return json::array({x, y, angle}); }

// One direction of `frames` sub-frames, each at (frame, -40, 5).
json direction(int frames) {
  json out = json::array();
  // x carries the frame's own number, so a test can tell which source frame ended up in a table
  // slot.
  for (int f = 0; f < frames; ++f) out.push_back(frame(static_cast<float>(f), -40.0f, 5.0f));
  return out;
}

// A file that loads whole: a sword, a shield and a wand, walk anchors for
// both looks.
json good_file() {
  // Eight directions of 32 frames fill all 256 slots of an anchor table, where slot = direction x
  // 32 + frame. Both looks get motion 2 only, which leaves every other motion without a table.
  json motion = json::array();
  for (int d = 0; d < 8; ++d) motion.push_back(direction(32));
  // The tests lean on what is left out here: with_shield_side, the sword's cy and nearly all of
  // the shield's fields must come from defaults. The sword's kind "sword" is deliberately not a
  // profile name; resolve_kind turns it into "espada" or "claymore" by the item worn.
  return json{
      {"general", {{"pitch", 30}, {"follow", 0.5}, {"with_shield_out", -0.1}, {"cast_wand", "oculta"}}},
      {"profiles",
       {{"espada", {10, 1, 0.8, 0.1, 0.05, 0.12, 0, 0.02}},
        {"claymore", {20, 0, 1.2, 0.1, 0.0, 0.2, 0, 0.03}},
        {"escudo", {0, 0, 0.6, 0.2, 0.0, 0.08, 0, 0.04}},
        {"varita", {5, 1, 0.4, 0.1, 0.0, 0.1, 0, 0.01}}}},
      {"rep_len", {{"espada", 1.0}}},
      {"ppu", {{"m", 64}, {"f", 60}}},
      {"items",
       {{std::to_string(kSwordDisplay), {{"k", "sword"}, {"a", 45}, {"cx", 0.4}, {"hand", 1.2}}},
        {std::to_string(kShieldDisplay), {{"k", "escudo"}}},
        {std::to_string(kWandDisplay), {{"k", "varita"}}}}},
      {"anchors", {{"m", {{"2", motion}}}, {"f", {{"2", motion}}}}},
  };
}

struct Loaded {
  WeaponStowConfig config;
  std::string log;
};

Loaded load_text(const std::string& text) {
  Loaded out;
  // The capture has to exist before the load to see its lines, and its text is copied out before
  // it goes away at the return.
  LogCapture log;
  WeaponStow::load_text(out.config, text);
  out.log = log.text();
  return out;
}
Loaded load_json(const json& file) { return load_text(file.dump()); }

bool has(const std::string& log, const std::string& needle) { return log.find(needle) != std::string::npos; }

TEST(WeaponStowLoad, AWholeFileFillsEveryFieldAndCountsAtLog) {
  const Loaded l = load_json(good_file());
  const WeaponStowConfig& c = l.config;
  EXPECT_TRUE(c.enabled);
  EXPECT_FLOAT_EQ(c.pitch, 30.0f);
  EXPECT_FLOAT_EQ(c.follow, 0.5f);
  EXPECT_FLOAT_EQ(c.with_shield_out, -0.1f);
  // The file has no with_shield_side, so this is the record's default.
  EXPECT_FLOAT_EQ(c.with_shield_side, 0.0f);
  EXPECT_TRUE(c.hide_wand_when_casting);
  EXPECT_FLOAT_EQ(c.ppu_m, 64.0f);
  EXPECT_FLOAT_EQ(c.ppu_f, 60.0f);
  ASSERT_EQ(c.profiles.count("claymore"), 1u);
  // A profile is a bare list read by position: tilt is the first number, length the third, depth
  // the sixth and thickness the eighth. Reordering the list in the file changes the meaning
  // without any error.
  const StowProfile& p = c.profiles.at("claymore");
  EXPECT_FLOAT_EQ(p.tilt, 20.0f);
  EXPECT_FLOAT_EQ(p.length, 1.2f);
  EXPECT_FLOAT_EQ(p.depth, 0.2f);
  EXPECT_FLOAT_EQ(p.thickness, 0.03f);
  EXPECT_FLOAT_EQ(c.rep_len.at("espada"), 1.0f);
  const StowItem& sword = c.items.at(kSwordDisplay);
  EXPECT_EQ(sword.kind, "sword");
  EXPECT_FLOAT_EQ(sword.a, 45.0f);
  EXPECT_FLOAT_EQ(sword.cx, 0.4f);
  EXPECT_FLOAT_EQ(sword.cy, 0.5f);  // left out: the default
  EXPECT_FLOAT_EQ(sword.l, 1.0f);
  EXPECT_FLOAT_EQ(sword.hand, 1.2f);
  // The last slot, 7 x 32 + 31 = 255: it proves that the final direction and frame are reached.
  // Its x is 31, the frame number.
  const StowAnchor& last = c.anchors_f.at(2)[7 * 32 + 31];
  EXPECT_TRUE(last.present);
  EXPECT_FLOAT_EQ(last.x, 31.0f);
  EXPECT_FLOAT_EQ(last.y, -40.0f);
  EXPECT_FLOAT_EQ(last.angle, 5.0f);
  EXPECT_TRUE(has(l.log, "[WeaponStow] 3 armas y escudos, 4 perfiles")) << l.log;
  EXPECT_FALSE(has(l.log, kFailure));
}

// Each case changes the whole file; `check` looks at what stayed.
struct FileCase {
  // `enabled` and `warns` are separate results. A readable file that gives nothing to stow, such
  // as one with ppu 0, ends with the service off but no failure line; a failed load has both the
  // service off and the line.
  const char* name;
  std::function<void(json&)> change;
  bool enabled;
  bool warns;
  std::function<void(const WeaponStowConfig&)> check;
};

TEST(WeaponStowLoad, FileTable) {
  // The cases pin down the reading order: general, profiles, rep_len, ppu, items, then anchors,
  // male before female. A failure stops there and nothing is rolled back, so what earlier stages
  // stored stays in the record and only `enabled` tells whether it may be used.
  const FileCase cases[] = {
      {"ppu 0 for one look stows nothing, quietly", [](json& f) { f["ppu"]["f"] = 0; }, false, false,
       [](const WeaponStowConfig& c) { EXPECT_EQ(c.items.size(), 3u); }},
      {"no items stows nothing, quietly", [](json& f) { f["items"] = json::object(); }, false, false, {}},
      {"no ppu ends at the third stage, the first two kept", [](json& f) { f.erase("ppu"); }, false, true,
       [](const WeaponStowConfig& c) {
         // Profiles and rep_len come before ppu and are kept; items come after it and were never
         // reached.
         EXPECT_EQ(c.profiles.size(), 4u);
         EXPECT_EQ(c.rep_len.size(), 1u);
         EXPECT_TRUE(c.items.empty());
       }},
      {"no general ends at once", [](json& f) { f.erase("general"); }, false, true,
       [](const WeaponStowConfig& c) {
         EXPECT_TRUE(c.profiles.empty());
         // 35 is the record's default; the file's 30 was never read.
         EXPECT_FLOAT_EQ(c.pitch, 35.0f);
       }},
      {"no rep_len keeps the profiles", [](json& f) { f.erase("rep_len"); }, false, true,
       [](const WeaponStowConfig& c) {
         EXPECT_EQ(c.profiles.size(), 4u);
         EXPECT_TRUE(c.items.empty());
       }},
      {"no female anchors keeps the male ones", [](json& f) { f["anchors"].erase("f"); }, false, true,
       [](const WeaponStowConfig& c) {
         EXPECT_EQ(c.anchors_m.size(), 1u);
         EXPECT_TRUE(c.anchors_f.empty());
       }},
      {"a pitch of text is a wrong kind", [](json& f) { f["general"]["pitch"] = "steep"; }, false, true,
       [](const WeaponStowConfig& c) { EXPECT_TRUE(c.profiles.empty()); }},
      {"items given as a list is a wrong kind", [](json& f) { f["items"] = json::array({1, 2}); }, false, true, {}},
      {"an item that is no object is a wrong kind", [](json& f) { f["items"]["7"] = 3; }, false, true, {}},
      {"another cast_wand shows the wand", [](json& f) { f["general"]["cast_wand"] = "visible"; }, true, false,
       [](const WeaponStowConfig& c) { EXPECT_FALSE(c.hide_wand_when_casting); }},
      {"an item key of digits then letters takes the digits",
       [](json& f) { f["items"]["12ab"] = {{"k", "escudo"}}; }, true, false,
       [](const WeaponStowConfig& c) { EXPECT_EQ(c.items.at(12).kind, "escudo"); }},
      {"an item key without digits ends the load", [](json& f) { f["items"]["ab"] = {{"k", "escudo"}}; }, false,
       true, [](const WeaponStowConfig& c) { EXPECT_EQ(c.rep_len.size(), 1u); }},
      {"an item key past 16 bits is refused", [](json& f) { f["items"]["65536"] = {{"k", "escudo"}}; }, false,
       true, {}},
      {"a negative item key is refused", [](json& f) { f["items"]["-1"] = {{"k", "escudo"}}; }, false, true, {}},
      {"the highest 16-bit key is kept", [](json& f) { f["items"]["65535"] = {{"k", "escudo"}}; }, true, false,
       [](const WeaponStowConfig& c) { EXPECT_EQ(c.items.count(65535), 1u); }},
      {"a profile of 7 numbers is skipped, one of 9 uses 8",
       [](json& f) {
         f["profiles"]["short"] = {1, 2, 3, 4, 5, 6, 7};
         f["profiles"]["long"] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
       },
       true, false,
       [](const WeaponStowConfig& c) {
         EXPECT_EQ(c.profiles.count("short"), 0u);
         // The ASSERT returns from this lambda only, which is enough to keep the at() below from
         // throwing when the profile is missing.
         ASSERT_EQ(c.profiles.count("long"), 1u);
         // The eighth number is 8; the ninth is dropped.
         EXPECT_FLOAT_EQ(c.profiles.at("long").thickness, 8.0f);
       }},
      {"a profile that is no list is skipped", [](json& f) { f["profiles"]["odd"] = 3; }, true, false,
       [](const WeaponStowConfig& c) { EXPECT_EQ(c.profiles.count("odd"), 0u); }},
      {"a profile with text among its eight ends the load",
       [](json& f) { f["profiles"]["bad"] = {1, 2, 3, "x", 5, 6, 7, 8}; }, false, true, {}},
      {"a direction of 40 frames keeps 32, a frame of 2 numbers stays empty",
       [](json& f) {
         // Direction 0 has 40 frames for 32 slots, and direction 1 holds a two-number frame
         // followed by a whole one. Direction 1 therefore starts at slot 32, which stays empty,
         // and its frame (3, 4, 5) lands in slot 33.
         json m = json::array({direction(40), json::array({json::array({1, 2}), frame(3, 4, 5)})});
         f["anchors"]["m"]["0"] = m;
       },
       true, false,
       [](const WeaponStowConfig& c) {
         const StowAnchorTable& t = c.anchors_m.at(0);
         EXPECT_TRUE(t[31].present);
         EXPECT_FLOAT_EQ(t[31].x, 31.0f);
         // The 33rd frame would have been the second direction's first.
         EXPECT_FALSE(t[32].present);
         EXPECT_TRUE(t[33].present);
         EXPECT_FLOAT_EQ(t[33].x, 3.0f);
       }},
      {"a null direction is skipped, directions past 8 are ignored",
       [](json& f) {
         json m = json::array({nullptr});
         // Ten entries in all: the null one, then directions 1 to 9. Numbers 8 and 9 have no place
         // in the table, and the one frame of direction 7 sits at slot 7 x 32 = 224.
         for (int d = 1; d < 10; ++d) m.push_back(direction(1));
         f["anchors"]["f"]["1"] = m;
       },
       true, false,
       [](const WeaponStowConfig& c) {
         const StowAnchorTable& t = c.anchors_f.at(1);
         EXPECT_FALSE(t[0].present);
         EXPECT_TRUE(t[7 * 32].present);
       }},
      {"a motion past the body sprites' 15 is not kept",
       [](json& f) {
         // Valid motions are 0 to 14. Unlike an item key out of range, which ends the load, a
         // motion key out of range is passed over and the rest of the file still counts.
         f["anchors"]["m"]["15"] = json::array({direction(1)});
         f["anchors"]["m"]["-1"] = json::array({direction(1)});
       },
       true, false,
       [](const WeaponStowConfig& c) {
         EXPECT_EQ(c.anchors_m.count(15), 0u);
         EXPECT_EQ(c.anchors_m.count(-1), 0u);
         EXPECT_EQ(c.anchors_m.count(2), 1u);
       }},
      {"a motion that is no list ends the load", [](json& f) { f["anchors"]["m"]["3"] = 5; }, false, true, {}},
      {"a motion key without digits ends the load", [](json& f) { f["anchors"]["m"]["walk"] = json::array(); },
       false, true, {}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so no change leaks into the next one.
    json file = good_file();
    c.change(file);
    const Loaded l = load_json(file);
    EXPECT_EQ(l.config.enabled, c.enabled);
    EXPECT_EQ(has(l.log, kFailure), c.warns) << l.log;
    // Exactly one of the two lines is expected: the summary also appears for a file that loads but
    // stows nothing.
    EXPECT_EQ(has(l.log, "armas y escudos"), !c.warns) << l.log;
    // Some rows have no check, and calling an empty std::function throws.
    if (c.check) c.check(l.config);
  }
}

TEST(WeaponStowLoad, TextThatIsNoPlainJsonEndsTheLoad) {
  // Empty and cut-off text fail to parse, and so does a comment, which nlohmann::json refuses by
  // default. The list and the lone string are valid JSON but no object, so they must fail after
  // parsing.
  for (const std::string& text : {std::string(""), std::string("{"), std::string("[1, 2]"),
                                 "// note\n" + good_file().dump(), std::string("\"general\"")}) {
    SCOPED_TRACE(text.substr(0, 20));
    const Loaded l = load_text(text);
    EXPECT_FALSE(l.config.enabled);
    EXPECT_TRUE(has(l.log, kFailure)) << l.log;
  }
}

// The data folder is the working folder; the record is the process's one.
class WeaponStowFolder : public ::testing::Test {
 protected:
  // The members are built before this body runs, so both caches are dropped with the working
  // folder already changed. Otherwise a layout or a record left by an earlier test could be used
  // instead of this folder's.
  WeaponStowFolder() {
    qm::shared::data::reset_packaged_layout_cache();
    qm::shared::reset_process_statics();
  }
  ~WeaponStowFolder() override {
    // Runs while the folder still exists and is still the working one, so the next test starts
    // without this record.
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }
  void write(const std::string& text) {
    std::filesystem::create_directories(dir.path() / "contents");
    // The temporary stream closes at the end of the statement, so a config() call after it sees
    // the whole text. A second write replaces the first, but it only has an effect before the
    // first config() call.
    std::ofstream(dir.path() / "contents" / "weapon_stow.json") << text;
  }

  // The order matters: cwd needs the path of dir, and being declared later it is destroyed first.
  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
};

TEST_F(WeaponStowFolder, NoFileWarnsAndStowsNothing) {
  LogCapture log;
  // The first call does the reading, so the log capture must already be in place.
  const WeaponStowConfig& c = WeaponStow::config();
  EXPECT_TRUE(c.loaded);
  EXPECT_FALSE(c.enabled);
  EXPECT_EQ(log.count(kNoFile), 1u);
  // Read once: asking again neither reads nor warns again.
  write(good_file().dump());
  EXPECT_FALSE(WeaponStow::config().enabled);
  EXPECT_EQ(log.count(kNoFile), 1u);
}

TEST_F(WeaponStowFolder, TheFileIsReadThroughTheDataLayer) {
  write(good_file().dump());
  LogCapture log;
  const WeaponStowConfig& c = WeaponStow::config();
  EXPECT_TRUE(c.enabled);
  EXPECT_EQ(c.items.size(), 3u);
  EXPECT_EQ(log.count(kNoFile), 0u);
  EXPECT_EQ(log.count(kFailure), 0u);
}

TEST_F(WeaponStowFolder, ABrokenFileLeavesTheServiceOff) {
  // Forty characters end inside the first nested objects, so the text cannot parse.
  write(good_file().dump().substr(0, 40));
  LogCapture log;
  EXPECT_FALSE(WeaponStow::config().enabled);
  EXPECT_EQ(log.count(kFailure), 1u);
}

TEST(WeaponStowRecord, StartsWithTheDefaultsAndSmallMaps) {
  const WeaponStowConfig c;
  EXPECT_FALSE(c.loaded);
  EXPECT_FALSE(c.enabled);
  EXPECT_FLOAT_EQ(c.pitch, 35.0f);
  EXPECT_FLOAT_EQ(c.follow, 1.0f);
  EXPECT_FLOAT_EQ(c.with_shield_out, -0.06f);
  EXPECT_FLOAT_EQ(c.with_shield_side, 0.0f);
  EXPECT_TRUE(c.hide_wand_when_casting);
  EXPECT_FLOAT_EQ(c.ppu_m, 0.0f);
  EXPECT_FLOAT_EQ(c.ppu_f, 0.0f);
  // Load factor and bucket count steer the iteration order of an unordered map, so they are
  // checked as part of the record's starting state.
  for (const float load : {c.profiles.max_load_factor(), c.rep_len.max_load_factor(), c.items.max_load_factor(),
                           c.anchors_m.max_load_factor(), c.anchors_f.max_load_factor()}) {
    EXPECT_FLOAT_EQ(load, 1.0f);
  }
  EXPECT_GE(c.items.bucket_count(), 8u);
  EXPECT_GE(c.anchors_m.bucket_count(), 8u);
  EXPECT_TRUE(c.items.empty());
}

TEST(WeaponStowMotion, BodySpritesAndDirections) {
  // The expected motions follow (sprite - 500) % 120 / 8: 523 gives 23 / 8 = 2, 628 gives 8 / 8 =
  // 1 and 619 gives 119 / 8 = 14. Sprites below 500 need their own test, as integer division alone
  // would turn 499 into motion 0.
  EXPECT_EQ(WeaponStow::motion_of_body_sprite(499), -1);
  EXPECT_EQ(WeaponStow::motion_of_body_sprite(-3), -1);
  EXPECT_EQ(WeaponStow::motion_of_body_sprite(500), 0);
  EXPECT_EQ(WeaponStow::motion_of_body_sprite(500 + 2 * 8 + 7), 2);
  EXPECT_EQ(WeaponStow::motion_of_body_sprite(500 + 120 + 8), 1);  // the next kind's block
  EXPECT_EQ(WeaponStow::motion_of_body_sprite(500 + 119), 14);
  for (int d = -1; d <= 9; ++d) {
    // Only 1, 2 and 8 pass. The walker below faces 5 and still gets its items reported, so
    // profile_for does not decide by direction.
    EXPECT_EQ(WeaponStow::is_stow_motion(d), d == 1 || d == 2 || d == 8) << d;
  }
}

// The game's item table and the process's settings read from a test folder.
class WeaponStowGame : public WeaponStowFolder {
 protected:
  WeaponStowGame() {
    // Large enough that id 150 is in range while its slot stays null; the tests use it as the item
    // without a definition.
    game.item_table.resize(200);
    define(kSword, 8, 1);
    define(kShield, 7, 0);
    // The claymore differs from the sword only in its position, 9 instead of 8, and that selects
    // its profile. The rod shares position 9 and differs by its kind, 10, which keeps it in the
    // hand.
    define(kClaymore, 9, 1);
    define(kRod, 9, 10);
    // Written before anything here asks for the config, so a test can still put another file in
    // its place first.
    write(good_file().dump());
  }
  void define(int id, int position, int kind) {
    auto def = std::make_unique<CItem>();
    def->id = static_cast<std::int16_t>(id);
    def->equip_position = static_cast<std::uint8_t>(position);
    def->item_kind = static_cast<std::uint8_t>(kind);
    game.item_table[static_cast<std::size_t>(id)] = std::move(def);
  }
  static CEntityRenderState walker(int kind, int weapon, int weapon_display, int shield, int shield_display) {
    CEntityRenderState s;
    s.owner_type = static_cast<std::int16_t>(kind);
    s.direction = 5;
    // Each pair is the item id, then the display id.
    s.equipment[kPairRightHand] = {static_cast<std::int16_t>(weapon), static_cast<std::int16_t>(weapon_display)};
    s.equipment[kPairLeftHand] = {static_cast<std::int16_t>(shield), static_cast<std::int16_t>(shield_display)};
    return s;
  }
  // The walk's body sprites of a kind: 380 + kind x 120 + motion x 8.
  static EquipmentIndices body(int kind, int motion = 2) {
    EquipmentIndices indices;
    // For kind 1 and motion 2 this is 380 + 120 + 16 = 516, which reads back as motion 2. Kind 0
    // would fall below 500, so the cases for bad kinds borrow body(1) to leave the kind as the
    // only reason for a 0.
    indices.body = 380 + kind * 120 + motion * 8;
    return indices;
  }

  SettingsHome home;
  TestGame game;
};

TEST_F(WeaponStowGame, WhichItemsAreStowed) {
  struct Case {
    const char* name;
    CEntityRenderState state;
    EquipmentIndices indices;
    // Bit 1 is the weapon and bit 2 the shield, so 3 means both are carried on the back.
    int bits;
  };
  CEntityRenderState fighting = walker(1, kSword, kSwordDisplay, kShield, kShieldDisplay);
  // The only difference from the first case, so this byte alone turns 3 into 0.
  fighting.combat_mode = 1;
  const Case cases[] = {
      {"a man with sword and shield", walker(1, kSword, kSwordDisplay, kShield, kShieldDisplay), body(1), 3},
      {"a woman, her own anchors", walker(6, kSword, kSwordDisplay, kShield, kShieldDisplay), body(6), 3},
      {"kind 0 is no character", walker(0, kSword, kSwordDisplay, kShield, kShieldDisplay), body(1), 0},
      {"kind 7 is no character", walker(7, kSword, kSwordDisplay, kShield, kShieldDisplay), body(1), 0},
      {"the exclusion byte keeps both in hand", fighting, body(1), 0},
      {"a fishing rod stays in the hand", walker(2, kRod, kSwordDisplay, kShield, kShieldDisplay), body(2), 2},
      {"a weapon without definition is stowed", walker(3, 150, kSwordDisplay, 0, kShieldDisplay), body(3), 1},
      {"a display id without entry stays in the hand", walker(1, kSword, 77, kShield, 78), body(1), 0},
      {"nothing equipped", walker(1, 0, kSwordDisplay, 0, kShieldDisplay), body(1), 0},
      {"only the shield", walker(4, 0, -1, kShield, kShieldDisplay), body(4), 2},
      {"a body sprite below 500 has no motion", walker(1, kSword, kSwordDisplay, kShield, kShieldDisplay),
       [] {
         EquipmentIndices i;
         i.body = 499;
         return i;
       }(),
       0},
      {"a motion without a table", walker(1, kSword, kSwordDisplay, kShield, kShieldDisplay), body(1, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WeaponStow::profile_for(game, c.state, c.indices), c.bits);
  }
}

TEST_F(WeaponStowGame, ADisabledFileStowsNothing) {
  json file = good_file();
  // One look without a scale is enough to switch the whole service off, for both looks.
  file["ppu"]["m"] = 0;
  write(file.dump());
  EXPECT_EQ(WeaponStow::profile_for(game, walker(1, kSword, kSwordDisplay, kShield, kShieldDisplay), body(1)), 0);
}

TEST_F(WeaponStowGame, KindsAndDepthsResolve) {
  const WeaponStowConfig& c = WeaponStow::config();
  const StowItem& sword = c.items.at(kSwordDisplay);
  EXPECT_EQ(WeaponStow::resolve_kind(game, sword, kClaymore), "claymore");
  EXPECT_EQ(WeaponStow::resolve_kind(game, sword, kSword), "espada");
  // Without a definition the kind falls back to the one-handed profile.
  EXPECT_EQ(WeaponStow::resolve_kind(game, sword, 150), "espada");  // no definition
  // The item id matters only for a sword entry; a shield keeps its kind even with the claymore's
  // id.
  EXPECT_EQ(WeaponStow::resolve_kind(game, c.items.at(kShieldDisplay), kClaymore), "escudo");

  // The depth is the sixth number of the resolved profile. The same display id gives 0.2 or 0.12
  // depending on the item, and -1 means there is no entry for the display id.
  EXPECT_FLOAT_EQ(WeaponStow::item_depth(game, kSwordDisplay, kClaymore), 0.2f);
  EXPECT_FLOAT_EQ(WeaponStow::item_depth(game, kSwordDisplay, kSword), 0.12f);
  EXPECT_FLOAT_EQ(WeaponStow::item_depth(game, kShieldDisplay, kShield), 0.08f);
  EXPECT_FLOAT_EQ(WeaponStow::item_depth(game, 77, kSword), -1.0f);
  EXPECT_FLOAT_EQ(WeaponStow::item_depth(game, -5, kSword), -1.0f);
  // The result points into the config's own map and is not a copy, so it must not be kept across a
  // reset of the process's record.
  EXPECT_EQ(WeaponStow::resolve_profile(game, kSwordDisplay, kClaymore), &c.profiles.at("claymore"));
}

TEST_F(WeaponStowGame, AnItemWhoseKindHasNoProfileHasNoDepth) {
  json file = good_file();
  // The item still resolves to "claymore", and there is no fallback to "espada": callers must
  // expect -1 or a null profile even for a display id that has an entry.
  file["profiles"].erase("claymore");
  write(file.dump());
  EXPECT_FLOAT_EQ(WeaponStow::item_depth(game, kSwordDisplay, kClaymore), -1.0f);
  EXPECT_EQ(WeaponStow::resolve_profile(game, kSwordDisplay, kClaymore), nullptr);
  EXPECT_FLOAT_EQ(WeaponStow::item_depth(game, kSwordDisplay, kSword), 0.12f);
}

}  // namespace
}  // namespace qm::test
