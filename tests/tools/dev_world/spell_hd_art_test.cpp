// Fire Strike's high-definition effect as the generator writes it, read back
// through the client's own readers, and the "/dev spell" cast that plays it.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "client/assets/pak_file.h"
#include "client/assets/sprite_archive.h"
#include "client/effects/sprite_fx/spell_hd_definitions.h"
#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_spell_hd.h"
#include "tools/dev_world/spell_service.h"

namespace {

namespace dw = qm::dev_world;

// Checks the generated spell art as records and as files, then the server messages that set it
// off. The generator's JSON goes through the client's parsers, and entry_of picks a spell from the
// result by id; its pointer leads into that result and is null when the id is missing. The packs
// are written to a temporary folder, and their sheets, markers and pixels are read back and
// compared with the same records. The wall and cast tests then read the messages field by field,
// with times chosen by the test.
const spell_hd::SpellEntry* entry_of(const spell_hd::ParsedSpells& spells, int id) {
  for (const spell_hd::SpellEntry& entry : spells.spells) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

TEST(SpellHdArt, TheRecordNamesBothSheetsOfThePackAndTheLightHasWholeKeys) {
  const spell_hd::ParsedSpells spells = spell_hd::parse_spells(dw::spell_hd_json());
  ASSERT_FALSE(spells.parse_error) << spells.error;
  // An entry can be skipped without a parse error, so both have to be checked before the list can
  // be taken as whole.
  EXPECT_TRUE(spells.skipped.empty());
  const spell_hd::SpellEntry* strike = entry_of(spells, dw::kSpellHdDemoSpell);
  ASSERT_NE(strike, nullptr);
  const spell_hd::SpellEntry& entry = *strike;
  EXPECT_EQ(entry.sheet_count, 2);
  ASSERT_EQ(entry.def.parts.size(), 2u);
  EXPECT_EQ(entry.def.parts[0].cls, 'B');
  EXPECT_FALSE(entry.def.flash[0].empty());
  EXPECT_FALSE(entry.def.flash[1].empty());
  EXPECT_FALSE(entry.def.shake.empty());

  const spell_hd::ParsedLights lights = spell_hd::parse_lights(dw::spell_lights_json());
  ASSERT_TRUE(lights.valid);
  ASSERT_EQ(lights.spells.size(), 3u);
  EXPECT_EQ(lights.spells[0].first, dw::kSpellHdDemoSpell);
  // The keys lie flat in one list, so its length must be a multiple of the key size: four keys
  // here and three for the frost wall.
  EXPECT_EQ(lights.spells[0].second.size(), 4 * spell_hd::kLightKeySize);
  EXPECT_EQ(lights.spells[1].first, dw::kHdFlameWallSpell);
  EXPECT_EQ(lights.spells[2].first, dw::kHdFrostWallSpell);
  EXPECT_EQ(lights.spells[2].second.size(), 3 * spell_hd::kLightKeySize);
}

TEST(SpellHdArt, EveryKindOfPartTheClientReadsIsUsedBySomeSpell) {
  const spell_hd::ParsedSpells spells = spell_hd::parse_spells(dw::spell_hd_json());
  ASSERT_FALSE(spells.parse_error) << spells.error;
  EXPECT_TRUE(spells.skipped.empty());
  std::vector<int> ids;
  for (const spell_hd::SpellEntry& entry : spells.spells) ids.push_back(entry.id);
  // The full list in the order written, so a spell added to the generator must be added here as
  // well.
  EXPECT_EQ(ids, (std::vector<int>{10, 12, 30, 31, 40, 41, 100, 101}));

  // Fire Field's preview: a multiplied and an added ground part, a spark
  // over the caster.
  const spell_hd::SpellEntry* field = entry_of(spells, dw::kHdPreviewSpell);
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->def.parts.size(), 3u);
  EXPECT_TRUE(field->def.parts[0].ground && field->def.parts[0].multiply) << "ground multiply first";
  EXPECT_TRUE(field->def.parts[1].ground && !field->def.parts[1].multiply);
  EXPECT_EQ(field->def.parts[2].cls, 'C');
  EXPECT_EQ(field->def.parts[2].lift, dw::kPreviewSparkLift);

  // Frost Lance: a head for each octant, a turned streak, ground frost.
  const spell_hd::SpellEntry* lance = entry_of(spells, dw::kHdLanceSpell);
  ASSERT_NE(lance, nullptr);
  EXPECT_TRUE(lance->def.has_oct);
  EXPECT_EQ(lance->def.oct_def, 2);
  std::vector<int> octants;
  int turned = 0;
  for (const spell_hd::part_def& part : lance->def.parts) {
    // A negative octant marks a part drawn whatever the direction, such as the streak or the
    // ground frost, so only the heads are gathered.
    if (part.oct >= 0) {
      octants.push_back(part.oct);
      ASSERT_EQ(part.frames.size(), 1u);
      EXPECT_EQ(part.frames[0].first, part.oct) << "the octant's own head";
    }
    turned += part.rot ? 1 : 0;
  }
  // Comparing the whole list catches a missing or doubled octant and also one out of order.
  EXPECT_EQ(octants, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(turned, 1);
  EXPECT_TRUE(lance->def.parts[0].ground);

  // Tide Chain: the caster's swirl, beads along the way, a marker measured in
  // lengths of the reference vector.
  const spell_hd::SpellEntry* chain = entry_of(spells, dw::kHdChainSpell);
  ASSERT_NE(chain, nullptr);
  int casters = 0, beads = 0, units = 0;
  for (const spell_hd::part_def& part : chain->def.parts) {
    casters += part.cls == 'C' ? 1 : 0;
    // Beads and the marker share the class 'P' and differ only in the unit flag, so both
    // conditions are needed to count them apart.
    beads += part.cls == 'P' && !part.unit ? 1 : 0;
    units += part.cls == 'P' && part.unit ? 1 : 0;
  }
  EXPECT_EQ(casters, 1);
  EXPECT_EQ(beads, 3);
  EXPECT_EQ(units, 1);
  EXPECT_EQ(chain->def.parts.back().up, dw::kChainSplashUp) << "the splash drawn at twice its scale";
  EXPECT_FLOAT_EQ(chain->def.d0[0], dw::kChainReference);

  // The walls and their burning tiles' loops: multiplied under the orange
  // fire, added under the blue.
  for (const int id : {40, 41, 100, 101}) {
    const spell_hd::SpellEntry* spell = entry_of(spells, id);
    ASSERT_NE(spell, nullptr) << id;
    ASSERT_EQ(spell->def.parts.size(), 2u) << id;
    EXPECT_TRUE(spell->def.parts[0].ground) << id;
    // One comparison serves both pairs: it expects true for 40 and 100 and false for 41 and 101.
    EXPECT_EQ(spell->def.parts[0].multiply, id == 40 || id == 100) << id;
  }
  // Frostfire Wall's flare draws two frames of its sheet on top of each other.
  const spell_hd::SpellEntry* frost = entry_of(spells, dw::kHdFrostWallSpell);
  EXPECT_EQ(frost->def.parts[1].frames[0].count, 2);
  const spell_hd::SpellEntry* loop = entry_of(spells, dw::kHdFireLoop);
  EXPECT_EQ(loop->def.n, dw::kHdLoopFrames);
  EXPECT_EQ(loop->def.parts[1].frames.size(), 4u);
}

TEST(SpellHdArt, EveryPackHoldsTheSheetsItsRecordNamesAndStaysSmall) {
  qm::test::TempDir dir;
  dw::write_spell_hd_art(dir.path(), 5);
  const spell_hd::ParsedSpells spells = spell_hd::parse_spells(dw::spell_hd_json());
  for (const spell_hd::SpellEntry& entry : spells.spells) {
    // The pack's name is derived from the spell's id, so each record leads to a file of its own.
    const std::filesystem::path path = dir.path() / "sprites" / dw::spell_hd_pack_name(static_cast<std::int16_t>(entry.id));
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_LT(std::filesystem::file_size(path), 10000u) << path;
    // The pack's sprite count, at 20 of its plain content.
    std::uint8_t count[4] = {};
    // Reading the count from the raw content checks it apart from the sprite reader used below. A
    // count that is too low could otherwise hide behind sheets that still open.
    ASSERT_TRUE(qm::shared::sprite::open_archive_content(path.string())->read(20, count, sizeof count));
    EXPECT_EQ(qm::shared::net::get_u32(count), static_cast<std::uint32_t>(entry.sheet_count)) << path;
    for (int i = 0; i < entry.sheet_count; ++i) {
      const auto sprite = qm::shared::sprite::read_archive_sprite(path.string(), static_cast<std::uint64_t>(i));
      const qm::shared::sprite::HdMarker marker = qm::shared::sprite::read_hd_marker(sprite);
      EXPECT_EQ(marker.scale, 2) << path << " " << i;
      // The marker repeats the number of frames, and it has to agree with the rectangles actually
      // stored.
      EXPECT_EQ(static_cast<std::size_t>(marker.frames), sprite.rects.size()) << path << " " << i;
    }
    // Every frame a part names lies in its sheet.
    for (const spell_hd::part_def& part : entry.def.parts) {
      for (const spell_hd::frame_ref& frame : part.frames) {
        const auto sprite = qm::shared::sprite::read_archive_sprite(path.string(), static_cast<std::uint64_t>(frame.sprite));
        // A reference covers the frames from first up to first + count: one with first 2 and count
        // 2 needs a sheet of at least four.
        EXPECT_LE(static_cast<std::size_t>(frame.first + frame.count), sprite.rects.size()) << path;
      }
    }
  }
  // Called while the temporary folder still exists, since the folder goes away at the end of this
  // scope and the archive reader should hold nothing of its packs by then.
  qm::shared::sprite::forget_open_archive_contents();
}

TEST(SpellHdArt, TheWallsSetThreeTilesBurningAcrossTheWayAndPutThemOut) {
  EXPECT_TRUE(dw::is_fire_wall_spell(40));
  EXPECT_TRUE(dw::is_fire_wall_spell(41));
  EXPECT_FALSE(dw::is_fire_wall_spell(30));
  // Cast from the east: the wall stands north to south.
  EXPECT_EQ(dw::fire_wall_tiles({23, 17}, {20, 17}), (std::vector<dw::Tile>{{20, 16}, {20, 17}, {20, 18}}));
  // Cast from the north: it lies west to east.
  EXPECT_EQ(dw::fire_wall_tiles({20, 12}, {20, 17}), (std::vector<dw::Tile>{{19, 17}, {20, 17}, {21, 17}}));

  namespace net = qm::shared::net;
  dw::FireWalls walls;
  const std::vector<dw::Bytes> lit = dw::light_fire_wall(walls, {23, 17}, {20, 17}, 1000);
  ASSERT_EQ(lit.size(), 3u);
  // The first message belongs to the first tile, (20, 16): the id in four bytes, then 3860 for
  // lighting, x at 6, y at 8 and the kind of tile at 10. Going out is told by 3861 in the same
  // place.
  EXPECT_EQ(net::get_u32(lit[0].data()), 0x12A01001u);
  EXPECT_EQ(net::get_u16(lit[0].data() + 4), 3860);
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(lit[0].data() + 6)), 20);
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(lit[0].data() + 8)), 16);
  EXPECT_EQ(net::get_u16(lit[0].data() + 10), dw::kBurningTileKind);
  // Lit again later, the middle tile burns on after the others go out.
  EXPECT_EQ(dw::light_fire_wall(walls, {20, 12}, {20, 17}, 6000).size(), 3u);
  EXPECT_EQ(walls.tiles.size(), 5u);
  // One millisecond before the first wall's time is up nothing may go out; at the exact time it
  // does.
  EXPECT_TRUE(dw::step_fire_walls(walls, 1000 + dw::kWallBurnMs - 1).empty());
  const std::vector<dw::Bytes> out = dw::step_fire_walls(walls, 1000 + dw::kWallBurnMs);
  // Only (20, 16) and (20, 18) go out. The middle tile was lit again at 6000 and now burns until
  // 6000 + kWallBurnMs, which leaves three of the five.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(net::get_u16(out[0].data() + 4), 3861);
  EXPECT_EQ(walls.tiles.size(), 3u);
  // The shared tile goes out with the second wall and is announced only once for it, not once for
  // each time it was lit.
  EXPECT_EQ(dw::step_fire_walls(walls, 6000 + dw::kWallBurnMs).size(), 3u);
  EXPECT_TRUE(walls.tiles.empty());
}

