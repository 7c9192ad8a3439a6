// The custom NPC manifest over a generated sprite folder: which archive lands
// under which keys, how the per-type tables and frame rows change, and how a
// damaged manifest is contained.
#include "client/core/loading/custom_npcs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/core/loading/npc_tables.h"
#include "client/world/map/map_data.h"
#include "tests/client/core/loading/loading_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::loading::TableId;
using qm::test::ColourKeyCall;
using qm::test::LoaderSprite;

// None of the expected timings here has this value, so a cell that still holds it was not written
// by the loader.
constexpr std::int16_t kUntouched = -7;

// First sprite key of a type. Each type owns 56 keys, counted from 17000 for type 10, so type 150
// starts at 17000 + 56 * 140 = 24840 and ends at 24895.
std::int32_t block(std::int32_t type) { return 17000 + 56 * (type - 10); }

// A loader sprite that answers its entry's rectangle count as frame count.
class FramedSprite : public LoaderSprite {
 public:
  FramedSprite(std::string path, std::int32_t entry, bool follows, int* alive, int frames)
      : LoaderSprite(std::move(path), entry, follows, alive), frames_(frames) {}
  int frame_count() const override { return frames_; }

 private:
  int frames_;
};

class FramedFactory : public qm::test::RecordingSpriteFactory {
 public:
  using RecordingSpriteFactory::RecordingSpriteFactory;
  // The frame count comes from the rectangles of the archive entry, so a test controls it through
  // the archive it writes. The sprite also gets the address of the factory's alive counter, so the
  // factory must outlive it.
  qm::shared::sprite::ISprite* create_sprite_from_entry(
      const std::vector<qm::shared::sprite::FrameRect>& rects, const std::string& path,
      std::int32_t entry, bool follows) override {
    ++made;
    return new FramedSprite(path, entry, follows, &alive, static_cast<int>(rects.size()));
  }
};

// These seven tables are globals shared by the whole process. They are emptied before and after
// each test, so that entries neither come in from elsewhere nor stay behind.
void clear_npc_tables() {
  npc_attacker_heights.clear();
  npc_dead_frames.clear();
  npc_sound_alias.clear();
  npc_depth_forward.clear();
  npc_cast_texts.clear();
  npc_projectile_alias.clear();
  slaying_categories.clear();
}

class CustomNpcs : public qm::test::LoadingFixture {
 protected:
  void SetUp() override {
    LoadingFixture::SetUp();
    // Set after the base SetUp so that this factory is the one in force when the loader creates
    // sprites.
    qm::shared::sprite::set_sprite_factory(&framed_);
    clear_npc_tables();
    for (auto& row : frames_) row.fill(FrameTiming{kUntouched, kUntouched});
  }
  void TearDown() override {
    clear_npc_tables();
    LoadingFixture::TearDown();
  }

  // An archive whose sprite i has frames[i] rectangles (so that many frames).
  void write_framed(const std::string& name, const std::vector<int>& frames) {
    std::vector<qm::test::TestSprite> sprites(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      // Only the number of rectangles matters here, since FramedSprite reports it as the frame
      // count; 0 gives a sprite without frames.
      sprites[i].rects.assign(static_cast<std::size_t>(frames[i]), qm::test::TestFrameRect{0, 0, 4, 4, 0, 0});
      sprites[i].image = qm::test::make_image_bytes(8, static_cast<std::uint8_t>(i));
    }
    qm::test::write_bytes(dir_.path() / name, qm::test::make_plain_archive(sprites));
  }
  void write_manifest(const std::string& text) {
    qm::test::write_text(dir_.path() / "npcs" / "npc_manifest.json", text);
  }
  // Writes the manifest, replacing an earlier one, and runs the loader on the fixture's tables.
  // The result is the stage's end value, which the tests expect to be 52 for good and bad
  // manifests alike.
  std::int32_t load(const std::string& manifest) {
    write_manifest(manifest);
    return qm::loading::load_custom_npcs(tables_, &frames_);
  }
  FrameTiming timing(std::int32_t type, std::int32_t action) const {
    return frames_[static_cast<std::size_t>(type)][static_cast<std::size_t>(action)];
  }
  // Counts the filled keys among the type's 56, whichever archive or earlier step put the sprites
  // there.
  std::size_t sprites_in_block(std::int32_t type) {
    std::size_t n = 0;
    for (std::int32_t k = block(type); k < block(type) + 56; ++k) n += at(TableId::sprites, k) != nullptr;
    return n;
  }
  // Looks in all seven tables that clear_npc_tables empties, so a new per-type table has to be
  // added in both places. The slaying categories are keyed by an unsigned 16-bit type, hence the
  // cast.
  bool tables_mention(std::int32_t type) const {
    return npc_attacker_heights.count(type) || npc_dead_frames.count(type) || npc_sound_alias.count(type) ||
           npc_depth_forward.count(type) || npc_cast_texts.count(type) || npc_projectile_alias.count(type) ||
           slaying_categories.count(static_cast<std::uint16_t>(type));
  }

