// The development world generator: repeatable output, seed-dependent colours,
// and every file reading back through the client's own readers, each sprite
// placed where the client draws its kind.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/assets/archive_index.h"
#include "client/assets/install_layout.h"
#include "client/assets/pak_file.h"
#include "client/assets/sprite_archive.h"
#include "client/base/console_lines.h"
#include "client/core/loading/custom_npcs.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/stages_characters.h"
#include "client/core/loading/stages_equipment_effects.h"
#include "client/core/loading/stages_interface.h"
#include "client/core/loading/stages_tiles.h"
#include "client/core/sprite_tables.h"
#include "client/effects/world_fx/spell_fx.h"
#include "client/base/static_reset.h"
#include "client/map3d/edit/instances_overlay.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "client/render/text/bitmap_font.h"
#include "client/render/text/font_table.h"
#include "client/windows/damage_text/damage_style_sprites.h"
#include "client/windows/damage_text/damage_glyph_table.h"
#include "tools/dev_world/art_storm_rock.h"
#include "tools/dev_world/art_damage_styles.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/options/emoji_sprite.h"
#include "client/windows/social/patch_notes.h"
#include "client/windows/spells/spell_catalog.h"
#include "client/world/map/map_data.h"
#include "common/crypto/sha256.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_sprite_factory.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/demo_buildings.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/spell_service.h"
#include "client/core/contents_files.h"
#include "client/windows/items/build_item_table.h"
#include "client/world/view/flyovers.h"
#include "tools/dev_world/art_torch_post.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/demo_contents.h"
#include "tools/dev_world/art_pings.h"
#include "tools/dev_world/art_portals.h"
#include "tools/dev_world/art_quest_busts.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/art_caster.h"
#include "tools/dev_world/art_living_ground.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace fs = std::filesystem;
namespace gen = qm::dev_world;
namespace sprite = qm::shared::sprite;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Relative path to content of every file under `folder`.
std::map<std::string, std::string> files_under(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) out[fs::relative(entry.path(), folder).generic_string()] = read_file(entry.path());
  }
  return out;
}

std::vector<std::uint8_t> from_hex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

class DevWorld : public ::testing::Test {
 protected:
  void TearDown() override { sprite::forget_open_archive_contents(); }
  qm::test::TempDir dir;
};

TEST_F(DevWorld, TheSameSeedWritesByteIdenticalFiles) {
  gen::generate_demo_world(dir.path() / "a", 7);
  gen::generate_demo_world(dir.path() / "b", 7);
  const auto a = files_under(dir.path() / "a");
  const auto b = files_under(dir.path() / "b");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a.count(gen::kDemoMapPath));
  ASSERT_TRUE(a.count(gen::kArenaMapPath));
  {
    // The arena's map is the demo map's copy without the gate to the hall:
    // the two differ in one tile's flags.
    const auto& arena = a.at(gen::kArenaMapPath);
    const auto& demo = a.at(gen::kDemoMapPath);
    ASSERT_EQ(arena.size(), demo.size());
    int differing = 0;
    for (std::size_t i = 0; i < arena.size(); ++i) differing += arena[i] != demo[i] ? 1 : 0;
    EXPECT_EQ(differing, 1);
  }
  EXPECT_TRUE(a.count(gen::kCityHallMapPath));
  // The 3D scenes are compared below with the rest; each stays small enough
  // to publish and load quickly.
  for (const char* scene : gen::kScenePaths) {
    ASSERT_TRUE(a.count(scene)) << scene;
    EXPECT_LT(a.at(scene).size(), 512u * 1024u) << scene;
  }
  EXPECT_TRUE(a.count(gen::kChasmMapPath));
  ASSERT_TRUE(a.count(gen::kDemo3dMapPath));
  EXPECT_TRUE(a.at(gen::kDemo3dMapPath) == a.at(gen::kDemoMapPath)) << "the 3D copy's 2D map is the demo map, gate and all";
  EXPECT_TRUE(a.count(gen::kAccountsFile));
  EXPECT_TRUE(a.count("sprites/tiles/maptiles2.pak"));
  EXPECT_TRUE(a.count("sprites/effects/hrui_window_bg.png"));
  EXPECT_TRUE(a.count(gen::kStormRockPicture));
  EXPECT_FALSE(a.count(".placeholder.png")) << "an encoder's scratch file stays behind";
  EXPECT_TRUE(a.count("sprites/interface/crusade_bar.png"));
  EXPECT_TRUE(a.count("sprites/interface/magic_emblems.png"));
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b.at(name)) << name << " differs between two runs";
  }
  // A second run into the same folder rewrites the same bytes.
  gen::generate_demo_world(dir.path() / "a", 7);
  EXPECT_TRUE(files_under(dir.path() / "a") == a);
}

TEST_F(DevWorld, ADifferentSeedChangesTheColoursAndTheArchives) {
  const std::vector<gen::PlaceholderArchive> archives = gen::placeholder_archives();
  std::set<std::uint32_t> colours;
  for (const gen::PlaceholderArchive& archive : archives) {
    const gen::Rgb8 c7 = gen::archive_colour(archive.name, 7);
    EXPECT_FALSE(c7 == gen::archive_colour(archive.name, 8)) << archive.name;
    EXPECT_TRUE(c7 == gen::archive_colour(archive.name, 7)) << archive.name;
    colours.insert(std::uint32_t{c7.r} << 16 | std::uint32_t{c7.g} << 8 | c7.b);
  }
  // Archives are told apart by colour, not one shade for all.
  EXPECT_GT(colours.size(), archives.size() * 9 / 10);

  gen::generate_demo_world(dir.path() / "a", 7);
  gen::generate_demo_world(dir.path() / "b", 8);
  EXPECT_NE(read_file(dir.path() / "a/sprites/tiles/maptiles2.pak"),
            read_file(dir.path() / "b/sprites/tiles/maptiles2.pak"));
}

struct Hsv {
  float hue = 0.0f;  // degrees
  float saturation = 0.0f;
  float value = 0.0f;
};
Hsv hsv_of(gen::Rgb8 c) {
  const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
  const float hi = std::max({r, g, b});
  const float span = hi - std::min({r, g, b});
  Hsv out{0.0f, hi > 0.0f ? span / hi : 0.0f, hi};
  if (span <= 0.0f) return out;
  if (hi == r) out.hue = 60.0f * std::fmod((g - b) / span + 6.0f, 6.0f);
  else if (hi == g) out.hue = 60.0f * ((b - r) / span + 2.0f);
  else out.hue = 60.0f * ((r - g) / span + 4.0f);
  return out;
}
float hue_apart(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

// The house watch is told apart on screen by its tunics alone: each stays
// bright and saturated near its own hue under every seed, its sheet is the one
// the client draws its kind with, and no other archive comes near.
TEST(DevWorldWatch, TheHouseWatchsTunicsAreItsOwnUnderEverySeed) {
  struct Watcher {
    std::size_t kind;
    const char* archive;
    float hue;
  };
  const Watcher watchers[] = {{gen::kLookoutKind, gen::kLookoutArchive, gen::kLookoutHue},
                              {gen::kSentryKind, gen::kSentryArchive, gen::kSentryHue}};
  const auto vivid_near = [](gen::Rgb8 c, float hue) {
    const Hsv h = hsv_of(c);
    return h.saturation >= 0.9f && h.value >= 0.84f && hue_apart(h.hue, hue) <= 5.0f;
  };
  for (const Watcher& w : watchers) {
    SCOPED_TRACE(w.archive);
    EXPECT_EQ(gen::quest_bust_archive(gen::kDemoNpcKinds[w.kind].owner_type), w.archive)
        << "the client draws the kind from this sheet";
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
      EXPECT_TRUE(vivid_near(gen::archive_colour(w.archive, seed), w.hue)) << "seed " << seed;
    }
  }
  EXPECT_GT(hue_apart(gen::kLookoutHue, gen::kSentryHue), 90.0f);
  for (const gen::PlaceholderArchive& archive : gen::placeholder_archives()) {
    if (archive.name == gen::kLookoutArchive || archive.name == gen::kSentryArchive) continue;
    for (std::uint32_t seed : {1u, 7u}) {
      const Hsv h = hsv_of(gen::archive_colour(archive.name, seed));
      for (const Watcher& w : watchers) {
        EXPECT_FALSE(h.saturation >= 0.86f && h.value >= 0.8f && hue_apart(h.hue, w.hue) <= 30.0f)
            << archive.name << " under seed " << seed << " looks like " << w.archive;
      }
    }
  }
}

TEST_F(DevWorld, ArchivesAreTheLoaderTablesNamesEachOnce) {
  const std::vector<gen::PlaceholderArchive> archives = gen::placeholder_archives();
  std::map<std::string, std::uint32_t> by_name;
  for (const gen::PlaceholderArchive& archive : archives) {
    EXPECT_TRUE(by_name.emplace(archive.name, archive.sprites).second) << archive.name << " twice";
    EXPECT_GE(archive.sprites, 1u) << archive.name;
    EXPECT_LE(archive.sprites, sprite::kMaxArchiveSprites) << archive.name;
  }
  // A sample from each kind of table, with the sprite count it asks for.
  const struct {
    const char* name;
    std::uint32_t sprites;
  } expected[] = {
      {"tiles/maptiles2", 15}, {"objects/trees1", 46}, {"tiles/tile489-522", 34},
      {"interface/telescope", 32}, {"interface/monster", 1}, {"objects/Books", 6},
      {"players/male-hair", 96}, {"items/item_atlas", 3},
  };
  for (const auto& e : expected) {
    ASSERT_TRUE(by_name.count(e.name)) << e.name;
    EXPECT_EQ(by_name.at(e.name), e.sprites) << e.name;
  }
}

// Archive name and the sprites its loader asks for, from one client table.
using Wanted = std::vector<std::pair<std::string, std::uint32_t>>;

Wanted wanted_of(std::span<const qm::loading::StageSet> sets) {
  Wanted out;
  for (const auto& set : sets) out.emplace_back(set.archive, static_cast<std::uint32_t>(set.count));
  return out;
}