TEST(SpellHdArt, AWallsCastIsAnsweredWithItsSpellAndTiles) {
  for (const std::int16_t spell : {dw::kHdFlameWallSpell, dw::kHdFrostWallSpell, dw::kHdLanceSpell, dw::kHdChainSpell}) {
    qm::test::MessageBuilder cast(qm::shared::net::kMsgCommonCommand, 0x0A0D);
    // The caster's tile is at 6 and 8, the target's at 11 and 13 and the action at 15. The action
    // is the spell's number plus 100, so spell 40 travels as 140. The length fills the message up
    // to 27 bytes.
    cast.i16(6, 23).i16(8, 17).i16(11, 20).i16(13, 17).u32(15, static_cast<std::uint32_t>(100 + spell)).length(27);
    const dw::CastAtAnswer answer = dw::answer_cast_at(cast.bytes());
    EXPECT_EQ(answer.spell, spell);
    EXPECT_EQ(answer.caster, (dw::Tile{23, 17}));
    EXPECT_EQ(answer.target, (dw::Tile{20, 17}));
    ASSERT_EQ(answer.messages.size(), 1u) << spell;
    // The event names the effect by the same number plus 100, now at offset 14.
    EXPECT_EQ(static_cast<std::int16_t>(qm::shared::net::get_u16(answer.messages[0].data() + 14)), 100 + spell);
  }
}