  FramedFactory framed_{dir_.path()};
  qm::loading::NpcFrameTable frames_{};
};

// Builds the rectangle counts for write_framed. For example, sheets_of(40, {{8, 6}}) gives sprite
// 8 six rectangles and the other 39 sprites 20 each. The indexes must be below count, as they are
// not checked.
std::vector<int> sheets_of(int count, std::map<int, int> frames_at, int others = 20) {
  std::vector<int> v(static_cast<std::size_t>(count), others);
  for (auto [i, f] : frames_at) v[static_cast<std::size_t>(i)] = f;
  return v;
}

TEST_F(CustomNpcs, DefaultEntryLoadsFortySpritesFromTheNamedArchive) {
  qm::test::write_test_archive(dir_.path(), "npcs/custom/ogre2.vrn", 40);
  // No frame_count is given, so 40 sprites are loaded by default. The name already has an
  // extension and is used as it stands under npcs.
  EXPECT_EQ(load(R"({"custom_npcs": [{"type_id": 150, "pak_file": "custom/ogre2.vrn"}]})"), 52);
  EXPECT_EQ(block(150), 24840);
  for (std::int32_t i = 0; i < 40; ++i) {
    LoaderSprite* s = at(TableId::sprites, 24840 + i);
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->path, in_folder("npcs/custom/ogre2.vrn"));
    EXPECT_EQ(s->entry, i);
    EXPECT_TRUE(s->follows_quality);
    EXPECT_TRUE(s->keys.empty());
  }
  // The keys on either side of 24840 to 24879 must stay empty, which catches a block that is one
  // sprite too long or starts one too early.
  EXPECT_EQ(at(TableId::sprites, 24840 + 40), nullptr);
  EXPECT_EQ(at(TableId::sprites, 24839), nullptr);
  EXPECT_FALSE(tables_mention(150));
}