Wanted wanted_of(std::span<const qm::loading::EffectRange> ranges) {
  Wanted out;
  for (const auto& range : ranges) out.emplace_back(range.archive, static_cast<std::uint32_t>(range.count));
  return out;
}

Wanted devil_pendants() {
  Wanted out;
  for (int n = 0; n < qm::loading_keys::kDevilPendantPets; ++n) {
    out.emplace_back(qm::loading::devil_pendant_archive(n), qm::loading_keys::kDevilPendantCount);
  }
  return out;
}

TEST_F(DevWorld, MonsterPetGroundAndEffectTablesAreWrittenWithEveryIndexTheyAsk) {
  namespace loading = qm::loading;
  const struct {
    const char* table;
    Wanted wanted;
  } tables[] = {
      {"ground sheet", wanted_of(std::span<const loading::StageSet>(&loading::kMapTiles1, 1))},
      {"dynamic items", wanted_of(std::span<const loading::StageSet>(&loading::kItemDynamic, 1))},
      {"tutelary angels", wanted_of(loading::kTutelaryAngelSets)},
      {"monsters A", wanted_of(loading::kMonsterSetsA)},
      {"monsters B", wanted_of(loading::kMonsterSetsB)},
      {"towers", wanted_of(loading::kMonsterSetsTowers)},
      {"wild monsters", wanted_of(loading::kMonsterSetsWild)},
      {"monsters C", wanted_of(loading::kMonsterSetsC)},
      {"monsters D", wanted_of(loading::kMonsterSetsD)},
      {"town NPCs", wanted_of(loading::kTownNpcSets)},
      {"pets", wanted_of(loading::kPetSets)},
      {"devil pendants", devil_pendants()},
      {"effects before effect5", wanted_of(loading::kEffectRangesBeforeEffect5)},
      {"effects after effect5", wanted_of(loading::kEffectRangesAfterEffect5)},
      {"effects after viderid", wanted_of(loading::kEffectRangesAfterViderid)},
      {"effects after spell_hd", wanted_of(loading::kEffectRangesAfterSpellHd)},
      {"viderid range", {{loading::kViderEffectRange.archive,
                          static_cast<std::uint32_t>(loading::kViderEffectRange.count)}}},
  };
  gen::generate_demo_world(dir.path(), 9);
  for (const auto& t : tables) {
    SCOPED_TRACE(t.table);
    int written = 0;
    for (const auto& [name, count] : t.wanted) {
      ++written;
      SCOPED_TRACE(name);
      const std::string path = (dir.path() / "sprites" / gen::placeholder_file(name)).string();
      ASSERT_TRUE(fs::exists(path));
      const sprite::SpriteArchiveIndex index = sprite::read_archive_index(path);
      EXPECT_GE(index.count, count);
      ASSERT_FALSE(index.sprites.empty());
      EXPECT_FALSE(sprite::read_archive_sprite_image(path, index.count - 1).image.empty());
    }
    EXPECT_GT(written, 0);
  }
}

// The client's own loading stages, in the loading screen's order, over the
// generated sprite folder.
class DevWorldLoading : public DevWorld {
 protected:
  void SetUp() override {
    sprite::set_sprite_factory(&factory_);
    sprite::prefer_hd_archives = false;
    saved_sink_ = qm::console::set_line_sink([this](std::string_view line) { console_ += line; });
    saved_fonts_ = qm::shared::text::get_bitmap_font_factory();
    qm::shared::text::set_bitmap_font_factory(&font_factory_);
    qm::shared::text::clear_bitmap_fonts();
  }
  void TearDown() override {
    qm::shared::text::clear_bitmap_fonts();
    qm::shared::text::set_bitmap_font_factory(saved_fonts_);
    qm::options::set_emoji_sprite(nullptr);
    qm::hud::set_damage_text_sprite(nullptr, 0);
    ItemSpriteMetadata::instance().clear();
    for (auto id : {qm::loading::TableId::sprites, qm::loading::TableId::tiles,
                    qm::loading::TableId::effects, qm::loading::TableId::item_atlas,
                    qm::loading::TableId::equipment}) {
      qm::loading::table_of(tables_, id).clear();
    }
    qm::console::set_line_sink(saved_sink_);
    sprite::set_sprite_factory(nullptr);
    DevWorld::TearDown();
  }

  void run_all_stages(const std::string& metadata_path) {
    namespace loading = qm::loading;
    loading::run_interface_stage(tables_);
    loading::run_tiles_a_stage(tables_);
    loading::run_tiles_b_stage(tables_);
    loading::run_tiles_c_stage(tables_, metadata_path.c_str());
    for (auto* stage : {loading::run_male_bodies_stage, loading::run_pets_and_female_bodies_stage,
                        loading::run_monsters_a_stage, loading::run_monsters_b_stage,
                        loading::run_monsters_towers_stage, loading::run_monsters_wild_stage,
                        loading::run_monsters_c_stage, loading::run_monsters_d_stage,
                        loading::run_town_npcs_and_pets_stage}) {
      stage(tables_);
    }
    // The manifest brings the townspeople the built-in stages have no sheets for.
    loading::load_custom_npcs(tables_, nullptr);
    loading::run_female_parts_stage(tables_);
    // The mounts come from the world's mount file, the worn items' sheets
    // from the item metadata.
    EXPECT_EQ(loading::run_mount_stage(tables_, (dir.path() / "world" / kMountDataFile).string().c_str()),
              loading::kFirstEquipmentStage);
    ItemSpriteMetadata metadata;
    EXPECT_TRUE(ItemSpriteMetadata::load(metadata, metadata_path));
    std::int32_t cursor = 0;
    for (std::int32_t step = loading::kFirstEquipmentStage; step <= loading::kLastEquipmentStage;) {
      step = loading::run_equipment_chunk(tables_, metadata, step, cursor);
    }
    std::int32_t stage = 0;
    bool loaded = false;
    loading::run_effects_stage(tables_, {}, {}, stage, loaded);
    EXPECT_TRUE(loaded);
  }

  std::string world_sprites() const { return (dir.path() / "world" / "sprites").string(); }

  qm::test::RecordingSpriteFactory factory_{dir.path() / "world" / "sprites"};
  qm::shared::text::SFMLBitmapFontFactory font_factory_;
  qm::shared::text::BitmapFontFactory* saved_fonts_ = nullptr;
  qm::console::line_sink saved_sink_;
  SpriteTablesState tables_;
  std::string console_;
};

// Lines that report a failure.
std::vector<std::string> failure_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const bool failure = line.find("FAILED") != std::string::npos ||
                         line.find("Failed") != std::string::npos ||
                         line.find("WARN") != std::string::npos ||
                         line.find("ERROR") != std::string::npos;
    if (failure) out.push_back(line);
  }
  return out;
}

TEST_F(DevWorldLoading, TheClientsLoadingStagesFindEveryArchive) {
  gen::generate_demo_world(dir.path() / "world", 4);
  qm::test::LogCapture log;
  run_all_stages((dir.path() / "world" / kItemSpriteMetadataFile).string());
  // The item pictures' table came with the world.
  for (const gen::DemoItemArt& art : gen::kDemoItemArt) {
    EXPECT_NE(ItemSpriteMetadata::instance().find(art.display_id), nullptr) << "item " << art.item;
  }
  ItemSpriteMetadata::instance().clear();
  // So did the spell catalogue, naming the spells of the server's table.
  SpellCatalog catalog;
  ASSERT_TRUE(catalog.load((dir.path() / "world" / kSpellCatalogFile).string()));
  ASSERT_EQ(catalog.entries().size(), gen::kDemoSpells.size());
  for (const gen::DemoSpell& spell : gen::kDemoSpells) {
    const SpellEntry* entry = catalog.find(spell.id);
    ASSERT_NE(entry, nullptr) << spell.name;
    EXPECT_EQ(entry->name, spell.name);
    EXPECT_EQ(entry->circle, spell.circle);
    EXPECT_EQ(entry->element, parse_spell_element(spell.element));
  }

  for (const std::string& line : failure_lines(console_)) ADD_FAILURE() << "console: " << line;
  for (const std::string& line : failure_lines(log.text())) ADD_FAILURE() << "log: " << line;

  // A sample of what the stages stored, one per kind of table.
  const struct {
    qm::loading::TableId table;
    std::int32_t key;
  } stored[] = {
      {qm::loading::TableId::tiles, 0},                                   // the ground sheet
      {qm::loading::TableId::tiles, 300},                                 // the demo map's ground
      {qm::loading::TableId::sprites, qm::loading_keys::npc_block_key(10) + 39},  // a monster's last
      // The stableman's last, from the world's NPC manifest.
      {qm::loading::TableId::sprites, qm::loading_keys::npc_block_key(qm::dev_world::kStablemanOwnerType) + 39},
      {qm::loading::TableId::sprites, 25000},                             // a pet
      {qm::loading::TableId::sprites, qm::loading_keys::kDevilPendantBase + 47},
      {qm::loading::TableId::effects, 0},
      {qm::loading::TableId::effects, 152},                               // the viderid range
      {qm::loading::TableId::item_atlas, 0},
      {qm::loading::TableId::sprites, kMountSpriteBase},                  // the horse's first
      {qm::loading::TableId::sprites, kMountSpriteBase + kMountSpriteStride - 1},
      {qm::loading::TableId::sprites, kMountSpriteBase + kMountSpriteStride},  // the wolf's first
      {qm::loading::TableId::sprites, kMountSpriteBase + 2 * kMountSpriteStride - 1},
      {qm::loading::TableId::sprites, qm::loading::kMountPortraitKey},
      // The worn sword standing, and the last pose of the women's set.
      {qm::loading::TableId::equipment, qm::loading_keys::kEquipPoses * gen::demo_worn_appearance(gen::kDemoSword)},
      {qm::loading::TableId::equipment, qm::loading_keys::kEquipSecondSet +
                                            qm::loading_keys::kEquipPoses * gen::demo_worn_appearance(gen::kDemoHelm) + 11},
  };
  for (const auto& s : stored) {
    const auto* got = dynamic_cast<qm::test::LoaderSprite*>(
        qm::loading::table_of(tables_, s.table).get(static_cast<std::uint64_t>(s.key)));
    ASSERT_NE(got, nullptr) << "key " << s.key;
    EXPECT_EQ(got->path.rfind(world_sprites(), 0), 0u) << got->path;
  }
}