TEST(SpellHdArt, ThePackHoldsTwoDoubleResolutionSheetsInTheBeamColour) {
  qm::test::TempDir dir;
  dw::write_spell_hd_art(dir.path(), 5);
  const std::string path = (dir.path() / "sprites/effects/spells_hd/s010.vrn").string();
  for (std::uint64_t index = 0; index < 2; ++index) {
    const qm::shared::sprite::ArchiveSpriteRecord record = qm::shared::sprite::read_archive_sprite_image(path, index);
    // With a single frame in the sheet, the middle of the image is also the middle of that frame,
    // which the pixel test below depends on.
    ASSERT_EQ(record.rects.size(), 1u) << index;
    EXPECT_EQ(qm::shared::sprite::read_hd_marker(qm::shared::sprite::read_archive_sprite(path, index)).scale, 2)
        << index;
    sf::Image image;
    ASSERT_TRUE(image.loadFromMemory(record.image.data(), record.image.size())) << index;
    const sf::Color middle = image.getPixel(image.getSize().x / 2, image.getSize().y / 2);
    // The first sheet must show the beam's exact green and blue at full opacity. The second is
    // only held to being nearly opaque in the middle, whatever its colour.
    if (index == 0) {
      EXPECT_EQ(middle.g, dw::kSpellHdBeamGreen);
      EXPECT_EQ(middle.b, dw::kSpellHdBeamBlue);
      EXPECT_EQ(middle.a, 255);
    } else {
      EXPECT_GT(middle.a, 200);
    }
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "sprites/effects/spells_hd/spells_hd.json"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "sprites/effects/spells_hd/spell_lights.json"));
  qm::shared::sprite::forget_open_archive_contents();
}

TEST(SpellHdArt, TheDevCastComesFromThreeTilesEastAtThePlayer) {
  const dw::Bytes event = dw::hd_cast_event_bytes({20, 17});
  // Four bytes of id, two of type and six 16-bit values make 18. The first five values are read
  // below.
  ASSERT_EQ(event.size(), 18u);
  namespace net = qm::shared::net;
  EXPECT_EQ(net::get_u32(event.data()), 0x0FA314DBu);
  EXPECT_EQ(net::get_u16(event.data() + 4), 0x0A0D);
  // Read as signed, since coordinates travel as signed 16-bit numbers.
  const auto at = [&](std::size_t offset) { return static_cast<std::int16_t>(net::get_u16(event.data() + offset)); };
  // The caster stands at 20 + 3 = 23 in the player's own row, so the cast runs due west and ends
  // on the player's tile.
  EXPECT_EQ(at(6), 23);
  EXPECT_EQ(at(8), 17);
  EXPECT_EQ(at(10), 20);
  EXPECT_EQ(at(12), 17);
  EXPECT_EQ(at(14), 100 + dw::kSpellHdDemoSpell);
}

}  // namespace
