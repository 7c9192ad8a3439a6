// An HD spell effect drawn by the started game's renderer (Xvfb) from a pack
// written here, read back: an additive part lights the dark frame in the
// sheet's colour.
#include "client/effects/sprite_fx/spell_hd_drawing.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

#include "client/assets/archive_keystream.h"
#include "client/assets/clock.h"
#include "client/assets/pak_file.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_archive.h"
#include "client/base/static_reset.h"
#include "client/core/game_mode_manager.h"
#include "client/core/sprite_tables.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/effects/sprite_fx/spell_hd_instances.h"
#include "client/render/renderer.h"
#include "tests/client/started_game_gl.h"
#include "tests/support/asset_writer.h"

namespace {

constexpr std::int32_t kSpell = 9;
constexpr std::int64_t kNow = 500000;
const sf::Color kSheet(200, 120, 40);
const qm::shared::render::RgbaColor kDark{10, 10, 10, 255};

class SpellHdDrawingGl : public qm::test::StartedGameGl {
 protected:
  // The statics are reset before the clock is set and the game started, so the game comes up on
  // fresh state and with the time already fixed.
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([] { return kNow; });
    start_game();
  }
  void TearDown() override {
    GameModeManager::instance().reset();
    stop_game();
    qm::shared::sprite::forget_open_archive_contents();
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }
  // One 16 x 16 sheet of one colour, its pivot at the top-left corner.
  void write_pack() {
    sf::Image image;
    image.create(16, 16, kSheet);
    const std::filesystem::path png = folder.path() / "sheet.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    const std::string text = qm::test::read_text(png);
    qm::test::TestSprite sheet;
    sheet.rects = {{0, 0, 16, 16, 0, 0}};
    sheet.image = qm::test::Bytes(text.begin(), text.end());
    qm::test::AssetNonce nonce{};
    nonce[0] = 3;
    qm::test::write_bytes(folder.path() / "sprites/effects/spells_hd/s009.vrn",
                          qm::test::make_enciphered_archive(qm::test::make_plain_archive({sheet}),
                                                            qm::shared::sprite::archive_key(), nonce));
  }
};

TEST_F(SpellHdDrawingGl, AnAdditivePartLightsTheFrameInItsSheetsColour) {
  write_pack();
  spell_hd::spell_def record;
  record.fms = 100.0f;
  record.n = 10;
  // The record is filled by hand and not parsed, so the count has to be set here too: one sprite,
  // slot 0.
  record.sprite_count = 1;
  spell_hd::part_def part;
  part.cls = 'T';
  part.keys = {{0, 0}};
  part.frames = {{0, 0, 1}};
  record.parts = {part};
  ASSERT_NO_THROW(qm::shared::sprite::with_pak("effects/spells_hd/s009.vrn", [&](qm::shared::sprite::PakFile& pak) {
    spell_hd::register_pack_sprites(pak, record, game.effect_sprites, kSpell);
  }));
  ASSERT_TRUE(record.loaded);
  // The copy is made after registration, because that is what marks the record as loaded; a copy
  // made earlier would not carry the mark.
  spell_hd::definitions()[kSpell] = record;
  qm::shared::sprite::ISprite* sheet = spell_hd::find_sprite(game.effect_sprites, kSpell, 0);
  ASSERT_NE(sheet, nullptr);
  // Loads the sheet at once, so its pixels are there for the single frame drawn below.
  sheet->ensure_loaded();

  game.camera.x = 0;
  game.camera.y = 0;
  spell_hd::instance effect;
  effect.spell = kSpell;
  effect.target_x = 10;  // screen (320, 320)
  effect.target_y = 10;
  effect.caster_x = 10;
  effect.caster_y = 10;
  // The effect starts at the fixed clock's time, so it is drawn at age 0, where the part's one key
  // applies.
  effect.start = static_cast<std::int32_t>(kNow);
  spell_hd::instances().push_back(effect);

  renderer->begin_frame();
  // The dark ground gives the additive part a known colour to add to; the same colour is expected
  // beside the sheet.
  renderer->fill_rect(0, 0, renderer->logical_width(), renderer->logical_height(), &kDark);
  spell_hd::draw_object_layer(&game);
  const sf::Image frame = read_back();

  // The back buffer may hold more pixels than the logical frame.
  const unsigned k = frame.getSize().x / static_cast<unsigned>(renderer->logical_width());
  ASSERT_GE(k, 1u);
  // The sheet covers 320 to 335 on both axes, so 328 is in its middle. Adding it to the ground
  // gives 200 + 10, 120 + 10 and 40 + 10, hence 210, 130 and 50; plain drawing would give 200, 120
  // and 40, outside the tolerance of 6.
  const sf::Color lit = frame.getPixel(328 * k, 328 * k);
  EXPECT_NEAR(lit.r, 210, 6);
  EXPECT_NEAR(lit.g, 130, 6);
  EXPECT_NEAR(lit.b, 50, 6);
  // 20 pixels left of the sheet's edge, where the ground must be unchanged.
  const sf::Color beside = frame.getPixel(300 * k, 328 * k);
  EXPECT_NEAR(beside.r, 10, 3);
  EXPECT_NEAR(beside.g, 10, 3);
}

}  // namespace