// A console report (sprite makers) and a log report (guarded lists) each count.
TEST_F(DevWorldLoading, TheHarnessSeesAMissingArchive) {
  gen::generate_demo_world(dir.path() / "world", 4);
  const char* removed[] = {"npcs/slime", "effects/effect7", "interface/game_dialogs"};
  for (const char* name : removed) {
    ASSERT_TRUE(fs::remove(dir.path() / "world/sprites" / (std::string(name) + ".pak"))) << name;
  }
  const fs::path metadata = dir.path() / "ItemSpriteMetadata.json";
  qm::test::write_text(metadata, "[]");
  qm::test::LogCapture log;
  run_all_stages(metadata.string());
  const std::vector<std::string> failures = failure_lines(console_ + "\n" + log.text());
  EXPECT_EQ(failures.size(), std::size(removed)) << console_ << log.text();
  for (const char* name : removed) {
    EXPECT_TRUE(std::any_of(failures.begin(), failures.end(),
                            [&](const std::string& line) { return line.find(name) != std::string::npos; }))
        << name;
  }
}

// Sprite 72 holds the crusade marks the battlefield map and the ground draw:
// the mana stone (40), the build spot (41) and the teleport point (42), each
// a picture of its own rather than the plain panel.
TEST_F(DevWorldLoading, SpriteSeventyTwoHoldsTheCrusadeMarks) {
  gen::generate_demo_world(dir.path() / "world", 4);
  qm::loading::run_interface_stage(tables_);
  const auto* marks =
      dynamic_cast<qm::test::LoaderSprite*>(qm::loading::table_of(tables_, qm::loading::TableId::sprites).get(72));
  ASSERT_NE(marks, nullptr);
  const sprite::ArchiveSpriteRecord record =
      sprite::read_archive_sprite_image(marks->path, static_cast<std::uint64_t>(marks->entry));
  ASSERT_GE(record.rects.size(), 43u);
  const sprite::FrameRect& panel = record.rects[0];
  for (std::size_t frame : {40u, 41u, 42u}) {
    SCOPED_TRACE(frame);
    const sprite::FrameRect& r = record.rects[frame];
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    EXPECT_NE(r.x, panel.x) << "its own picture";
    for (std::size_t other : {40u, 41u, 42u}) {
      if (other != frame) {
        EXPECT_NE(r.x, record.rects[other].x);
      }
    }
  }
}

// Sprite 96, which the character sheet and the wanted posters draw, holds
// a town emblem per frame: Vuzariv's red in frame 0, Zazuvi's blue in 1.
TEST_F(DevWorldLoading, SpriteNinetySixHoldsBothTownEmblems) {
  gen::generate_demo_world(dir.path() / "world", 4);
  qm::loading::run_interface_stage(tables_);
  const auto* emblems =
      dynamic_cast<qm::test::LoaderSprite*>(qm::loading::table_of(tables_, qm::loading::TableId::sprites).get(96));
  ASSERT_NE(emblems, nullptr);
  const sprite::ArchiveSpriteRecord record =
      sprite::read_archive_sprite_image(emblems->path, static_cast<std::uint64_t>(emblems->entry));
  ASSERT_GE(record.rects.size(), 2u);
  sf::Image image;
  ASSERT_TRUE(image.loadFromMemory(record.image.data(), record.image.size()));
  for (std::size_t frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    const sprite::FrameRect& r = record.rects[frame];
    ASSERT_GT(r.width, 0);
    ASSERT_GT(r.height, 0);
    int red = 0;
    int blue = 0;
    for (unsigned y = r.y; y < static_cast<unsigned>(r.y + r.height); ++y) {
      for (unsigned x = r.x; x < static_cast<unsigned>(r.x + r.width); ++x) {
        const sf::Color p = image.getPixel(x, y);
        if (p.a == 0) continue;
        if (p.r > p.b + 60) ++red;
        if (p.b > p.r + 60) ++blue;
      }
    }
    const int own = frame == 0 ? red : blue;
    EXPECT_GT(own, r.width * r.height / 4) << "in its town's colour";
    // The rim wears the archive's colour, whichever way the seed turned it.
    EXPECT_LT((frame == 0 ? blue : red) * 3, own) << "and not in the other's";
  }
}

TEST_F(DevWorld, TheCityHallReadsBackAsTheServerWalksItWithTheBookSpotAndTheGateHome) {
  gen::generate_demo_world(dir.path(), 11);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  CMapData hall(nullptr);
  hall.open_map_data_file(gen::kCityHallMapPath);
  ASSERT_EQ(hall.map_size_x, gen::kCityHallMapSize);
  ASSERT_EQ(hall.map_size_y, gen::kCityHallMapSize);
  const gen::DemoMap server = gen::city_hall_map();
  for (int y = 0; y < gen::kCityHallMapSize; ++y) {
    for (int x = 0; x < gen::kCityHallMapSize; ++x) {
      const MapTile* tile = hall.tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->walkable != 0, server.walkable(x, y)) << x << "," << y;
      EXPECT_EQ(tile->teleport != 0, (gen::Tile{x, y} == gen::kCityHallGate)) << x << "," << y;
    }
  }
  for (const gen::Tile t : {gen::kClassBookTile, gen::kCityHallArrival, gen::kCityHallGate}) {
    EXPECT_TRUE(server.walkable(t.x, t.y)) << t.x << "," << t.y;
  }
}

TEST_F(DevWorld, TheMapReadsBackWalkableInsideABlockedBorder) {
  const std::uint32_t seed = 11;
  gen::generate_demo_world(dir.path(), seed);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  CMapData map(nullptr);
  map.open_map_data_file(gen::kDemoMapPath);
  ASSERT_EQ(map.map_size_x, gen::kDemoMapSize);
  ASSERT_EQ(map.map_size_y, gen::kDemoMapSize);

  const std::int16_t ground = gen::demo_ground_sprite();
  const std::int16_t tree = gen::demo_obstacle_sprite();
  const std::int16_t house = gen::demo_building_sprite();
  int trees = 0;
  int houses = 0;
  int walkable = 0;
  std::set<int> ground_frames;
  std::set<int> tree_frames;
  for (int y = 0; y < gen::kDemoMapSize; ++y) {
    for (int x = 0; x < gen::kDemoMapSize; ++x) {
      const MapTile* tile = map.tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      SCOPED_TRACE("tile " + std::to_string(x) + "," + std::to_string(y));
      const bool border = x == 0 || y == 0 || x == gen::kDemoMapSize - 1 || y == gen::kDemoMapSize - 1;
      const bool blocked = gen::demo_tile_blocked(x, y, seed);
      if (border) {
        EXPECT_TRUE(blocked);
      }
      EXPECT_EQ(tile->walkable, blocked ? 0 : 1);
      const bool gate = (gen::Tile{x, y} == gen::kDemoMapGate);
      EXPECT_EQ(tile->teleport, gate ? 1 : 0);
      if (gate) {
        EXPECT_FALSE(blocked) << "the gate to the city hall can be stepped on";
      }
      // The pond, the lava strip and the canal have sheets of their own.
      const bool moving = gen::demo_pond_at(x, y) || gen::demo_lava_at(x, y) || gen::demo_canal_at(x, y);
      EXPECT_EQ(tile->tile_sprite, moving ? gen::demo_tile_sprite(x, y) : ground);
      EXPECT_NE(moving, tile->tile_sprite == ground);
      EXPECT_EQ(tile->tile_frame, gen::demo_ground_frame(x, y, seed));
      ASSERT_GE(tile->tile_frame, 0);
      ASSERT_LT(tile->tile_frame, gen::kGroundShades);
      ground_frames.insert(tile->tile_frame);
      const gen::DemoObject object = gen::demo_tile_object(x, y, seed);
      EXPECT_EQ(tile->object_sprite, object.sprite);
      EXPECT_EQ(tile->object_frame, object.frame);
      // Whatever stands on a tile blocks it.
      if (object.sprite != 0) {
        EXPECT_TRUE(blocked);
      }
      if (object.sprite == tree) {
        ++trees;
        tree_frames.insert(object.frame);
        EXPECT_LT(object.frame, gen::kTreeVariants);
      }
      if (object.sprite == house) {
        ++houses;
        // Every tile the house covers is blocked too.
        const gen::BuildingFootprint fp = gen::building_footprint(object.frame);
        for (int dy = -fp.depth; dy <= 0; ++dy) {
          for (int dx = -fp.left; dx <= fp.right; ++dx) {
            EXPECT_TRUE(gen::demo_tile_blocked(x + dx, y + dy, seed)) << "house tile " << dx << "," << dy;
          }
        }
      }
      // The standing torches flank the gate to the city hall, and stand nowhere else.
      const bool torch_tile = std::find(gen::kDemoGateTorches.begin(), gen::kDemoGateTorches.end(),
                                        gen::Tile{x, y}) != gen::kDemoGateTorches.end();
      const gen::DemoObject torch{gen::kTorchPostSprite, gen::kTorchPostFrame};
      EXPECT_EQ(torch_tile, object == torch);
      EXPECT_TRUE(object.sprite == 0 || object.sprite == tree || object.sprite == house || torch_tile)
          << object.sprite;
      if (border) {
        EXPECT_EQ(object.sprite, 0);
      }
      if (!blocked) ++walkable;
    }
  }
  EXPECT_GT(trees, 0);
  EXPECT_GT(houses, 0);
  EXPECT_GE(ground_frames.size(), 2u) << "the ground shows its shades";
  EXPECT_GE(tree_frames.size(), 2u) << "the trees come in variants";
  EXPECT_GT(walkable, (gen::kDemoMapSize - 2) * (gen::kDemoMapSize - 2) * 9 / 10);
  // The middle, where characters enter, is open ground.
  const int centre = gen::kDemoMapSize / 2;
  for (int y = centre - 2; y <= centre + 2; ++y) {
    for (int x = centre - 2; x <= centre + 2; ++x) {
      EXPECT_NE(gen::demo_tile_object(x, y, seed).sprite, house) << x << "," << y;
    }
  }

  // The ground, the trees and the houses are drawn from generated archives
  // that hold their first sprite.
  EXPECT_EQ(ground, 300);
  EXPECT_EQ(tree, 100);
  EXPECT_EQ(house, 200);
  EXPECT_TRUE(fs::exists("sprites/tiles/maptiles2.pak"));
  EXPECT_TRUE(fs::exists("sprites/objects/trees1.pak"));
  EXPECT_TRUE(fs::exists("sprites/objects/objects1.pak"));
}

