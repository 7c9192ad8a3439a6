// The three sprite makers: their own high-definition probes, counts, and the
// one console line a failed archive leaves.
#include "client/core/loading/sprite_makers.h"

#include "client/core/loading/sprite_keys.h"
#include "tests/client/core/loading/loading_fixture.h"
#include "tests/support/net_log_capture.h"

namespace loading = qm::loading;
namespace sprite = qm::shared::sprite;
using loading::TableId;

namespace {

// Each test writes archives with write, runs a maker on tables_, then reads the result back by
// table and key. Failure lines gather in console_, which a test clears itself when it needs only
// the latest one.
class SpriteMakers : public qm::test::LoadingFixture {};

enum class Maker { sprite, tile, effect };

// Gives the makers one signature so that a case table can pick one by value. The tile and effect
// makers take a 16-bit first key, so first is narrowed for them; a key past 32767, such as 70000,
// belongs only in Maker::sprite cases.
void run(SpriteTablesState& tables, Maker maker, const char* name, std::int32_t first, std::int16_t count,
         bool follows = false) {
  switch (maker) {
    case Maker::sprite: loading::make_sprite(tables, name, first, count, follows); break;
    case Maker::tile: loading::make_tile_spr(tables, name, static_cast<std::int16_t>(first), count, follows); break;
    case Maker::effect: loading::make_effect_spr(tables, name, static_cast<std::int16_t>(first), count, follows); break;
  }
}

// Has to agree with the switch in run, or a test would look for its sprites in a table the maker
// never fills.
TableId table_for(Maker maker) {
  return maker == Maker::sprite ? TableId::sprites : maker == Maker::tile ? TableId::tiles : TableId::effects;
}

TEST_F(SpriteMakers, HighDefinitionProbes) {
  struct Case {
    Maker maker;
    const char* name;
    bool prefer_hd;
    const char* expected;  // the file the sprites come from
  };
  // Under npcs/ and pets/ the _hd.vrn archive wins even without the preference, and so does the
  // one beside effects/effect6. The interface/ and tiles/ names take it only when prefer_hd is
  // set.
  const Case cases[] = {
      {Maker::sprite, "npcs/ogre", false, "npcs/ogre_hd.vrn"},
      {Maker::sprite, "pets/ogre", false, "pets/ogre_hd.vrn"},
      {Maker::sprite, "interface/ogre", false, "interface/ogre.pak"},
      {Maker::sprite, "interface/ogre", true, "interface/ogre_hd.vrn"},
      {Maker::effect, "effects/effect6", false, "effects/effect6_hd.vrn"},
      {Maker::effect, "effects/effect6", true, "effects/effect6_hd.vrn"},
      {Maker::tile, "tiles/ogre", false, "tiles/ogre.pak"},
      {Maker::tile, "tiles/ogre", true, "tiles/ogre_hd.vrn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both archives exist in each case, so the path found later shows which one was chosen, not
    // merely which one was there.
    write(std::string(c.name) + ".pak", 2);
    write(std::string(c.name) + "_hd.vrn", 3);
    sprite::prefer_hd_archives = c.prefer_hd;
    // Several cases share a table and all of them use key 100, so a sprite left from the case
    // before could pass for this one's.
    table(table_for(c.maker)).clear();
    run(tables_, c.maker, c.name, 100, 5);
    auto* s = at(table_for(c.maker), 100);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->path, in_folder(c.expected));
  }
  // Five sprites were asked of archives that hold two or three. A short archive is not a failure
  // and prints nothing.
  EXPECT_EQ(console_, "");
}

TEST_F(SpriteMakers, CountsAgainstArchiveSize) {
  struct Case {
    Maker maker;
    std::int32_t first;
    std::int16_t count;
    int stored;
  };
  // With ten entries in each archive the stored number is the smaller of count and ten, and zero
  // or a negative count stores nothing. So 12 tiles from 10406 fill 10406 to 10415, and 70000
  // shows that sprite keys are not cut to 16 bits.
  const Case cases[] = {
      {Maker::tile, 10, 3, 3},   {Maker::tile, 10, 12, 10},  {Maker::tile, 10406, 12, 10},
      {Maker::effect, 0, 0, 0},  {Maker::effect, 5, -1, 0},  {Maker::sprite, 70000, 10, 10},
  };
  write("tiles/ten.pak", 10);
  write("effects/ten.pak", 10);
  write("players/ten.pak", 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " x " << c.count);
    table(table_for(c.maker)).clear();
    const char* name = c.maker == Maker::tile ? "tiles/ten" : c.maker == Maker::effect ? "effects/ten" : "players/ten";
    run(tables_, c.maker, name, c.first, c.count, true);
    // The table size catches sprites stored outside the expected range, which the loop over the
    // expected keys would not see.
    EXPECT_EQ(table(table_for(c.maker)).size(), static_cast<std::size_t>(c.stored));
    for (int i = 0; i < c.stored; ++i) {
      auto* s = at(table_for(c.maker), c.first + i);
      ASSERT_NE(s, nullptr) << i;
      // Entries count from 0 whatever the first key is: with first 10, key 12 holds entry 2.
      EXPECT_EQ(s->entry, i);
      EXPECT_TRUE(s->follows_quality);
    }
  }
}

