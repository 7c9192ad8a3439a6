// The demo Slime's monster effect file as the generator writes it, read back
// through the client's own readers, and the "/dev magic" messages that play it.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <memory>
#include <vector>

#include "client/effects/sprite_fx/monster_fx_files.h"
#include "client/net/messages.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_monster_fx.h"
#include "tools/dev_world/monster_magic.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;

// Goes through the client's global effect registry: clear it, install a page maker, scan the
// folder, then look the Slime up by its owner type. The order matters, because the scan uses the
// page maker in place at that moment.
TEST(MonsterFxArt, TheSlimesFileIsFoundWithBothBlocksAndItsProjectile) {
  qm::test::TempDir dir;
  dw::write_monster_fx_art(dir.path());
  monster_fx::clear_effect_files();
  // Stands in for texture creation: it decodes the page in memory to prove the bytes are a valid
  // image and leaves the texture pointer unset, so the test needs no graphics context.
  monster_fx::set_page_maker([](const std::vector<std::uint8_t>& bytes, std::unique_ptr<sf::Texture>&) {
    sf::Image image;
    return image.loadFromMemory(bytes.data(), bytes.size());
  });
  monster_fx::scan_effect_files(dir.path() / "sprites/effects");
  const monster_fx::EffectDef* def = monster_fx::find(dw::kDemoNpcKinds[0].owner_type);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->pages.size(), 1u);
  for (const monster_fx::AnimBlock* block : {&def->attack, &def->magic}) {
    EXPECT_TRUE(block->present);
    EXPECT_TRUE(block->has_projectile);
    for (const monster_fx::FrameList& frames : block->dirs) EXPECT_FALSE(frames.empty());
    EXPECT_FALSE(block->shake_ms.empty());
  }
  EXPECT_TRUE(monster_fx::has_attack_projectile(dw::kDemoNpcKinds[0].owner_type));
  monster_fx::clear_effect_files();
  monster_fx::set_page_maker({});
}

TEST(MonsterFxArt, ThePageShowsTheRingAndBoltInTheEffectColour) {
  const qm::test::Bytes png = dw::monster_fx_page();
  sf::Image image;
  ASSERT_TRUE(image.loadFromMemory(png.data(), png.size()));
  EXPECT_EQ(image.getSize().x, static_cast<unsigned>(dw::kMonsterFxRingSize + dw::kMonsterFxBoltSize));
  // Samples the ring on its centre row, 0.7 of the radius to the right. For a ring 64 pixels wide
  // that would be 32 + 22 = column 54.
  const int ring_x = dw::kMonsterFxRingSize / 2 + static_cast<int>(0.7f * dw::kMonsterFxRingSize / 2);
  const sf::Color ring = image.getPixel(static_cast<unsigned>(ring_x), dw::kMonsterFxRingSize / 2);
  // The bolt's cell starts where the ring's ends, so its centre lies half a bolt beyond the ring's
  // full width.
  const sf::Color bolt = image.getPixel(dw::kMonsterFxRingSize + dw::kMonsterFxBoltSize / 2, dw::kMonsterFxBoltSize / 2);
  // Ranges rather than exact values leave room for soft shading, while still demanding a strong
  // green, little red and a nearly solid pixel.
  for (const sf::Color& c : {ring, bolt}) {
    EXPECT_GT(c.g, 230);
    EXPECT_LT(c.r, 70);
    EXPECT_GT(c.a, 200);
  }
  EXPECT_EQ(image.getPixel(dw::kMonsterFxRingSize / 2, dw::kMonsterFxRingSize / 2).a, 0);  // a ring, hollow
}

TEST(MonsterFxArt, DevMagicSendsTheSlimesAttackThenItsCastAtThePlayer) {
  // The NPC expected to act is listed second, at (40, 45), three tiles west of the player at (43,
  // 45), so simply taking the first entry would fail.
  const std::vector<dw::NpcPlace> npcs = {{10123, 3, {50, 50}}, {10124, 0, {40, 45}}};
  const std::vector<qm::test::Bytes> messages = dw::monster_magic_messages(npcs, {43, 45});
  ASSERT_EQ(messages.size(), 2u);
  const qm::test::Bytes& attack = messages[0];
  ASSERT_EQ(attack.size(), 15u);
  EXPECT_EQ(net::get_u32(attack.data()), 0x0FA314D7u);
  EXPECT_EQ(net::get_u16(attack.data() + 4), 3);
  // The id is sent with 30000 added: 10124 becomes 40124, which still fits the unsigned 16-bit
  // field.
  EXPECT_EQ(net::get_u16(attack.data() + 6), 10124 + 30000);
  EXPECT_EQ(attack[8], 3);  // east
  // Offset from the Slime to the player: 43 - 40 = 3 across and 45 - 45 = 0 down.
  EXPECT_EQ(static_cast<std::int8_t>(attack[9]), 3);
  EXPECT_EQ(static_cast<std::int8_t>(attack[10]), 0);
  const qm::test::Bytes& cast = messages[1];
  ASSERT_EQ(cast.size(), 18u);
  EXPECT_EQ(net::get_u32(cast.data()), 0x0FA314DBu);
  EXPECT_EQ(net::get_u16(cast.data() + 4), 0x0A0D);
  // Unlike the attack, the cast carries whole tile coordinates, first the caster's (40, 45), then
  // the target's (43, 45).
  EXPECT_EQ(net::get_u16(cast.data() + 6), 40);
  EXPECT_EQ(net::get_u16(cast.data() + 8), 45);
  EXPECT_EQ(net::get_u16(cast.data() + 10), 43);
  EXPECT_EQ(net::get_u16(cast.data() + 12), 45);
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(cast.data() + 14)), dw::kSlimeMagicKind);
  // With just the first NPC in the list there is nobody to cast, and the answer is an empty list
  // rather than half a pair.
  EXPECT_TRUE(dw::monster_magic_messages({npcs[0]}, {43, 45}).empty());
}

}  // namespace