TEST_F(DevWorld, TheChasmMapIsBlockedAlongItsBandButForTheBridge) {
  gen::generate_demo_world(dir.path(), 11);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  CMapData map(nullptr);
  map.open_map_data_file(gen::kChasmMapPath);
  ASSERT_EQ(map.map_size_x, gen::kChasmMapSize);
  ASSERT_EQ(map.map_size_y, gen::kChasmMapSize);
  int band_rows = 0;
  for (int y = 1; y < gen::kChasmMapSize - 1; ++y) {
    int band = 0;
    for (int x = 0; x < gen::kChasmMapSize; ++x) {
      const MapTile* tile = map.tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      const bool border = x == 0 || x == gen::kChasmMapSize - 1;
      const bool in_band = gen::chasm_tile(x, y);
      band += in_band ? 1 : 0;
      EXPECT_EQ(tile->walkable != 0, !border && (!in_band || y == gen::kChasmBridgeRow)) << x << "," << y;
    }
    // The band runs across the whole map, a few tiles wide, never to an edge.
    EXPECT_GE(band, 4) << "row " << y;
    EXPECT_LE(band, 6) << "row " << y;
    EXPECT_FALSE(gen::chasm_tile(1, y) || gen::chasm_tile(gen::kChasmMapSize - 2, y));
    band_rows += band > 0 ? 1 : 0;
  }
  EXPECT_EQ(band_rows, gen::kChasmMapSize - 2);
}