// Frame rows: defaults by the number of sheets, capped by what was loaded.
TEST_F(CustomNpcs, FrameRowDefaultsAndCaps) {
  struct Row {
    FrameTiming stop, move, attack, damage, dying;
  };
  struct Case {
    const char* what;
    int frame_count;
    std::vector<int> frames;           // rectangles per archive sprite
    // Shows whether the loader caps from what this archive brought in or from whatever lies in the
    // table.
    std::optional<int> planted_sheet;  // a 1-frame sprite already under this sheet
    Row want;
  };
  // A cap is the frame count of a sheet's first sprite minus one, where a sheet is 8 sprites. With
  // 6 frames in sprite 8, move drops from 7 to 5; with 30 frames it stays at 7. An action whose
  // sheet was not loaded gets the smaller fallback values, such as 3 for attack and 1 at 30 ms for
  // dying.
  const Case cases[] = {
      {"40 sprites, long sheets: nothing caps", 40, sheets_of(40, {}), std::nullopt,
       {{3, 300}, {7, 120}, {7, 150}, {7, 150}, {9, 120}}},
      {"40 sprites, short sheets cap each action", 40, sheets_of(40, {{0, 4}, {8, 6}, {16, 8}, {24, 5}, {32, 3}}),
       std::nullopt, {{3, 300}, {5, 120}, {7, 150}, {4, 150}, {2, 120}}},
      {"a cap never raises a default", 40, sheets_of(40, {{0, 2}, {8, 30}}), std::nullopt,
       {{1, 300}, {7, 120}, {7, 150}, {7, 150}, {9, 120}}},
      {"a sprite without frames does not cap", 40, sheets_of(40, {{8, 0}}), std::nullopt,
       {{3, 300}, {7, 120}, {7, 150}, {7, 150}, {9, 120}}},
      {"16 sprites: two sheets, only they cap", 16, sheets_of(40, {{8, 5}}), 2,
       {{3, 300}, {4, 120}, {3, 150}, {3, 150}, {1, 30}}},
      {"24 sprites", 24, sheets_of(40, {}), std::nullopt, {{3, 300}, {7, 120}, {7, 150}, {3, 150}, {1, 30}}},
      {"8 sprites", 8, sheets_of(40, {}), std::nullopt, {{3, 300}, {3, 120}, {3, 150}, {3, 150}, {1, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table(TableId::sprites).clear();
    for (auto& row : frames_) row.fill(FrameTiming{kUntouched, kUntouched});
    write_framed("npcs/ogre.pak", c.frames);
    if (c.planted_sheet) {
      // For 16 sprites and sheet 2 the key is 24840 + 8 * 2 = 24856, the first one after the
      // loaded range. Its single frame would cap attack to 0 if the loader read it, but the
      // expected value stays 3.
      const auto key = static_cast<std::uint64_t>(block(150) + 8 * *c.planted_sheet);
      table(TableId::sprites).set(key, new FramedSprite("old", 999, false, &framed_.alive, 1));
    }
    load(R"({"custom_npcs": [{"type_id": 150, "pak_file": "ogre", "frame_count": )" +
         std::to_string(c.frame_count) + "}]}");
    // The planted sprite lies in the same block and is counted too, so that case expects 17.
    EXPECT_EQ(sprites_in_block(150), static_cast<std::size_t>(c.frame_count) + (c.planted_sheet ? 1 : 0));
    // The first number is the action's column in the frame row. Sheets 0 to 4 serve actions 0, 1,
    // 3, 6 and 10 in that order.
    const std::pair<int, FrameTiming> want[] = {
        {0, c.want.stop}, {1, c.want.move}, {3, c.want.attack}, {6, c.want.damage}, {10, c.want.dying}};
    for (auto [action, t] : want) {
      EXPECT_EQ(timing(150, action).max_frame, t.max_frame) << "action " << action;
      EXPECT_EQ(timing(150, action).frame_ms, t.frame_ms) << "action " << action;
    }
    // These are the other ten of the 15 actions; the defaults must not write to them.
    for (int action : {2, 4, 5, 7, 8, 9, 11, 12, 13, 14}) {
      EXPECT_EQ(timing(150, action).max_frame, kUntouched) << "action " << action;
    }
  }
}

TEST_F(CustomNpcs, FrameDataOverridesNamedActionsAlsoForSingleSprites) {
  write_framed("npcs/ogre.pak", sheets_of(40, {}));
  // Each value is taken or ignored by itself. The 4.5 and "fast" under magic are ignored, as are
  // damage_move, which is no object, and the unknown action name. Under dying only max_frame is
  // given, so the default time stays.
  load(R"({"custom_npcs": [
    {"type_id": 20, "pak_file": "ogre", "frame_data": {
       "run": {"max_frame": 12, "frame_time": 90}, "dying": {"max_frame": 5},
       "magic": {"max_frame": 4.5, "frame_time": "fast"}, "attack_move": {"frame_time": 70000},
       "damage_move": 3, "unknown": {"max_frame": 1}}},
    {"type_id": 21, "pak_file": "ogre", "single_sprite": true, "frame_count": 8,
     "frame_data": {"stop": {"max_frame": 0, "frame_time": 500}}}]})");
  EXPECT_EQ(timing(20, 2).max_frame, 12);
  EXPECT_EQ(timing(20, 2).frame_ms, 90);
  EXPECT_EQ(timing(20, 10).max_frame, 5);
  EXPECT_EQ(timing(20, 10).frame_ms, 120);  // the default stays
  EXPECT_EQ(timing(20, 4).max_frame, kUntouched);
  EXPECT_EQ(timing(20, 4).frame_ms, kUntouched);
  // The time is kept in 16 bits, so 70000 wraps to 70000 - 65536 = 4464 and is not clamped.
  EXPECT_EQ(timing(20, 8).frame_ms, static_cast<std::int16_t>(70000 - 65536));
  EXPECT_EQ(timing(20, 7).max_frame, kUntouched);
  // The single entry sets no defaults; its frame data applies.
  EXPECT_EQ(timing(21, 0).max_frame, 0);
  EXPECT_EQ(timing(21, 0).frame_ms, 500);
  for (int action : {1, 3, 6, 10}) EXPECT_EQ(timing(21, action).max_frame, kUntouched) << action;
}

TEST_F(CustomNpcs, OwnerTypeRange) {
  write_framed("npcs/ogre.pak", sheets_of(40, {}));
  struct Case {
    const char* type_id;
    std::int32_t type;  // where a valid entry lands
    const char* warning;  // null when applied
  };
  // Types 10 to 199 are accepted. The fraction is dropped before the range check, so 9.9 is
  // refused as 9 while 10.5 is taken as 10. The warning for 1e300 shows it clamped to the largest
  // signed 64-bit value. The number after it is 2 to the power 64, for which only the start of the
  // message is checked.
  const Case cases[] = {
      {"9", 9, "CustomNpcs: invalid type_id 9, skipping"},
      {"200", 200, "CustomNpcs: invalid type_id 200, skipping"},
      {"-5", -5, "CustomNpcs: invalid type_id -5, skipping"},
      {"9.9", 9, "CustomNpcs: invalid type_id 9, skipping"},
      {"1e300", 0, "CustomNpcs: invalid type_id 9223372036854775807, skipping"},
      {"18446744073709551616", 0, "invalid type_id"},
      {"10", 10, nullptr},
      {"10.5", 10, nullptr},
      {"199", 199, nullptr},
      {"160", 160, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type_id);
    clear_npc_tables();
    table(TableId::sprites).clear();
    for (auto& row : frames_) row.fill(FrameTiming{kUntouched, kUntouched});
    qm::test::LogCapture log;
    // The entry also carries a height and a category, so a refused type can be shown to leave the
    // per-type tables alone as well as the sprites.
    EXPECT_EQ(load(std::string(R"({"custom_npcs": [{"type_id": )") + c.type_id +
                   R"(, "pak_file": "ogre", "attacker_height": 50, "slaying_category": 2}]})"),
              52);
    if (c.warning != nullptr) {
      EXPECT_EQ(log.count(c.warning), 1u) << log.text();
      EXPECT_EQ(log.count("WARN"), 1u);
      EXPECT_EQ(table(TableId::sprites).size(), 0u);
      EXPECT_TRUE(npc_attacker_heights.empty());
      EXPECT_TRUE(slaying_categories.empty());
    } else {
      EXPECT_EQ(log.text(), "");
      EXPECT_EQ(sprites_in_block(c.type), 40u);
      EXPECT_EQ(npc_attacker_heights.at(c.type), 50);
      EXPECT_EQ(slaying_categories.at(static_cast<std::uint16_t>(c.type)), 2);
      // Types from 152 on have no frame row; nothing outside the table moves.
      if (c.type < 152) {
        EXPECT_EQ(timing(c.type, 0).max_frame, 3);
      }
    }
    // Walks every row and not just the entry's own, so a write through a row number past the end
    // of the table that lands in another row is noticed. For types that have a row this loop
    // checks nothing.
    for (const auto& row : frames_) {
      for (const FrameTiming& t : row) {
        if (c.warning != nullptr || c.type >= 152) {
          ASSERT_EQ(t.max_frame, kUntouched);
        }
      }
    }
  }
}

TEST_F(CustomNpcs, ColourKeysByMode) {
  write_framed("npcs/ogre.pak", sheets_of(16, {}));
  using K = ColourKeyCall;
  struct Case {
    const char* keys;  // the entry's colour-key members
    std::optional<K> want;
  };
  // Mode names are compared with case, so "Hybrid" gets the same treatment as "rect", an unknown
  // name or no mode. The key needs exactly three elements. Fractions are dropped and the low eight
  // bits kept: 511 gives 255, -1 gives 255 and 256.9 gives 0. Booleans count as 1 and 0. A mode
  // without a key sets nothing.
  const Case cases[] = {
      {R"("color_key": [255, 0, 255])", K{K::plain_and_white, 255, 0, 255, true}},
      {R"("color_key": [255, 0, 255], "color_key_mode": "rect")", K{K::plain_and_white, 255, 0, 255, true}},
      {R"("color_key": [255, 0, 255], "color_key_mode": "Hybrid")", K{K::plain_and_white, 255, 0, 255, true}},
      {R"("color_key": [255, 0, 255], "color_key_mode": "whatever")", K{K::plain_and_white, 255, 0, 255, true}},
      {R"("color_key": [255, 0, 255], "color_key_mode": "hybrid")", K{K::flood_strong, 255, 0, 255, false}},
      {R"("color_key": [255, 0, 255], "color_key_mode": "flood_fill")", K{K::flood, 255, 0, 255, false}},
      {R"("color_key": [511, -1, 256.9])", K{K::plain_and_white, 255, 255, 0, true}},
      {R"("color_key": [true, false, 7.5])", K{K::plain_and_white, 1, 0, 7, true}},
      {R"("color_key": [255, 0])", std::nullopt},
      {R"("color_key": [1, 2, 3, 4])", std::nullopt},
      {R"("color_key": "magenta")", std::nullopt},
      {R"("color_key_mode": "hybrid")", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    table(TableId::sprites).clear();
    load(std::string(R"({"custom_npcs": [{"type_id": 12, "pak_file": "ogre", "frame_count": 16, )") + c.keys +
         "}]}");
    ASSERT_EQ(sprites_in_block(12), 16u);
    for (std::int32_t i = 0; i < 16; ++i) {
      const auto& keys = at(TableId::sprites, block(12) + i)->keys;
      if (c.want) {
        // Exactly one call per sprite; a second key on the same sprite would fail here.
        ASSERT_EQ(keys.size(), 1u) << i;
        EXPECT_EQ(keys[0], *c.want) << i;
      } else {
        EXPECT_TRUE(keys.empty()) << i;
      }
    }
  }
}

TEST_F(CustomNpcs, SingleSpriteFillsTheWholeBlockWithTheFirstImage) {
  write_framed("npcs/boss.pak", {3, 5, 7});
  // The archive holds three sprites and the entry asks for 8, yet all 56 keys get a sprite made
  // from archive entry 0, and each of them receives the colour key.
  load(R"({"custom_npcs": [{"type_id": 30, "pak_file": "boss", "single_sprite": true, "frame_count": 8,
                            "color_key": [0, 255, 0], "color_key_mode": "flood_fill"}]})");
  for (std::int32_t k = block(30); k < block(30) + 56; ++k) {
    LoaderSprite* s = at(TableId::sprites, k);
    ASSERT_NE(s, nullptr) << k;
    EXPECT_EQ(s->entry, 0);
    EXPECT_EQ(s->keys, (std::vector<ColourKeyCall>{{ColourKeyCall::flood, 0, 255, 0, false}}));
  }
  // The total equals one block, so nothing was written outside it. The loop below shows that a
  // single-sprite entry sets no default timings.
  EXPECT_EQ(table(TableId::sprites).size(), 56u);
  for (int action = 0; action < 15; ++action) EXPECT_EQ(timing(30, action).max_frame, kUntouched);
}