TEST_F(SpriteMakers, FailureIsOneConsoleLineWithTheCallersName) {
  struct Case {
    Maker maker;
    const char* name;
    std::string expected;
  };
  // The name in front is the one the caller passed, without an extension, while the reason carries
  // the full path that was tried. With neither archive present, that path is the .pak one.
  const Case cases[] = {
      {Maker::sprite, "npcs/ogre", "[make_sprite] FAILED npcs/ogre: Failed to open PAK file: " + in_folder("npcs/ogre.pak") + "\n"},
      {Maker::tile, "tiles/none", "[make_tile_spr] FAILED tiles/none: Failed to open PAK file: " + in_folder("tiles/none.pak") + "\n"},
      {Maker::effect, "effects/none", "[make_effect_spr] FAILED effects/none: Failed to open PAK file: " + in_folder("effects/none.pak") + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console_.clear();
    // Key 7 is the first key the failing call would fill. The planted sprite reads back as entry
    // 999 afterwards, so a failed load neither replaces nor erases what the table already held.
    plant(table_for(c.maker), 7);
    qm::test::LogCapture log;
    run(tables_, c.maker, c.name, 7, 4);
    EXPECT_EQ(console_, c.expected);
    EXPECT_EQ(entry_at(table_for(c.maker), 7), 999);
    EXPECT_EQ(log.text(), "");
  }
}

TEST_F(SpriteMakers, DamagedHighDefinitionArchiveReportsTheCallersName) {
  // The file exists, so the probe settles on it, and the failure comes only when its five bytes
  // are opened as an archive.
  qm::test::write_text(dir_.path() / "npcs/troll_hd.vrn", "short");
  loading::make_sprite(tables_, "npcs/troll", 0, 4, false);
  // rfind with position 0 can match only at the start of the text, so this tests the prefix. The
  // prefix keeps the caller's plain name even though the reason names the _hd.vrn file.
  EXPECT_EQ(console_.rfind("[make_sprite] FAILED npcs/troll: ", 0), 0u) << console_;
  EXPECT_NE(console_.find("npcs/troll_hd.vrn"), std::string::npos);
  // The factory is set for the whole process, not for one call, so the fixture's own has to be put
  // back at the end of the test.
  sprite::set_sprite_factory(nullptr);
  console_.clear();
  loading::make_tile_spr(tables_, "tiles/x", 0, 4, false);
  EXPECT_EQ(console_, "[make_tile_spr] FAILED tiles/x: No sprite factory set\n");
  sprite::set_sprite_factory(&factory_);
}

TEST_F(SpriteMakers, KeySpriteRangeKeysOnlyPresentSprites) {
  for (int i = 0; i < 40; ++i) {
    // Leaves out 300, 305 and so on up to 335: eight gaps, 32 sprites.
    if (i % 5 != 0) plant(TableId::sprites, 300 + i);
  }
  // One past the range: 40 keys from 300 end at 339, so this sprite must stay without a key.
  plant(TableId::sprites, 340);
  loading::key_sprite_range(tables_.sprites, 300, 40, 255, 0, 255);
  int keyed = 0;
  for (int i = 0; i <= 40; ++i) {
    auto* s = at(TableId::sprites, 300 + i);
    if (s == nullptr) continue;
    if (!s->keys.empty()) {
      ++keyed;
      EXPECT_EQ(s->keys.front(), (qm::test::ColourKeyCall{qm::test::ColourKeyCall::plain_and_white, 255, 0, 255, true}));
    }
  }
  EXPECT_EQ(keyed, 32);
  EXPECT_TRUE(at(TableId::sprites, 340)->keys.empty());
  // The 32 sprites plus the one at 340. Looking up the gaps must not add empty entries to the
  // table.
  EXPECT_EQ(tables_.sprites.size(), 33u);
  // An empty range and a range with no sprites in it are both valid calls.
  loading::key_sprite_range(tables_.sprites, 300, 0, 1, 2, 3);
  loading::key_sprite_range(tables_.sprites, 1000, 10, 1, 2, 3);
}

TEST_F(SpriteMakers, BodyCompanionFillsUpToEightPoses) {
  struct Case {
    std::size_t companion;  // 0: none
    int stored;
  };
  // The companion's sprites follow the 96 body poses, from 620 + 96 = 716. A file of three fills
  // 716 to 718, and one of twelve is cut at eight, ending at 723.
  const Case cases[] = {{0, 0}, {3, 3}, {8, 8}, {12, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.companion);
    std::filesystem::remove_all(dir_.path() / "players");
    tables_.sprites.clear();
    if (c.companion > 0) write("players/white-man_p12_hd.vrn", c.companion);
    // Key 724 is the first one after the eight poses. It must still hold the planted 999 when the
    // companion has twelve entries.
    plant(TableId::sprites, 620 + 104);
    loading::load_body_p12(tables_, "players/white-man", 620);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(entry_at(TableId::sprites, 716 + i), i < c.stored ? i : kAbsent) << i;
    EXPECT_EQ(entry_at(TableId::sprites, 724), 999);
  }
}

}  // namespace