TEST_F(DevWorld, TheDemoScenesPoolLavaAndHillKeepClearOfTheMapsObjects) {
  for (const std::uint32_t seed : {1u, 7u, 11u, 42u, 2024u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const gen::Demo3dLayout layout = gen::demo_3d_layout(seed);
    ASSERT_GE(layout.pool.size(), 12u);
    ASSERT_GE(layout.lava.size(), 8u);
    std::set<std::pair<int, int>> holes;
    for (const std::vector<gen::Tile>* tiles : {&layout.pool, &layout.lava}) {
      for (const gen::Tile& t : *tiles) {
        EXPECT_TRUE(holes.insert({t.x, t.y}).second) << "pool and lava share " << t.x << "," << t.y;
        EXPECT_FALSE(gen::demo_tile_blocked(t.x, t.y, seed)) << t.x << "," << t.y;
        EXPECT_EQ(gen::demo_tile_object(t.x, t.y, seed).sprite, 0) << t.x << "," << t.y;
        EXPECT_FALSE(t == gen::kDemoMapGate);
        // Not where characters enter.
        EXPECT_GE(gen::chebyshev(t, gen::Tile{gen::kDemoMapSize / 2, gen::kDemoMapSize / 2}), 4);
      }
    }
    // No house stands on the hill, and its top is its highest ground.
    const gen::Tile top = layout.hill_top;
    const float peak = gen::demo_3d_ground_height(layout, top.x, top.y);
    EXPECT_GT(peak, 0.8f * layout.hill_peak);
    for (int y = top.y - layout.hill_radius; y <= top.y + layout.hill_radius; ++y) {
      for (int x = top.x - layout.hill_radius; x <= top.x + layout.hill_radius; ++x) {
        EXPECT_NE(gen::demo_tile_object(x, y, seed).sprite, gen::demo_building_sprite()) << x << "," << y;
        EXPECT_FALSE(holes.count({x, y})) << x << "," << y;
        EXPECT_LE(gen::demo_3d_ground_height(layout, x, y), peak + 0.15f) << x << "," << y;
      }
    }
    EXPECT_EQ(gen::demo_3d_ground_height(layout, top.x + layout.hill_radius + 1, top.y), 0.0f);
  }
}

// Each scene reads back through the client's own 3D map reader, from the
// world folder as the client finds it, with what it is there to show.
class DevWorldScenes : public DevWorld {
 protected:
  static constexpr std::uint32_t kSeed = 11;
  void SetUp() override { gen::generate_demo_world(dir.path(), kSeed); }

  void read(const char* name) {
    qm::test::ScopedWorkingDir cwd{dir.path()};
    std::string error;
    ASSERT_TRUE(map3d::read_map_file(scene, name, error, true)) << name << ": " << error;
    EXPECT_EQ(scene.name, name);
    EXPECT_FLOAT_EQ(scene.scale, gen::kMap3dScale);
  }
  const std::string& model_of(const map3d::instance_t& instance) const { return scene.models.at(instance.model).name; }
  std::uint16_t cell(int x, int y) const {
    return scene.cells.at(static_cast<std::size_t>(y * scene.grid_width + x));
  }

  map3d::scene_t scene;
};

TEST_F(DevWorldScenes, TheDemoCopyHasItsHousesTreesHillPoolLavaAndGrass) {
  read(gen::kDemo3dMapKey);
  ASSERT_EQ(scene.grid_width, gen::kDemoMapSize);
  ASSERT_EQ(scene.grid_height, gen::kDemoMapSize);
  const gen::Demo3dLayout layout = gen::demo_3d_layout(kSeed);

  // A model stands on every tile whose 2D object it replaces, and exactly
  // those tiles are hidden in 2D.
  std::vector<std::uint32_t> objects;
  int tree_tiles = 0;
  int house_tiles = 0;
  for (int y = 0; y < gen::kDemoMapSize; ++y) {
    for (int x = 0; x < gen::kDemoMapSize; ++x) {
      const gen::DemoObject object = gen::demo_tile_object(x, y, kSeed);
      if (object.sprite == 0) continue;
      objects.push_back(static_cast<std::uint32_t>(x) + 65536u * static_cast<std::uint32_t>(y));
      if (object.sprite == gen::demo_obstacle_sprite()) {
        ++tree_tiles;
      } else if (object.sprite == gen::demo_building_sprite()) {
        ++house_tiles;
      }
    }
  }
  EXPECT_EQ(scene.hide2d_tiles, objects);
  ASSERT_EQ(scene.roof_variants.size(), scene.models.size()) << "one roof entry a model";
  int trees = 0;
  int houses = 0;
  for (const map3d::instance_t& instance : scene.instances) {
    const std::string& model = model_of(instance);
    if (model.starts_with("tree_")) ++trees;
    if (model != "house" && model != "hut") continue;
    ++houses;
    // Its roofless twin stands in while roofs are hidden: the same walls.
    const std::int32_t variant = scene.roof_variants[instance.model];
    ASSERT_GE(variant, 0) << model;
    const map3d::model_t& open = scene.models.at(static_cast<std::size_t>(variant));
    EXPECT_EQ(open.name, model + "_roofless");
    EXPECT_LT(open.parts.size(), scene.models[instance.model].parts.size());
    EXPECT_EQ(open.parts.front().mesh, scene.models[instance.model].parts.front().mesh);
  }
  EXPECT_EQ(trees, tree_tiles);
  EXPECT_EQ(houses, house_tiles);
  EXPECT_GT(houses, 0);

  // The hill: relief tiles under its top, and the height grid samples it
  // (half a tile a sample) and has none over the holes.
  EXPECT_EQ(scene.ground.relief_subdiv, 4);
  bool top_is_relief = false;
  for (std::size_t i = 0; i + 1 < scene.ground.relief_tiles.size(); i += 2) {
    top_is_relief = top_is_relief || (scene.ground.relief_tiles[i] == layout.hill_top.x &&
                                      scene.ground.relief_tiles[i + 1] == layout.hill_top.y);
  }
  EXPECT_TRUE(top_is_relief);
  const map3d::height_grid_t& grid = scene.height_grid;
  ASSERT_EQ(grid.width, 2u * gen::kDemoMapSize);
  ASSERT_EQ(grid.samples.size(), std::size_t{grid.width} * grid.height);
  const auto sample = [&](int tx, int ty) { return grid.samples[std::size_t{2u * ty} * grid.width + 2u * tx]; };
  const gen::Tile top = layout.hill_top;
  EXPECT_NEAR(sample(top.x, top.y) * 0.01f, gen::demo_3d_ground_height(layout, top.x, top.y), 0.2f);
  EXPECT_NEAR(grid.max_height, layout.hill_peak, 0.2f);
  EXPECT_EQ(grid.min_height, 0.0f);
  EXPECT_EQ(sample(2, 2), 0);
  ASSERT_FALSE(layout.pool.empty());
  ASSERT_FALSE(layout.lava.empty());
  EXPECT_EQ(sample(layout.pool[0].x, layout.pool[0].y), 65535);
  EXPECT_EQ(sample(layout.lava[0].x, layout.lava[0].y), 65535);
  // The tile the hill's height grid says is highest holds no house.
  EXPECT_NE(gen::demo_tile_object(top.x, top.y, kSeed).sprite, gen::demo_building_sprite());

  // The pool and the lava pit: one floor layer (the hole) under both, the
  // ground shades elsewhere, their chunks present with masks.
  EXPECT_EQ(cell(layout.pool[0].x, layout.pool[0].y), cell(layout.lava[0].x, layout.lava[0].y));
  EXPECT_GE(cell(layout.pool[0].x, layout.pool[0].y), gen::kGroundShades);
  EXPECT_LT(cell(gen::kDemoMapSize / 2, gen::kDemoMapSize / 2), gen::kGroundShades);
  EXPECT_TRUE(scene.water.has_water);
  EXPECT_GE(scene.water.wave_texture, 0);
  // Read with decoding on: the masks are pictures now.
  EXPECT_FALSE(scene.water_mask_image.empty());
  EXPECT_TRUE(scene.lava.has_lava);
  EXPECT_FALSE(scene.lava.mask_image.empty());
  EXPECT_TRUE(scene.grass.present);
  EXPECT_EQ(scene.grass.texture_files.size(), 2u);
  EXPECT_EQ(scene.grass.variants.size(), 3u);
  EXPECT_FALSE(scene.ground.abyss_on);
  EXPECT_FALSE(scene.snow.snow);
  // The hill's relief is one mesh by the time the scene is handed over.
  ASSERT_FALSE(scene.ground.ground_chunks.empty());
  // The quarry's relief has chunks too: the hill's is the one nearest its top.
  const auto from_top = [&](const map3d::ground_chunk& c) {
    return std::hypot(c.centre_x - top.x * 32.0f, c.centre_y - top.y * 32.0f);
  };
  const auto hill_chunk = std::min_element(
      scene.ground.ground_chunks.begin(), scene.ground.ground_chunks.end(),
      [&](const map3d::ground_chunk& a, const map3d::ground_chunk& b) { return from_top(a) < from_top(b); });
  EXPECT_NEAR(hill_chunk->top * scene.scale, layout.hill_peak, 0.3f);
  EXPECT_TRUE(std::regex_search(scene.read_timing, std::regex("terreno [0-9]+, imagenes"))) << scene.read_timing;
}

// The square south of the city hall's gate is paved by the real-texture
// ground: the flagstones weighted on its tiles alone, the tint neutral, and
// none where players arrive.
TEST_F(DevWorldScenes, TheDemoCopyPavesTheSquareSouthOfTheGate) {
  read(gen::kDemo3dMapKey);
  const gen::Demo3dLayout layout = gen::demo_3d_layout(kSeed);
  ASSERT_FALSE(layout.paving.empty());
  std::set<std::pair<int, int>> paved;
  for (const gen::Tile& t : layout.paving) {
    paved.insert({t.x, t.y});
    EXPECT_LE(gen::chebyshev(t, gen::kDemoMapGate), 5) << t.x << "," << t.y;
    for (const std::vector<gen::Tile>* holes : {&layout.pool, &layout.lava}) {
      EXPECT_EQ(std::count(holes->begin(), holes->end(), t), 0) << "paved over a hole at " << t.x << "," << t.y;
    }
  }
  EXPECT_GE(paved.size(), 12u) << "a square, not a few stones";
  for (const gen::Tile& t : layout.paving) {
    EXPECT_GE(gen::chebyshev(t, gen::Tile{gen::kDemoMapSize / 2, gen::kDemoMapSize / 2}), 4) << t.x << "," << t.y;
  }

  const map3d::piso_t& piso = scene.piso;
  ASSERT_TRUE(piso.present);
  EXPECT_FLOAT_EQ(piso.values[6], 1.0f) << "the flagstones lie fully over the tiles";
  for (int i = 0; i < map3d::kPisoImages; ++i) {
    ASSERT_FALSE(piso.decoded[static_cast<std::size_t>(i)].empty()) << "picture " << i;
  }
  const sf::Image& stones = *piso.decoded[0].peek();
  for (int i = 1; i < map3d::kPisoLayers; ++i) {
    EXPECT_EQ(piso.decoded[static_cast<std::size_t>(i)].peek()->getSize(), stones.getSize()) << i;
  }
  const sf::Image& a = *piso.decoded[5].peek();
  const sf::Image& b = *piso.decoded[6].peek();
  ASSERT_EQ(a.getSize().x % gen::kDemoMapSize, 0u);
  const unsigned per_tile = a.getSize().x / gen::kDemoMapSize;
  for (int y = 0; y < gen::kDemoMapSize; ++y) {
    for (int x = 0; x < gen::kDemoMapSize; ++x) {
      const sf::Color wa = a.getPixel(x * per_tile + per_tile / 2, y * per_tile + per_tile / 2);
      const sf::Color wb = b.getPixel(x * per_tile + per_tile / 2, y * per_tile + per_tile / 2);
      ASSERT_EQ(wa.r, paved.count({x, y}) ? 255 : 0) << x << "," << y;
      ASSERT_EQ(wa.g + wa.b + wa.a + wb.a, 0) << "only the flagstones are weighted: " << x << "," << y;
      ASSERT_EQ(wb.r, 128) << x << "," << y;
    }
  }
}

// The quarry of the demo copy, as the client reads it: a mound of mountain
// bytes over relief tiles of its own, rock everywhere, a light-mapped block,
// a 2D object shown in 3D alone, boulders whose heights are kept for the
// mountain gain, stairs down into the ground, a deck to stand on and a
// spring drawn with the water program.
TEST_F(DevWorldScenes, TheDemoCopysQuarryHasItsMoundRockLightStairsDeckAndSpring) {
  read(gen::kDemo3dMapKey);
  const gen::Demo3dLayout layout = gen::demo_3d_layout(kSeed);
  ASSERT_TRUE(layout.quarry.has_value());
  const gen::QuarryPlan plan = gen::quarry_plan(*layout.quarry);
  const map3d::ground_t& ground = scene.ground;
  const float tile = 32.0f;
  // Map pixels to metres; the query answers map pixels.
  const auto ground_at = [&](float tx, float ty) { return scene.sample_ground(tx * tile, ty * tile).height * scene.scale; };

  // Mountain bytes: one a relief vertex, none on the hill, the mound's top
  // at the mountain gain.
  EXPECT_FLOAT_EQ(ground.mountain_gain, gen::kQuarryMoundPeak);
  EXPECT_GE(ground.mountain_texture, 0);
  ASSERT_EQ(ground.mountain_heights.size() * 3, ground.relief_weights.size());
  const std::size_t per_tile = static_cast<std::size_t>((ground.relief_subdiv + 1) * (ground.relief_subdiv + 1));
  int mound_tiles = 0;
  for (std::size_t t = 0; 2 * t + 1 < ground.relief_tiles.size(); ++t) {
    const gen::Tile at{ground.relief_tiles[2 * t], ground.relief_tiles[2 * t + 1]};
    const auto first = ground.mountain_heights.begin() + static_cast<std::ptrdiff_t>(t * per_tile);
    const bool mountain = std::any_of(first, first + static_cast<std::ptrdiff_t>(per_tile), [](std::uint8_t b) { return b != 0; });
    if (gen::chebyshev(at, layout.hill_top) <= layout.hill_radius + 1) {
      EXPECT_FALSE(mountain) << at.x << "," << at.y;
    }
    mound_tiles += mountain ? 1 : 0;
  }
  EXPECT_GE(mound_tiles, 9);
  // The height grid samples half tiles, beside the very top.
  EXPECT_NEAR(ground_at(plan.mound.x, plan.mound.y), gen::kQuarryMoundPeak, 0.25f);
  EXPECT_NEAR(ground_at(plan.ledge_from.x + 1, plan.ledge_from.y), gen::kQuarryLedgeHeight, 0.05f);
  EXPECT_TRUE(ground.rock_all);

  // The block's mesh has its light map and coordinates, top to foot.
  EXPECT_TRUE(scene.has_lightmaps);
  ASSERT_EQ(scene.lightmap_uv.size(), 2 * scene.model_vertices.size());
  const auto block = std::find_if(scene.models.begin(), scene.models.end(),
                                  [](const map3d::model_t& m) { return m.name == "lit_block"; });
  ASSERT_NE(block, scene.models.end());
  const map3d::model_mesh_t& lit = scene.model_meshes.at(block->parts.at(0).mesh);
  EXPECT_GE(lit.lightmap_texture, 0);
  EXPECT_FLOAT_EQ(lit.lightmap_gain, 1.0f);
  for (std::size_t v = 0; v < lit.positions.size() / 3; ++v) {
    const std::size_t at = 2 * (static_cast<std::size_t>(lit.base_vertex) + v);
    EXPECT_FLOAT_EQ(scene.lightmap_uv[at + 1], 1.0f - lit.positions[3 * v + 1] / 0.75f) << v;
  }
  int lit_meshes = 0;
  for (const map3d::model_mesh_t& mesh : scene.model_meshes) lit_meshes += mesh.lightmap_texture >= 0 ? 1 : 0;
  EXPECT_EQ(lit_meshes, 1);

  // The rock's tiles keep no 2D object; one bare tile shows the 2D tree.
  const auto key = [](gen::Tile t) { return static_cast<std::uint32_t>(t.x) + 65536u * static_cast<std::uint32_t>(t.y); };
  EXPECT_NE(std::find(scene.obj2d_tiles.begin(), scene.obj2d_tiles.end(), key(plan.mound)), scene.obj2d_tiles.end());
  EXPECT_NE(std::find(scene.obj2d_tiles.begin(), scene.obj2d_tiles.end(), key(plan.ledge_to)), scene.obj2d_tiles.end());
  ASSERT_EQ(scene.objs2d.size(), 1u);
  EXPECT_EQ(scene.objs2d[0].x, plan.shown_2d.x);
  EXPECT_EQ(scene.objs2d[0].y, plan.shown_2d.y);
  EXPECT_EQ(scene.objs2d[0].sprite, static_cast<std::uint16_t>(gen::demo_obstacle_sprite()));
  EXPECT_EQ(gen::demo_tile_object(plan.shown_2d.x, plan.shown_2d.y, kSeed).sprite, 0) << "bare in 2D";

  // Only the boulders' baked chunks keep their heights; the spring is a
  // water mesh with the ripples for its normals.
  int kept = 0, springs = 0;
  for (const map3d::baked_chunk& chunk : scene.baked_chunks) {
    if (!chunk.file_heights.empty()) {
      ++kept;
      EXPECT_EQ(chunk.texture, ground.mountain_texture);
      EXPECT_EQ(chunk.file_heights.size() * 3, chunk.positions.size());
      EXPECT_GT(*std::max_element(chunk.file_heights.begin(), chunk.file_heights.end()), 0.0f);
    }
    if (chunk.kind == 5) {
      ++springs;
      EXPECT_EQ(chunk.texture, scene.water.wave_texture);
    }
  }
  EXPECT_GE(kept, 1);
  EXPECT_EQ(springs, 1);

  // The stairs go down a step a tile and a third, to the full depth at
  // their south end; the deck holds its walkers at its top, and beside it
  // the ground is flat.
  EXPECT_EQ(scene.stairs_steps, gen::kQuarryStairsSteps);
  EXPECT_FLOAT_EQ(scene.stairs_depth, gen::kQuarryStairsDepth);
  const float step = gen::kQuarryStairsDepth / gen::kQuarryStairsSteps;
  EXPECT_NEAR(ground_at(plan.stairs_top.x, plan.stairs_top.y), -step, 0.01f);
  EXPECT_NEAR(ground_at(plan.stairs_top.x, plan.stairs_top.y + gen::kQuarryStairsTiles - 1), -gen::kQuarryStairsDepth, 0.01f);
  EXPECT_EQ(cell(plan.stairs_top.x, plan.stairs_top.y), cell(layout.pool[0].x, layout.pool[0].y)) << "a hole";
  ASSERT_EQ(scene.floor_polygons.size(), 1u);
  EXPECT_FLOAT_EQ(scene.floor_polygons[0].level, gen::kQuarryDeckLevel);
  const map3d::height_query_cache_t deck = scene.sample_ground((plan.deck_from.x + 0.5f) * tile, (plan.deck_from.y + 0.5f) * tile);
  EXPECT_TRUE(deck.on_floor);
  EXPECT_NEAR(deck.height * scene.scale, gen::kQuarryDeckLevel, 0.01f);
  EXPECT_NEAR(ground_at(plan.deck_from.x - 1, plan.deck_from.y), 0.0f, 0.01f);

  // None of it near where players arrive, the gate or the hill.
  const gen::Tile middle{gen::kDemoMapSize / 2, gen::kDemoMapSize / 2};
  EXPECT_GE(gen::chebyshev(*layout.quarry, middle), 16);
  EXPECT_GE(gen::chebyshev(*layout.quarry, gen::kDemoMapGate), 12);
}

// A map editor's new mountain gain raises the quarry's mound and, as the
// boulders' group is kept for it, the boulders on its flanks with it; the
// other groups stay where the file put them.
TEST_F(DevWorldScenes, TheQuarrysBouldersFollowTheMountainGainAnEditorSets) {
  qm::shared::reset_process_statics();
  {
    qm::test::ScopedWorkingDir cwd{dir.path()};
    std::string error;
    ASSERT_TRUE(map3d::read_map_file(map3d::state(), gen::kDemo3dMapKey, error, false)) << error;
  }
  map3d::scene_t& shown = map3d::state();
  const auto tops = [&] {
    std::vector<float> out;
    for (const map3d::baked_chunk& chunk : shown.baked_chunks) {
      float top = -1e30f;
      for (std::size_t i = 2; i < chunk.positions.size(); i += 3) top = std::max(top, chunk.positions[i]);
      out.push_back(top);
    }
    return out;
  };
  const std::vector<float> before = tops();
  const float gain = shown.ground.relief_gain[0];
  const std::string doubled = "{\"instances\": [], \"terrain\": [" + std::to_string(gain) + ", " +
                              std::to_string(shown.ground.relief_gain[1]) + ", " +
                              std::to_string(2.0f * gen::kQuarryMoundPeak) + "]}";
  std::string error;
  ASSERT_TRUE(map3d::apply_instances_json(doubled, error)) << error;
  EXPECT_FLOAT_EQ(shown.ground.mountain_gain, 2.0f * gen::kQuarryMoundPeak);
  const std::vector<float> after = tops();
  ASSERT_EQ(after.size(), before.size());
  int raised = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (shown.baked_chunks[i].file_heights.empty()) {
      EXPECT_FLOAT_EQ(after[i], before[i]) << "group chunk " << i;
    } else {
      ++raised;
      EXPECT_NEAR(after[i], 2.0f * before[i], 0.01f * std::fabs(before[i]) + 0.01f) << "boulders' chunk " << i;
    }
  }
  EXPECT_GE(raised, 1);
  qm::shared::reset_process_statics();
}