TEST_F(CustomNpcs, SingleSpriteArchiveFailureWarnsAndStillAppliesTables) {
  qm::test::LogCapture log;
  // Only the sprites are lost when the archive cannot be opened. The dead frame and the frame data
  // do not depend on it and are still applied, and the stage still ends at 52.
  EXPECT_EQ(load(R"({"custom_npcs": [{"type_id": 30, "pak_file": "missing", "single_sprite": true,
                                     "dead_frame": 6, "frame_data": {"stop": {"max_frame": 2}}}]})"),
            52);
  EXPECT_EQ(log.count("WARN"), 1u) << log.text();
  EXPECT_EQ(log.count("Failed to load 'npcs/missing': "), 1u) << log.text();
  EXPECT_EQ(table(TableId::sprites).size(), 0u);
  EXPECT_EQ(npc_dead_frames.at(30), 6);
  EXPECT_EQ(timing(30, 0).max_frame, 2);
}

TEST_F(CustomNpcs, SlayingCategory) {
  write_framed("npcs/ogre.pak", sheets_of(8, {}));
  struct Case {
    const char* value;
    std::optional<std::uint8_t> want;
  };
  // The value is cut to eight bits before the check against 0 to 8, so 264 becomes 8 and is
  // accepted, while -1 becomes 255 and is refused. A fraction is dropped, as in 3.7.
  const Case cases[] = {{"3", 3}, {"0", 0}, {"8", 8}, {"9", std::nullopt}, {"-1", std::nullopt},
                        {"264", 8}, {"3.7", 3}, {"255", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    slaying_categories.clear();
    slaying_categories[40] = 5;  // as the server's NPC table would have set
    slaying_categories[41] = 6;
    load(std::string(R"({"custom_npcs": [{"type_id": 40, "pak_file": "ogre", "slaying_category": )") + c.value +
         "}]}");
    if (c.want) {
      EXPECT_EQ(slaying_categories.at(40), *c.want);
    } else {
      // A refused value removes the category that was there before; the 5 set above does not
      // survive. The neighbouring type 41 keeps its own.
      EXPECT_EQ(slaying_categories.count(40), 0u);
    }
    EXPECT_EQ(slaying_categories.at(41), 6);
  }
}

TEST_F(CustomNpcs, DepthForward) {
  write_framed("npcs/ogre.pak", sheets_of(8, {}));
  struct Case {
    const char* value;
    std::optional<std::array<float, 8>> want;
  };
  // Only an array of exactly eight elements replaces the record. Inside it, an element that is no
  // number becomes 0, and 1e300 is clamped to the largest float.
  const Case cases[] = {
      {"[10, 0, 0, 0, 0, 0, 0, 20]", std::array<float, 8>{10, 0, 0, 0, 0, 0, 0, 20}},
      {"[1, 2, 3, 4, 5, 6, 7]", std::nullopt},
      {"[1, 2, 3, 4, 5, 6, 7, 8, 9]", std::nullopt},
      {"{\"1\": 10}", std::nullopt},
      {"[1.5, \"x\", null, -2, 5, 6, 7, 1e300]", std::array<float, 8>{1.5f, 0, 0, -2, 5, 6, 7, 3.4028235e38f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    npc_depth_forward.clear();
    npc_depth_forward[40].by_direction.fill(99.0f);  // an older record
    load(std::string(R"({"custom_npcs": [{"type_id": 40, "pak_file": "ogre", "depth_fwd": )") + c.value + "}]}");
    const NpcDepthForward& r = npc_depth_forward.at(40);
    // When the value is refused the older record stays whole, so all eight directions must still
    // read 99.
    const std::array<float, 8> want = c.want ? *c.want : std::array<float, 8>{99, 99, 99, 99, 99, 99, 99, 99};
    EXPECT_EQ(r.by_direction, want);
  }
  npc_depth_forward.clear();
  load(R"({"custom_npcs": [{"type_id": 40, "pak_file": "ogre", "depth_fwd": [10, 0, 0, 0, 0, 0, 0, 20]}]})");
  // Directions count from 1: direction 1 reads the first element and 8 the last. Outside 1 to 8
  // the answer is 0, so callers may pass a direction that is not set.
  EXPECT_EQ(npc_depth_forward.at(40).for_direction(1), 10.0f);
  EXPECT_EQ(npc_depth_forward.at(40).for_direction(8), 20.0f);
  EXPECT_EQ(npc_depth_forward.at(40).for_direction(4), 0.0f);
  EXPECT_EQ(npc_depth_forward.at(40).for_direction(0), 0.0f);
  EXPECT_EQ(npc_depth_forward.at(40).for_direction(9), 0.0f);
}

TEST_F(CustomNpcs, OptionalValuesAreTakenOnlyWithTheirType) {
  write_framed("npcs/ogre.pak", sheets_of(8, {}));
  struct Case {
    const char* members;
    std::optional<std::int32_t> dead, sound, projectile, height;
    const char* cast;  // null when absent
  };
  // Dead frame, sound and projectile need a JSON integer, and the cast text needs a string;
  // anything else is passed over without dropping the entry. The integer 4294967297 keeps its low
  // 32 bits and becomes 1. The height takes any number: 42.9 is cut to 42 and 1e30 is clamped to
  // 2147483647.
  const Case cases[] = {
      {R"("dead_frame": 4, "sound_like": 27, "magic_projectile_of": 31, "attacker_height": 80,
          "magic_name": "Meteor!")",
       4, 27, 31, 80, "Meteor!"},
      {R"("dead_frame": 4.5, "sound_like": "27", "magic_projectile_of": null, "magic_name": 5)", std::nullopt,
       std::nullopt, std::nullopt, std::nullopt, nullptr},
      {R"("attacker_height": 42.9, "dead_frame": -1, "sound_like": 4294967297)", -1, 1, std::nullopt, 42,
       nullptr},
      {R"("attacker_height": 1e30)", std::nullopt, std::nullopt, std::nullopt, 2147483647, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    clear_npc_tables();
    load(std::string(R"({"custom_npcs": [{"type_id": 40, "pak_file": "ogre", )") + c.members + "}]}");
    // Generic because the tables hold different value types; it turns a missing key into an empty
    // optional so that absence can be compared like a value.
    auto get = [](const auto& map) -> std::optional<std::int32_t> {
      const auto it = map.find(40);
      return it == map.end() ? std::nullopt : std::optional<std::int32_t>(it->second);
    };
    EXPECT_EQ(get(npc_dead_frames), c.dead);
    EXPECT_EQ(get(npc_sound_alias), c.sound);
    EXPECT_EQ(get(npc_projectile_alias), c.projectile);
    EXPECT_EQ(get(npc_attacker_heights), c.height);
    if (c.cast != nullptr) {
      EXPECT_EQ(npc_cast_texts.at(40), c.cast);
    } else {
      EXPECT_EQ(npc_cast_texts.count(40), 0u);
    }
  }
}

TEST_F(CustomNpcs, LaterEntryForTheSameTypeOverrides) {
  write_framed("npcs/first.pak", sheets_of(40, {}));
  write_framed("npcs/second.pak", sheets_of(16, {}));
  // The second entry replaces only what it brings: 16 sprites and the dead frame. The other 24
  // sprites and the cast text of the first entry remain.
  load(R"({"custom_npcs": [
    {"type_id": 50, "pak_file": "first", "dead_frame": 2, "magic_name": "A"},
    {"type_id": 50, "pak_file": "second", "frame_count": 16, "dead_frame": 5}]})");
  for (std::int32_t i = 0; i < 40; ++i) {
    EXPECT_EQ(at(TableId::sprites, block(50) + i)->path, in_folder(i < 16 ? "npcs/second.pak" : "npcs/first.pak"))
        << i;
  }
  EXPECT_EQ(npc_dead_frames.at(50), 5);
  EXPECT_EQ(npc_cast_texts.at(50), "A");
  EXPECT_EQ(timing(50, 1).max_frame, 7);
  // The timing defaults are set anew for 16 sprites, so attack falls from 7 to 3 even though the
  // first archive's attack sprites are still in the table.
  EXPECT_EQ(timing(50, 3).max_frame, 3);
}

// Entries whose values the loader cannot read as it must: the entry is
// skipped whole with one WARN line, and the next entry still applies.
TEST_F(CustomNpcs, WronglyTypedValueSkipsItsEntry) {
  write_framed("npcs/ogre.pak", sheets_of(40, {}));
  // The second string is the member the warning must name. Unlike the optional values such as
  // dead_frame, a wrong type in one of these costs the whole entry.
  const std::pair<const char*, const char*> cases[] = {
      {R"("type_id": "60", "pak_file": "ogre")", "type_id"},
      {R"("type_id": true, "pak_file": "ogre")", "type_id"},
      {R"("type_id": null, "pak_file": "ogre")", "type_id"},
      {R"("type_id": 60, "pak_file": 7)", "pak_file"},
      {R"("type_id": 60, "pak_file": ["ogre"])", "pak_file"},
      {R"("type_id": 60, "pak_file": "ogre", "frame_count": "40")", "frame_count"},
      {R"("type_id": 60, "pak_file": "ogre", "single_sprite": 1)", "single_sprite"},
      {R"("type_id": 60, "pak_file": "ogre", "color_key_mode": 2)", "color_key_mode"},
      {R"("type_id": 60, "pak_file": "ogre", "attacker_height": "tall")", "attacker_height"},
      {R"("type_id": 60, "pak_file": "ogre", "slaying_category": [3])", "slaying_category"},
      {R"("type_id": 60, "pak_file": "ogre", "color_key": [255, "0", 255])", "color_key"},
      {R"("type_id": 60, "pak_file": "ogre", "single_sprite": true, "color_key": [null, 0, 255])", "color_key"},
  };
  for (const auto& [members, key] : cases) {
    SCOPED_TRACE(members);
    clear_npc_tables();
    table(TableId::sprites).clear();
    for (auto& row : frames_) row.fill(FrameTiming{kUntouched, kUntouched});
    qm::test::LogCapture log;
    // Entry 0 also carries a valid dead_frame, which must not be applied. Entry 1 is correct and
    // shows that the loader goes on after the skipped one.
    EXPECT_EQ(load(std::string(R"({"custom_npcs": [{)") + members +
                   R"(, "dead_frame": 1}, {"type_id": 61, "pak_file": "ogre", "dead_frame": 2}]})"),
              52);
    EXPECT_EQ(log.count("WARN"), 1u) << log.text();
    EXPECT_EQ(log.count(std::string("CustomNpcs: entry 0 skipped: \"") + key + "\" has the wrong JSON type"), 1u)
        << log.text();
    // No sprite may be left even when the wrong member is the colour key, so the entry has to be
    // read in full before anything is written to the tables.
    EXPECT_EQ(sprites_in_block(60), 0u);
    EXPECT_FALSE(tables_mention(60));
    EXPECT_EQ(timing(60, 0).max_frame, kUntouched);
    EXPECT_EQ(sprites_in_block(61), 40u);
    EXPECT_EQ(npc_dead_frames.at(61), 2);
  }
}

TEST_F(CustomNpcs, ArchiveNameThatLeavesTheNpcsFolderIsSkipped) {
  write_framed("npcs/ogre.pak", sheets_of(8, {}));
  // A real archive lies one level above npcs, where "../ogre" would find it. The empty sprite
  // table therefore comes from the refusal and not from a missing file.
  write_framed("ogre.pak", sheets_of(8, {}));
  struct Case {
    const char* pak_file;
    bool safe;
  };
  // Absolute paths and any ".." path component are refused, with the backslash counted as a
  // separator too. Two dots inside a longer name, as in "..ogre" or "ogre..pak", are ordinary
  // characters.
  const Case cases[] = {{"../ogre", false},      {"/tmp/ogre", false},     {"custom/../../ogre", false},
                        {"..\\ogre", false},     {"\\\\server\\ogre", false}, {"custom/..", false},
                        {"ogre", true},          {"..ogre", true},         {"custom/ogre..pak", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pak_file);
    EXPECT_EQ(qm::loading::is_safe_npc_archive_name(c.pak_file), c.safe);
    if (c.safe) continue;
    clear_npc_tables();
    table(TableId::sprites).clear();
    qm::test::LogCapture log;
    write_manifest(std::string(R"({"custom_npcs": [{"type_id": 70, "single_sprite": true, "dead_frame": 1, "pak_file": )") +
                   "\"" + [&] {
                     std::string escaped;
                     for (const char* p = c.pak_file; *p; ++p) {
                       // A backslash has to be doubled inside a JSON string; otherwise the
                       // manifest would fail to parse and the name check would not be reached.
                       if (*p == '\\') escaped += '\\';
                       escaped += *p;
                     }
                     return escaped;
                   }() + "\"}]}");
    EXPECT_EQ(qm::loading::load_custom_npcs(tables_, &frames_), 52);
    EXPECT_EQ(log.count("WARN"), 1u) << log.text();
    EXPECT_EQ(log.count(std::string("CustomNpcs: pak_file '") + c.pak_file + "' leaves the npcs folder, skipping"), 1u)
        << log.text();
    EXPECT_EQ(table(TableId::sprites).size(), 0u);
    EXPECT_FALSE(tables_mention(70));
  }
}

// Whatever the file holds, the stage ends at 52; only a syntax error logs.
TEST_F(CustomNpcs, DamagedOrEmptyManifests) {
  write_framed("npcs/ogre.pak", sheets_of(8, {}));
  struct Case {
    const char* what;
    std::optional<std::string> manifest;  // none: no file
    const char* logged;                   // "" when nothing is logged
    std::size_t sprites;
  };
  // An empty file is a syntax error, but a missing file is not. A root or list of the wrong kind,
  // and an element without both type_id and pak_file, are passed over in silence. Carriage returns
  // are plain white space in JSON.
  const Case cases[] = {
      {"no file", std::nullopt, "", 0},
      {"syntax error", R"({"custom_npcs": [{"type_id": 40,)", "ERROR", 0},
      {"empty file", "", "ERROR", 0},
      {"root is an array", R"([{"type_id": 40, "pak_file": "ogre"}])", "", 0},
      {"no custom_npcs", R"({"npcs": []})", "", 0},
      {"custom_npcs not an array", R"({"custom_npcs": {"type_id": 40, "pak_file": "ogre"}})", "", 0},
      {"elements that are no entries", R"({"custom_npcs": [1, "x", null, {"type_id": 40}, {"pak_file": "ogre"}, []]})",
       "", 0},
      {"one good entry", R"({"custom_npcs": [{"type_id": 40, "pak_file": "ogre", "frame_count": 8}]})", "", 8},
      {"carriage returns", "{\"custom_npcs\": [\r\n{\"type_id\": 40, \"pak_file\": \"ogre\", \"frame_count\": 8}\r\n]}",
       "", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table(TableId::sprites).clear();
    // Removes the manifest of the previous case, so that a case without one really runs with no
    // file.
    std::filesystem::remove(dir_.path() / "npcs" / "npc_manifest.json");
    if (c.manifest) write_manifest(*c.manifest);
    qm::test::LogCapture log;
    EXPECT_EQ(qm::loading::load_custom_npcs(tables_, &frames_), 52);
    if (*c.logged == '\0') {
      EXPECT_EQ(log.text(), "");
    } else {
      EXPECT_EQ(log.count(c.logged), 1u) << log.text();
      EXPECT_EQ(log.count("CustomNpcs: JSON parse error: "), 1u) << log.text();
    }
    EXPECT_EQ(table(TableId::sprites).size(), c.sprites);
  }
}

TEST_F(CustomNpcs, WithoutFrameTableOnlySpritesAndTablesApply) {
  write_framed("npcs/ogre.pak", sheets_of(8, {}));
  write_manifest(R"({"custom_npcs": [{"type_id": 40, "pak_file": "ogre", "frame_count": 8, "dead_frame": 3}]})");
  // The frame table may be null: the loader then leaves out the timings but still fills the
  // sprites and the per-type tables.
  EXPECT_EQ(qm::loading::load_custom_npcs(tables_, nullptr), 52);
  EXPECT_EQ(sprites_in_block(40), 8u);
  EXPECT_EQ(npc_dead_frames.at(40), 3);
}

TEST_F(CustomNpcs, ManifestPathFollowsTheSpriteFolder) {
  EXPECT_EQ(qm::loading::custom_npc_manifest_path(), (dir_.path() / "npcs" / "npc_manifest.json").string());
  // Without a factory there is no sprite folder to ask for, and the path falls back to the
  // relative "sprites" folder.
  qm::shared::sprite::set_sprite_factory(nullptr);
  EXPECT_EQ(qm::loading::custom_npc_manifest_path(), "sprites/npcs/npc_manifest.json");
}

// The loading screen's stage 50 runs over the game's own sprite table and the
// frame table of its map data.
TEST_F(CustomNpcs, StageRunsOverTheGamesTables) {
  qm::test::TempDir home;
  // Set before the game object is created, so that whatever it keeps under this variable goes to a
  // temporary folder.
  qm::test::ScopedEnv local("LOCALAPPDATA", home.path().string());
  write_framed("npcs/ogre.pak", sheets_of(16, {{0, 3}}));
  write_manifest(R"({"custom_npcs": [{"type_id": 40, "pak_file": "ogre", "frame_count": 16}]})");
  CGame game(0, qm::client::kIconResourceId);
  // Before the game has started there is no map data: sprites only.
  game.map_data.reset();
  EXPECT_EQ(qm::loading::run_custom_npcs_stage(game), 52);
  EXPECT_NE(game.sprites.get(static_cast<std::uint64_t>(block(40))), nullptr);
  // Emptied so that the sprites found after the second run must come from that run.
  game.sprites.clear();
  game.map_data = std::make_unique<CMapData>(&game);
  EXPECT_EQ(qm::loading::run_custom_npcs_stage(game), 52);
  EXPECT_NE(game.sprites.get(static_cast<std::uint64_t>(block(40))), nullptr);
  EXPECT_NE(game.sprites.get(static_cast<std::uint64_t>(block(40) + 15)), nullptr);
  // Sprite 0 has 3 frames, so stop is capped at 2. The move sheet has 20 and keeps the default 7.
  // Dying has no sheet among 16 sprites and gets 30 ms.
  EXPECT_EQ(game.map_data->frame_table[40][0].max_frame, 2);
  EXPECT_EQ(game.map_data->frame_table[40][1].max_frame, 7);
  EXPECT_EQ(game.map_data->frame_table[40][10].frame_ms, 30);
  // The fixture's own sprite table stays empty, which shows that the stage worked on the tables of
  // the game it was given.
  EXPECT_EQ(table(TableId::sprites).size(), 0u);
}

}  // namespace
