// Fire Strike's high-definition effect as the generator writes it, read back
// through the client's own readers, and the "/dev spell" cast that plays it.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <string>

#include "client/assets/pak_file.h"
#include "client/assets/sprite_archive.h"
#include "client/effects/sprite_fx/spell_hd_definitions.h"
#include "client/net/messages.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_spell_hd.h"
#include "tools/dev_world/spell_service.h"

namespace {

namespace dw = qm::dev_world;

TEST(SpellHdArt, TheRecordNamesBothSheetsOfThePackAndTheLightHasWholeKeys) {
  const spell_hd::ParsedSpells spells = spell_hd::parse_spells(dw::spell_hd_json());
  ASSERT_FALSE(spells.parse_error) << spells.error;
  EXPECT_TRUE(spells.skipped.empty());
  ASSERT_EQ(spells.spells.size(), 1u);
  const spell_hd::SpellEntry& entry = spells.spells[0];
  EXPECT_EQ(entry.id, dw::kSpellHdDemoSpell);
  EXPECT_EQ(entry.sheet_count, 2);
  ASSERT_EQ(entry.def.parts.size(), 2u);
  EXPECT_EQ(entry.def.parts[0].cls, 'B');
  EXPECT_FALSE(entry.def.flash[0].empty());
  EXPECT_FALSE(entry.def.flash[1].empty());
  EXPECT_FALSE(entry.def.shake.empty());

  const spell_hd::ParsedLights lights = spell_hd::parse_lights(dw::spell_lights_json());
  ASSERT_TRUE(lights.valid);
  ASSERT_EQ(lights.spells.size(), 1u);
  EXPECT_EQ(lights.spells[0].first, dw::kSpellHdDemoSpell);
  EXPECT_EQ(lights.spells[0].second.size(), 4 * spell_hd::kLightKeySize);
}

TEST(SpellHdArt, ThePackHoldsTwoDoubleResolutionSheetsInTheBeamColour) {
  qm::test::TempDir dir;
  dw::write_spell_hd_art(dir.path(), 5);
  const std::string path = (dir.path() / "sprites/effects/spells_hd/s010.vrn").string();
  for (std::uint64_t index = 0; index < 2; ++index) {
    const qm::shared::sprite::ArchiveSpriteRecord record = qm::shared::sprite::read_archive_sprite_image(path, index);
    ASSERT_EQ(record.rects.size(), 1u) << index;
    EXPECT_EQ(qm::shared::sprite::read_hd_marker(qm::shared::sprite::read_archive_sprite(path, index)).scale, 2)
        << index;
    sf::Image image;
    ASSERT_TRUE(image.loadFromMemory(record.image.data(), record.image.size())) << index;
    const sf::Color middle = image.getPixel(image.getSize().x / 2, image.getSize().y / 2);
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
  ASSERT_EQ(event.size(), 18u);
  namespace net = qm::shared::net;
  EXPECT_EQ(net::get_u32(event.data()), 0x0FA314DBu);
  EXPECT_EQ(net::get_u16(event.data() + 4), 0x0A0D);
  const auto at = [&](std::size_t offset) { return static_cast<std::int16_t>(net::get_u16(event.data() + offset)); };
  EXPECT_EQ(at(6), 23);
  EXPECT_EQ(at(8), 17);
  EXPECT_EQ(at(10), 20);
  EXPECT_EQ(at(12), 17);
  EXPECT_EQ(at(14), 100 + dw::kSpellHdDemoSpell);
}

}  // namespace