// The frost map's lake is frozen over: its tiles holes in the floor, the
// ice under the banks over its bed, red in the mask there alone.
// The middle land's board stands where the client's landmark code looks for
// it, its box over the board's tiles, and nowhere else; the land is as large
// as its 2D map, which holds the board's tiles.
TEST_F(DevWorldScenes, TheMiddleLandsBoardStandsWhereTheLandmarkIsLookedFor) {
  read(gen::kMiddleLandMapKey);
  EXPECT_EQ(scene.grid_width, gen::kMiddleLandWidth);
  EXPECT_EQ(scene.grid_height, gen::kMiddleLandHeight);
  const std::int32_t found =
      scene.nearest_instance(flyover::kLandmarkObject, flyover::kLandmarkX, flyover::kLandmarkY, flyover::kLandmarkRadius);
  ASSERT_GE(found, 0);
  int boards = 0;
  for (const map3d::instance_t& instance : scene.instances) boards += model_of(instance) == flyover::kLandmarkObject ? 1 : 0;
  EXPECT_EQ(boards, 1);
  const map3d::instance_t& board = scene.instances.at(static_cast<std::size_t>(found));
  EXPECT_NEAR(board.x, flyover::kLandmarkX, 0.5f);
  EXPECT_NEAR(board.y, flyover::kLandmarkY, 0.5f);
  const map3d::model_t& model = scene.models.at(board.model);
  EXPECT_GT(model.height, 1.5f) << "a board a player looks up at";
  // Its footprint lies on the board's tiles, the ones the flat view points
  // at, whether a tile's pixels start at its corner or centre on it.
  const float half_x = model.size_x * 0.5f / scene.scale;
  const float half_z = model.size_z * 0.5f / scene.scale;
  for (const float shift : {0.0f, 16.0f}) {
    const auto tile_of = [&](float pixels) { return static_cast<int>(std::floor((pixels + shift) / 32.0f)); };
    for (const float dx : {-half_x, half_x}) {
      for (const float dz : {-half_z, half_z}) {
        const int tx = tile_of(board.x + dx), ty = tile_of(board.y + dz);
        EXPECT_TRUE(gen::on_board(tx, ty)) << tx << "," << ty << " shift " << shift;
        EXPECT_TRUE(flyover::is_landmark_tile(tx, ty)) << tx << "," << ty << " shift " << shift;
      }
    }
  }
  EXPECT_FALSE(gen::on_board(gen::kBoardArrival.x, gen::kBoardArrival.y));
  EXPECT_LT(gen::kBoardArrival.y - gen::kBoardY1, 9) << "in view of the arrival";
}

TEST_F(DevWorldScenes, TheFrostMapHasAFrozenLake) {
  read(gen::kFrostMapKey);
  ASSERT_EQ(scene.grid_width, gen::kFrostMapSize);
  EXPECT_TRUE(scene.water.has_water);
  EXPECT_TRUE(scene.water.ice);
  EXPECT_FALSE(scene.water_mask_image.empty());
  EXPECT_LT(scene.water.bed_height, scene.water.height);
  EXPECT_LT(scene.water.height, 0.0f) << "under the banks";
  EXPECT_TRUE(scene.snow.snow);
  const std::uint16_t hole = cell(gen::kLakeX0, gen::kLakeY0);
  EXPECT_EQ(hole, cell(gen::kLakeX1, gen::kLakeY1));
  EXPECT_NE(hole, cell(gen::kLakeX0 - 1, gen::kLakeY0));
  EXPECT_NE(hole, cell(gen::kFrostArrival.x, gen::kFrostArrival.y));
  const sf::Image& mask = *scene.water_mask_image.peek();
  const unsigned per_tile = mask.getSize().x / gen::kFrostMapSize;
  const auto red = [&](int x, int y) { return mask.getPixel(x * per_tile + per_tile / 2, y * per_tile + per_tile / 2).r; };
  for (int y = 0; y < gen::kFrostMapSize; ++y) {
    for (int x = 0; x < gen::kFrostMapSize; ++x) {
      const bool lake = x >= gen::kLakeX0 && x <= gen::kLakeX1 && y >= gen::kLakeY0 && y <= gen::kLakeY1;
      ASSERT_EQ(red(x, y), lake ? 255 : 0) << x << "," << y;
      ASSERT_EQ(cell(x, y) == hole, lake) << x << "," << y;
    }
  }
}

// The chasm map's rim stands at the outside level its own chunk gives,
// after the abyss's.
TEST_F(DevWorldScenes, TheChasmMapsRimIsRaised) {
  read(gen::kChasmMapKey);
  EXPECT_TRUE(scene.ground.outside_level_on);
  EXPECT_FLOAT_EQ(scene.ground.outside_level, gen::kChasmOutsideLevel);
  EXPECT_NEAR(scene.sample_ground(-5 * 32.0f, 20 * 32.0f).height * scene.scale, gen::kChasmOutsideLevel, 0.001f);
  EXPECT_NEAR(scene.sample_ground(8 * 32.0f, 30 * 32.0f).height * scene.scale, 0.0f, 0.01f) << "the bank inside";
}

TEST_F(DevWorldScenes, TheChasmMapHasItsAbyssSnowAndSplatGround) {
  read(gen::kChasmMapKey);
  ASSERT_EQ(scene.grid_width, gen::kChasmMapSize);
  ASSERT_EQ(scene.grid_height, gen::kChasmMapSize);
  const map3d::ground_t& ground = scene.ground;
  EXPECT_TRUE(ground.abyss_on);
  EXPECT_TRUE(ground.para);
  EXPECT_TRUE(ground.outside_level_on);
  EXPECT_GT(ground.abyss_level, 0.0f);
  const std::size_t tiles = static_cast<std::size_t>(gen::kChasmMapSize) * gen::kChasmMapSize;
  ASSERT_EQ(ground.chasm_mask.size(), tiles);
  ASSERT_EQ(ground.abyss_grid.size(), tiles);
  EXPECT_FALSE(ground.abyss_decoded.empty());
  for (int y = 0; y < gen::kChasmMapSize; ++y) {
    for (int x = 0; x < gen::kChasmMapSize; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * gen::kChasmMapSize + x;
      EXPECT_EQ(ground.chasm_mask[i] != 0, gen::chasm_tile(x, y)) << x << "," << y;
    }
  }
  // The plateau stands above the ground: its para height, in centimetres,
  // is its metre above the abyss level times the platform factor.
  EXPECT_EQ(ground.abyss_grid[18 * gen::kChasmMapSize + 35], 125);
  EXPECT_EQ(ground.abyss_grid[30 * gen::kChasmMapSize + 8], 0);
  EXPECT_FALSE(ground.relief_tiles.empty());
  EXPECT_TRUE(scene.snow.snow);

  // One mesh, one model and one instance carrying it, two layers and three
  // weight pictures; no height grid, which would turn the splat ground off.
  EXPECT_TRUE(scene.splat.present);
  EXPECT_EQ(scene.splat.layer_count, 2);
  ASSERT_GE(scene.splat_mesh, 0);
  for (int slot : {0, 1, map3d::kSplatLayerSlots, map3d::kSplatLayerSlots + 1, map3d::kSplatLayerSlots + 2}) {
    EXPECT_FALSE(scene.splat.decoded[static_cast<std::size_t>(slot)].empty()) << slot;
  }
  EXPECT_TRUE(scene.height_grid.samples.empty());
  const map3d::instance_t* carrier = scene.splat_instance();
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(model_of(*carrier), "splat_ground");
  int bridges = 0;
  for (const map3d::instance_t& instance : scene.instances) bridges += model_of(instance) == "bridge" ? 1 : 0;
  EXPECT_EQ(bridges, 1);
  // The relief under the plateau is hidden by the splat ground, and the
  // read line says how much.
  EXPECT_TRUE(ground.ground_cover_valid);
  EXPECT_GT(ground.ground_covered_count, 0);
  EXPECT_LT(static_cast<std::size_t>(ground.ground_covered_count), ground.ground_chunks.size());
  const std::string covered = ", terreno tapado " + std::to_string(ground.ground_covered_count) + " de " +
                              std::to_string(ground.ground_chunks.size());
  EXPECT_NE(scene.read_timing.find(covered), std::string::npos) << scene.read_timing;
}

TEST_F(DevWorldScenes, TheBackdropIsAWideGroundWithModelsAroundItsFocus) {
  read("default");
  EXPECT_EQ(scene.grid_width, gen::kBackdropWidth);
  EXPECT_EQ(scene.grid_height, gen::kBackdropHeight);
  std::set<std::string> kinds;
  for (const map3d::instance_t& instance : scene.instances) kinds.insert(model_of(instance));
  for (const char* model : {"house", "hut", "tree_0", "tree_1", "tree_2", "rock"}) {
    EXPECT_TRUE(kinds.count(model)) << model;
  }
  EXPECT_TRUE(scene.hide2d_tiles.empty());
  EXPECT_TRUE(scene.ground.relief_tiles.empty());
  EXPECT_EQ(scene.cells.size(), static_cast<std::size_t>(gen::kBackdropWidth) * gen::kBackdropHeight);
}

struct DecodedSprite {
  sprite::ArchiveSpriteRecord record;
  sf::Image image;
};

// The lowest row of the frame with any drawn pixel, -1 for none.
int lowest_drawn_row(const sf::Image& image, const sprite::FrameRect& r) {
  for (int y = r.height - 1; y >= 0; --y) {
    for (int x = 0; x < r.width; ++x) {
      if (image.getPixel(r.x + x, r.y + y).a != 0) return y;
    }
  }
  return -1;
}

bool shows_colour(const sf::Image& image, const gen::Rgb8& c) {
  const sf::Vector2u size = image.getSize();
  for (unsigned y = 0; y < size.y; ++y) {
    for (unsigned x = 0; x < size.x; ++x) {
      const sf::Color p = image.getPixel(x, y);
      if (p.a != 0 && p.r == c.r && p.g == c.g && p.b == c.b) return true;
    }
  }
  return false;
}

int longest_creature_animation() {
  const auto map = std::make_unique<CMapData>(nullptr);
  int longest = 0;
  for (const auto& type : map->action_timing) {
    for (const ActionTiming& timing : type) longest = std::max<int>(longest, timing.max_frame);
  }
  return longest;
}

int longest_player_animation() {
  int longest = 0;
  for (int action = 0; action < kTimingActions; ++action) {
    longest = std::max<int>(longest, player_action_timing(action).max_frame);
  }
  return longest;
}

TEST_F(DevWorldLoading, SpriteOneHundredTwoHoldsTheDamageStyleFrames) {
  gen::generate_demo_world(dir.path() / "world", 4);
  qm::loading::run_interface_stage(tables_);
  EXPECT_TRUE(qm::hud::damage_text_sprite_loaded());
  const auto* sheet =
      dynamic_cast<qm::test::LoaderSprite*>(qm::loading::table_of(tables_, qm::loading::TableId::sprites).get(102));
  ASSERT_NE(sheet, nullptr);
  const sprite::ArchiveSpriteRecord record =
      sprite::read_archive_sprite_image(sheet->path, static_cast<std::uint64_t>(sheet->entry));
  ASSERT_EQ(record.rects.size(), static_cast<std::size_t>(gen::kDamageStyleFrames));
  sf::Image image;
  ASSERT_TRUE(image.loadFromMemory(record.image.data(), record.image.size()));
  // The burst, spark, flash, streak and preview, each its own picture, and
  // every glyph of every set in two layers.
  struct Frame {
    int frame;
    int width;
    int height;
  };
  const Frame effects[] = {{710, 128, 96}, {711, 10, 10}, {712, 170, 62}, {713, 180, 8}, {714, 96, 48}};
  for (const Frame& f : effects) {
    SCOPED_TRACE(f.frame);
    const sprite::FrameRect& r = record.rects[static_cast<std::size_t>(f.frame)];
    EXPECT_EQ(r.width, f.width);
    EXPECT_EQ(r.height, f.height);
    EXPECT_GE(lowest_drawn_row(image, r), 0);
  }
  for (int style = 0; style < qm::mounts::kDamageGlyphStyles; ++style) {
    for (int set = 0; set < gen::kDamageGlyphSets; ++set) {
      for (int layer = 0; layer < 2; ++layer) {
        const sprite::FrameRect& r =
            record.rects[static_cast<std::size_t>(gen::damage_glyph_frame(style, set, layer))];
        EXPECT_GE(lowest_drawn_row(image, r), 0) << "the first glyph of set " << set << " in look " << style;
      }
    }
  }
  // Every glyph's face is the box the client's table gives it, its outline
  // that box grown by the reach, so the table's offsets put the face inside
  // the outline.
  for (int style = 0; style < qm::mounts::kDamageGlyphStyles; ++style) {
    for (int set = 0; set < gen::kDamageGlyphSets; ++set) {
      for (int g = 0; g < qm::mounts::kDamageGlyphCount; ++g) {
        const qm::mounts::DamageGlyph& glyph = qm::mounts::damage_glyph(style, set, g);
        if (glyph.advance <= 0.0f) continue;
        SCOPED_TRACE(testing::Message() << "look " << style << " set " << set << " glyph " << g);
        const qm::mounts::DamageGlyphBox box = qm::mounts::damage_glyph_box(style, set, g);
        const sprite::FrameRect& back = record.rects[static_cast<std::size_t>(glyph.back_frame)];
        const sprite::FrameRect& front = record.rects[static_cast<std::size_t>(glyph.front_frame)];
        EXPECT_EQ(front.width, box.width);
        EXPECT_EQ(front.height, box.height);
        EXPECT_EQ(back.width, box.width + 2 * box.pad_x);
        EXPECT_EQ(back.height, box.height + 2 * box.pad_y);
        EXPECT_FLOAT_EQ(glyph.front_x - glyph.back_x, static_cast<float>(box.pad_x));
        EXPECT_NEAR(glyph.front_y - glyph.back_y, static_cast<float>(box.pad_y), 1e-4);
        EXPECT_GE(lowest_drawn_row(image, front), 0);
        EXPECT_GE(lowest_drawn_row(image, back), 0);
      }
    }
  }
}

TEST_F(DevWorld, EveryArchiveOpensAndEachSpriteDecodesToItsArt) {
  const std::uint32_t seed = 3;
  gen::generate_demo_world(dir.path(), seed);
  const int creature_frames = longest_creature_animation() + 1;
  const int player_frames = longest_player_animation() + 1;
  for (const gen::PlaceholderArchive& archive : gen::placeholder_archives()) {
    SCOPED_TRACE(archive.name);
    const std::string path = (dir.path() / "sprites" / gen::placeholder_file(archive.name)).string();
    const sprite::SpriteArchiveIndex index = sprite::read_archive_index(path);
    ASSERT_EQ(index.count, archive.sprites);
    const gen::ArtKind kind = gen::archive_kind(archive.name);
    const gen::Rgb8 base = gen::archive_colour(archive.name, seed);
    // Sprites share pictures and frames; each distinct pair is checked once.
    std::set<std::string> checked;
    for (std::uint32_t i = 0; i < index.count; ++i) {
      SCOPED_TRACE("sprite " + std::to_string(i));
      DecodedSprite s{sprite::read_archive_sprite_image(path, i), {}};
      ASSERT_FALSE(s.record.rects.empty());
      std::string key(s.record.image.begin(), s.record.image.end());
      for (const sprite::FrameRect& r : s.record.rects) {
        key.append(reinterpret_cast<const char*>(&r), sizeof r);
      }
      if (!checked.insert(std::move(key)).second) continue;
      ASSERT_TRUE(s.image.loadFromMemory(s.record.image.data(), s.record.image.size()));
      // The guide map pictures the map itself; the fonts are light, for the
      // client to tint; the map pings and the portals wear their kind's
      // colour (their own tests check it).
      const bool guide_map = archive.name == qm::loading::kTelescopeSets[0].archive && i == gen::demo_guide_map_entry();
      const bool font = archive.name == qm::loading::fixed_lists::kSpriteFonts.archive;
      const bool ping = archive.name == gen::ping_archive() || archive.name == gen::portal_archive();
      // The moving ground's sheets are painted in the colours the client's
      // ground masks take (their own test checks them).
      const bool moving_ground = gen::is_living_ground_entry(archive.name, i);
      // The caster's casting sheets wear its body's colours and hold only
      // the casting pose (their own test checks them).
      const bool casting = archive.name == gen::caster_casting_archive();
      // The spells' multiplied ground layers are white round a darkened mark
      // (their own test checks them).
      bool multiplied = false;
      for (const int effect_key : {qm::client::spell_fx::kGroundSprite166, qm::client::spell_fx::kGroundSprite195}) {
        const gen::SheetEntry ground = gen::effect_entry(effect_key);
        multiplied = multiplied || (archive.name == ground.archive && i == ground.entry);
      }
      // The flat maps' standing torch is dark iron, and the stream over it
      // stands its fire on its point, not round it (their own tests check
      // both).
      const bool torch_post = archive.name == gen::kTorchPostArchive && i == gen::torch_post_entry();
      const gen::SheetEntry fire = gen::effect_entry(gen::kTorchFireSprite);
      const bool torch_fire = archive.name == fire.archive && i == fire.entry;
      if (!guide_map && !font && !ping && !moving_ground && !casting && !multiplied && !torch_post) {
        EXPECT_TRUE(shows_colour(s.image, base)) << "no pixel of the archive's colour";
      }
      std::set<std::tuple<int, int, int, int, int, int>> frames_seen;
      for (std::size_t f = 0; f < s.record.rects.size(); ++f) {
        const sprite::FrameRect& r = s.record.rects[f];
        if (!frames_seen.emplace(r.x, r.y, r.width, r.height, r.pivot_x, r.pivot_y).second) continue;
        SCOPED_TRACE("frame " + std::to_string(f));
        ASSERT_GT(r.width, 0);
        ASSERT_GT(r.height, 0);
        ASSERT_LE(r.x + r.width, static_cast<int>(s.image.getSize().x));
        ASSERT_LE(r.y + r.height, static_cast<int>(s.image.getSize().y));
        const int bottom = lowest_drawn_row(s.image, r);
        // A font's space and its unused frames are blank.
        if (!font) {
          ASSERT_GE(bottom, 0) << "an empty frame";
        }
        switch (kind) {
          case gen::ArtKind::ground:
            if (torch_post) {
              // Drawn from the tile's corner like a tree: its foot stands
              // inside the tile, and it rises far above it.
              EXPECT_GE(r.pivot_y + bottom, gen::kTilePixels / 2);
              EXPECT_LT(r.pivot_y + bottom, gen::kTilePixels);
              EXPECT_LT(r.pivot_y, 0);
              break;
            }
            // Drawn from the tile's corner, exactly one tile.
            EXPECT_EQ(r.width, gen::kTilePixels);
            EXPECT_EQ(r.height, gen::kTilePixels);
            EXPECT_EQ(r.pivot_x, 0);
            EXPECT_EQ(r.pivot_y, 0);
            break;
          case gen::ArtKind::tree:
            // Drawn from the tile's corner; the trunk's foot stands inside the tile.
            EXPECT_GE(r.pivot_y + bottom, gen::kTilePixels / 2);
            EXPECT_LT(r.pivot_y + bottom, gen::kTilePixels);
            EXPECT_EQ(r.pivot_x + r.width / 2, gen::kTilePixels / 2);
            break;
          case gen::ArtKind::building:
            // The picture's bottom row is the anchor tile's bottom edge.
            EXPECT_EQ(r.pivot_y + r.height, gen::kTilePixels);
            EXPECT_GE(bottom, r.height - 2);
            break;
          case gen::ArtKind::body:
          case gen::ArtKind::creature:
          case gen::ArtKind::pet:
            // Centred on the point the client stands a character on, feet on it.
            EXPECT_EQ(-r.pivot_x, r.width / 2);
            EXPECT_LE(std::abs(r.pivot_y + bottom), 2);
            break;
          case gen::ArtKind::effect:
          case gen::ArtKind::icon:
            EXPECT_EQ(-r.pivot_x, r.width / 2);
            if (torch_fire && f >= static_cast<std::size_t>(gen::kTorchFireFirstFrame)) {
              EXPECT_EQ(-r.pivot_y, r.height);
            } else {
              EXPECT_EQ(-r.pivot_y, r.height / 2);
            }
            break;
          default:
            break;
        }
      }
      if (kind == gen::ArtKind::body) {
        EXPECT_GE(static_cast<int>(s.record.rects.size()), player_frames);
      }
      if ((kind == gen::ArtKind::creature && !casting) || kind == gen::ArtKind::pet) {
        EXPECT_GE(static_cast<int>(s.record.rects.size()), creature_frames);
      }
    }
  }
}

TEST_F(DevWorld, AccountsHoldSaltedHashesNeverThePasswords) {
  gen::generate_demo_world(dir.path(), 5);
  const std::string text = read_file(dir.path() / gen::kAccountsFile);
  const struct {
    const char* name;
    const char* password;
  } accounts[] = {{"alba", "alba-dev"}, {"bram", "bram-dev"}, {"cora", "cora-dev"}};
  std::istringstream lines(text);
  std::string line;
  std::set<std::string> salts;
  for (const auto& account : accounts) {
    SCOPED_TRACE(account.name);
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.find(account.password), std::string::npos);
    const std::size_t tab = line.find('\t');
    const std::size_t colon = line.find(':');
    ASSERT_NE(tab, std::string::npos);
    ASSERT_NE(colon, std::string::npos);
    EXPECT_EQ(line.substr(0, tab), account.name);
    const std::string salt_hex = line.substr(tab + 1, colon - tab - 1);
    const std::string hash_hex = line.substr(colon + 1);
    ASSERT_EQ(salt_hex.size(), 32u);
    salts.insert(salt_hex);
    std::vector<std::uint8_t> salted = from_hex(salt_hex);
    salted.insert(salted.end(), account.password, account.password + std::string(account.password).size());
    EXPECT_EQ(hash_hex, qm::common::crypto::sha256_hex(salted.data(), salted.size()));
    EXPECT_EQ(line, gen::account_line(account.name, account.password, 5));
  }
  EXPECT_FALSE(std::getline(lines, line)) << "an extra line: " << line;
  EXPECT_EQ(salts.size(), 3u) << "every account has its own salt";
  // Another seed salts afresh.
  EXPECT_NE(gen::account_line("alba", "alba-dev", 5), gen::account_line("alba", "alba-dev", 6));
  // The password suffix is the developer's setting.
  gen::generate_demo_world(dir.path() / "own", 5, "-river");
  const std::string own = read_file(dir.path() / "own" / gen::kAccountsFile);
  EXPECT_EQ(own.substr(0, own.find('\n')), gen::account_line("alba", "alba-river", 5));
}

TEST_F(DevWorld, TalkTextsAndTheRecipeFileAreWritten) {
  gen::generate_demo_world(dir.path(), 9);
  for (const gen::DemoTalk& talk : gen::kDemoTalks) {
    std::ifstream in(dir.path() / gen::demo_talk_file(talk.code));
    ASSERT_TRUE(in) << talk.code;
    ContentsTable lines;
    EXPECT_GT(read_contents_lines(in, lines), 1u) << talk.code;
  }
  // The quest rewards' and the crusade's texts.
  for (const gen::DemoNumberedText& text : gen::kDemoNumberedTexts) {
    std::ifstream in(dir.path() / gen::demo_text_file(text.number));
    ASSERT_TRUE(in) << text.number;
    ContentsTable lines;
    EXPECT_GT(read_contents_lines(in, lines), 1u) << text.number;
  }
  qm::test::ScopedWorkingDir cwd(dir.path());
  BuildItemTable& table = BuildItemTable::instance();
  EXPECT_TRUE(table.load());
  ASSERT_NE(table.recipes[0], nullptr);
  EXPECT_EQ(table.recipes[0]->name, "Torch");
  EXPECT_EQ(table.recipes[0]->material_counts[0], 20);
  EXPECT_EQ(table.recipes[1], nullptr);
  table.recipes = {};
}

TEST_F(DevWorld, PatchNotesOfTwoReleasesAreWrittenWhereTheClientReadsThem) {
  gen::generate_demo_world(dir.path(), 9);
  qm::test::ScopedWorkingDir cwd(dir.path());
  qm::shared::data::reset_packaged_layout_cache();
  patch_notes_forget();
  const PatchNotes& notes = patch_notes_list();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].ver, gen::kPublishedVersion) << "the newest notes are of the published release";
  EXPECT_EQ(notes[1].ver, gen::kPreviousVersion);
  EXPECT_FALSE(notes[0].sections.empty());
  patch_notes_forget();
}

}  // namespace

namespace {

TEST_F(DevWorld, TheWarBarAtlasAndTheEmblemSheetHaveTheirCells) {
  gen::generate_demo_world(dir.path(), 7);
  sf::Image atlas;
  ASSERT_TRUE(atlas.loadFromFile((dir.path() / "sprites/interface/crusade_bar.png").string()));
  EXPECT_EQ(atlas.getSize().x, 220u) << "5 cells of 44";
  EXPECT_EQ(atlas.getSize().y, 220u);
  // The glow cell (4, 2) is bright at its centre.
  EXPECT_GT(atlas.getPixel(4 * 44 + 16, 2 * 44 + 16).a, 200);
  sf::Image sheet;
  ASSERT_TRUE(sheet.loadFromFile((dir.path() / "sprites/interface/magic_emblems.png").string()));
  ASSERT_GE(sheet.getSize().x, 99u + 31u);
  ASSERT_GE(sheet.getSize().y, 181u + 30u);
  for (const auto& [left, top] : {std::pair{3u, 4u}, {51u, 44u}, {99u, 181u}}) {
    EXPECT_EQ(sheet.getPixel(left + 15, top + 15).a, 255) << left << "," << top;
    EXPECT_EQ(sheet.getPixel(left - 1, top + 15).a, 0) << "the gap left of the cell";
  }
}

}  // namespace
