// The development world's high-definition spells through the client's own
// wiring (Xvfb): the generator's art in a game folder, read by the client's
// loader; each cast answered as the game service answers it and handed to
// the game's message entry, the player's own cast through its cast command;
// the frame's upkeep, ground and effect passes of the game screen, and the
// world pass's burning tiles draw them over a grey ground, where every part
// is found by its colour at its place: the own preview's multiplied and
// added ground and its spark over the caster, Frost Lance's head of the
// direction the cast came from and its streak turned along the way, Tide
// Chain's swirl at the caster, beads along the way, marker a fixed length
// off it and splash drawn at twice its sheet's scale round the target,
// Frostfire Wall's flare of two frames on top of each other, and the walls'
// burning tiles looping in orange (variant 100) or, near Frostfire Wall, in
// blue (variant 101).
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_archive.h"
#include "client/base/static_reset.h"
#include "client/core/game_mode_manager.h"
#include "client/core/sprite_tables.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/effects/sprite_fx/spell_hd_instances.h"
#include "client/effects/sprite_fx/spell_hd_playback.h"
#include "client/net/messages.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "platform/audio.h"
#include "tests/client/started_game_gl.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/art_spell_hd.h"
#include "tools/dev_world/spell_service.h"

namespace {

namespace dw = qm::dev_world;

constexpr std::int64_t kStart = 800000;
// The object window covers tiles 60..140 by 80..160; the view's corner sits
// at tile (88, 111), so tile (100, 120) shows at (384, 288).
constexpr int kPlayerX = 100;
constexpr int kPlayerY = 120;
constexpr int kViewX = 88 * 32;
constexpr int kViewY = 111 * 32;
constexpr std::uint8_t kGround = 100;

struct Pixel {
  int r = 0;
  int g = 0;
  int b = 0;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// The ground plus what an added colour lays on it.
Pixel added(dw::HdColour c) {
  return {std::min(255, kGround + c.r), std::min(255, kGround + c.g), std::min(255, kGround + c.b)};
}
// The ground times a multiplied colour.
Pixel multiplied(dw::HdColour c) { return {kGround * c.r / 255, kGround * c.g / 255, kGround * c.b / 255}; }

int distance(const Pixel& a, const Pixel& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
bool plain_ground(const Pixel& p) { return distance(p, {kGround, kGround, kGround}) <= 3; }

class SpellHdVariantsGl : public qm::test::StartedGameGl {
 protected:
  static void SetUpTestSuite() { platform::audio::use_null_output(); }
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
    dw::write_spell_hd_art(folder.path(), 7);
    start_game();
    if (HasFatalFailure()) return;
    qm::test::make_current(game, "Screen_OnGame", [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
    screen = get_game_screen();
    ASSERT_NE(screen, nullptr);
    game.map_data->set_pivot(60, 80);
    player.name = "Alba";
    player.object_id = 7;
    player.tile_x = kPlayerX;
    player.tile_y = kPlayerY;
    game.player = &player;
    game.camera.x = kViewX;
    game.camera.y = kViewY;

    // The client's own loader over the generator's files; every sheet
    // decoded now, so no effect waits for its sprites.
    ASSERT_EQ(spell_hd::load_definitions(game.effect_sprites), 8);
    for (int id = 0; id < spell_hd::kSpellCount; ++id) {
      const spell_hd::spell_def& def = spell_hd::definitions()[static_cast<std::size_t>(id)];
      for (int i = 0; i < def.sprite_count; ++i) {
        qm::shared::sprite::ISprite* sheet = spell_hd::find_sprite(game.effect_sprites, id, i);
        ASSERT_NE(sheet, nullptr) << id << " " << i;
        sheet->ensure_loaded();
      }
    }
    // A first frame takes the map over, as on entering it.
    upkeep();
  }
  void TearDown() override {
    game.player = nullptr;
    GameModeManager::instance().reset();
    stop_game();
    qm::shared::sprite::forget_open_archive_contents();
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }

  static qm::dev_world::Bytes cast_at_bytes(std::int16_t spell, dw::Tile caster, dw::Tile target) {
    qm::test::MessageBuilder cast(qm::shared::net::kMsgCommonCommand, 0x0A0D);
    cast.i16(6, static_cast<std::int16_t>(caster.x))
        .i16(8, static_cast<std::int16_t>(caster.y))
        .i16(11, static_cast<std::int16_t>(target.x))
        .i16(13, static_cast<std::int16_t>(target.y))
        .u32(15, static_cast<std::uint32_t>(100 + spell))
        .length(27);
    return cast.bytes();
  }
  // The cast as the game service answers it (the walls with their burning
  // tiles), into the game's message entry.
  void cast(std::int16_t spell, dw::Tile caster, dw::Tile target) {
    dw::CastAtAnswer answer = dw::answer_cast_at(cast_at_bytes(spell, caster, target));
    ASSERT_EQ(answer.spell, spell) << answer.record;
    if (dw::is_fire_wall_spell(spell)) {
      for (dw::Bytes& event : dw::light_fire_wall(walls, caster, target, static_cast<std::uint64_t>(now))) {
        answer.messages.push_back(std::move(event));
      }
    }
    for (const dw::Bytes& m : answer.messages) game.on_game_message(m.size(), m.data());
  }

  void upkeep() {
    RenderPassCalls calls(*screen);
    calls.call(RenderCall::kHdSpellEffects);
  }
  // One frame's upkeep and the passes asked for over the grey ground.
  sf::Image frame(bool ground, bool objects) {
    static const qm::shared::render::RgbaColor grey{kGround, kGround, kGround, 255};
    RenderPassCalls calls(*screen);
    calls.call(RenderCall::kHdSpellEffects);
    renderer->begin_frame();
    renderer->fill_rect(0, 0, renderer->logical_width(), renderer->logical_height(), &grey);
    if (ground) calls.call(RenderCall::kEffectGroundTypes);
    if (objects) calls.call(RenderCall::kEffects);
    sf::Image image = read_back();
    k = image.getSize().x / static_cast<unsigned>(renderer->logical_width());
    return image;
  }
  // The world pass's drawing of the burning tiles of `tiles`, each at its
  // screen point.
  sf::Image tiles_frame(const std::vector<dw::Tile>& tiles) {
    static const qm::shared::render::RgbaColor grey{kGround, kGround, kGround, 255};
    renderer->begin_frame();
    renderer->fill_rect(0, 0, renderer->logical_width(), renderer->logical_height(), &grey);
    for (const dw::Tile& t : tiles) {
      MapCell* cell = game.map_data->cell_at(t.x, t.y);
      EXPECT_NE(cell, nullptr);
      if (cell == nullptr) continue;
      EXPECT_EQ(cell->ground_object_kind, dw::kBurningTileKind) << t.x << "," << t.y;
      const dw::Tile s = screen_of(t);
      world_layers::draw_dynamic_object(*screen, *cell, cell->ground_object_kind, t.x, t.y, s.x, s.y,
                                        static_cast<std::uint32_t>(now), 0);
    }
    sf::Image image = read_back();
    k = image.getSize().x / static_cast<unsigned>(renderer->logical_width());
    return image;
  }
  void save(const sf::Image& image, const std::string& name) const {
    image.saveToFile((std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / name).string());
  }

  static dw::Tile screen_of(dw::Tile tile) { return {tile.x * 32 - kViewX, tile.y * 32 - kViewY}; }
  Pixel at(const sf::Image& image, float x, float y) const {
    const sf::Color c = image.getPixel(static_cast<unsigned>(std::lround(x)) * k, static_cast<unsigned>(std::lround(y)) * k);
    return {c.r, c.g, c.b};
  }
  // The mean colour of the box, less the ground.
  Pixel mean_added(const sf::Image& image, int x, int y, int w, int h) const {
    long r = 0, g = 0, b = 0;
    for (int py = y; py < y + h; ++py) {
      for (int px = x; px < x + w; ++px) {
        const Pixel p = at(image, static_cast<float>(px), static_cast<float>(py));
        r += p.r - kGround;
        g += p.g - kGround;
        b += p.b - kGround;
      }
    }
    const long n = static_cast<long>(w) * h;
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
  }

  // The pixel of the box round (x, y) nearest to `wanted`, and its distance.
  int nearest(const sf::Image& image, float x, float y, const Pixel& wanted, int reach = 2) const {
    int best = 1000;
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        best = std::min(best, distance(at(image, x + static_cast<float>(dx), y + static_cast<float>(dy)), wanted));
      }
    }
    return best;
  }

  std::int64_t now = kStart;
  Screen_OnGame* screen = nullptr;
  CPlayer player;
  dw::FireWalls walls;
  unsigned k = 1;
};

TEST_F(SpellHdVariantsGl, FireFieldsOwnPreviewScorchesAndLightsTheGroundAndSparksOverTheCaster) {
  player.appearance_type = 1;
  player.hp = 20;
  player.sp = 20;
  player.ready = 1;
  game.spell_id = dw::kHdPreviewSpell;
  player.action = 4;  // the cast command
  game.step_action(0);
  ASSERT_EQ(spell_hd::instances().size(), 1u);
  EXPECT_TRUE(spell_hd::instances()[0].own);

  now += 10 * dw::kHdSpellFrameMs;
  const dw::Tile p = screen_of({kPlayerX, kPlayerY});
  const sf::Image ground = frame(true, false);
  save(ground, "spell_hd_variants_preview_ground.png");
  // The middle is multiplied dark violet; the ring (at 0.72 of the circle's
  // 32 by 20 half sizes) lies added on the ground.
  EXPECT_LE(distance(at(ground, p.x, p.y), multiplied(dw::kPreviewScorch)), 8) << at(ground, p.x, p.y);
  const Pixel ring = at(ground, p.x + 23, p.y);
  EXPECT_GE(ring.b, 240) << ring;
  EXPECT_GT(ring.b, ring.g + 100) << ring;
  EXPECT_GT(ring.r, ring.g + 50) << ring;
  EXPECT_TRUE(plain_ground(at(ground, p.x, p.y + dw::kPreviewSparkLift))) << "the spark is no ground part";

  const sf::Image objects = frame(false, true);
  EXPECT_LE(distance(at(objects, p.x, p.y + dw::kPreviewSparkLift), added(dw::kPreviewSpark)), 8)
      << at(objects, p.x, p.y + dw::kPreviewSparkLift);
  EXPECT_TRUE(plain_ground(at(objects, p.x, p.y))) << "the circle is no object part";

  // The server's echo of the cast shows nothing more.
  cast(dw::kHdPreviewSpell, {kPlayerX, kPlayerY}, {kPlayerX - 3, kPlayerY});
  EXPECT_EQ(spell_hd::instances().size(), 1u);
}

TEST_F(SpellHdVariantsGl, FireFieldsPreviewHoldsATravelLineUntilItHasShown) {
  spell_hd::start_local_preview(game, dw::kHdPreviewSpell, kPlayerX, kPlayerY);
  ASSERT_EQ(spell_hd::instances().size(), 1u);
  now += 500;
  spell_hd::submit_travel_line(game, "/rcp zazuvi 170 145");
  EXPECT_EQ(spell_hd::playback().held_line, "/rcp zazuvi 170 145");
  // The preview shows meanwhile.
  const sf::Image ground = frame(true, false);
  const dw::Tile p = screen_of({kPlayerX, kPlayerY});
  EXPECT_LE(distance(at(ground, p.x, p.y), multiplied(dw::kPreviewScorch)), 8) << at(ground, p.x, p.y);
  now = kStart + 1299;
  upkeep();
  EXPECT_EQ(spell_hd::playback().held_line, "/rcp zazuvi 170 145");
  EXPECT_TRUE(spell_hd::playback().awaiting_echo);
  now = kStart + 1300;
  upkeep();
  EXPECT_TRUE(spell_hd::playback().held_line.empty());
  EXPECT_FALSE(spell_hd::playback().awaiting_echo) << "the line went out";
}

TEST_F(SpellHdVariantsGl, FrostLanceShowsTheHeadOfTheDirectionItCameFromAndTurnsItsStreakAlongTheWay) {
  const dw::Tile target{kPlayerX, kPlayerY};
  const dw::Tile t = screen_of(target);
  // Octant k: the caster at k × 45° from the target, clockwise on the screen.
  const int steps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (int octant = 0; octant < 8; ++octant) {
    spell_hd::instances().clear();
    const dw::Tile caster{target.x + 3 * steps[octant][0], target.y + 3 * steps[octant][1]};
    cast(dw::kHdLanceSpell, caster, target);
    ASSERT_EQ(spell_hd::instances().size(), 1u) << octant;
    now += 8 * dw::kHdSpellFrameMs;
    const sf::Image objects = frame(false, true);
    if (octant == 1) save(objects, "spell_hd_variants_lance.png");
    const float dx = static_cast<float>(steps[octant][0] * 96);
    const float dy = static_cast<float>(steps[octant][1] * 96);
    const Pixel head = at(objects, t.x + dw::kLanceHeadAlong * dx, t.y + dw::kLanceHeadAlong * dy);
    int nearest = -1;
    int best = 1000;
    for (int j = 0; j < 8; ++j) {
      const int d = distance(head, added(dw::lance_head_colour(j)));
      if (d < best) {
        best = d;
        nearest = j;
      }
    }
    EXPECT_EQ(nearest, octant) << "head " << head;
    EXPECT_LE(best, 12) << "head " << head << " of octant " << octant;
    // The streak lies along the way: lit 14 pixels along it from its middle,
    // plain ground 14 pixels across.
    const float length = std::hypot(dx, dy);
    const float ux = dx / length, uy = dy / length;
    const float sx = t.x + dw::kLanceStreakAlong * dx, sy = t.y + dw::kLanceStreakAlong * dy;
    EXPECT_LE(distance(at(objects, sx + 14 * ux, sy + 14 * uy), added(dw::kLanceStreak)), 40)
        << octant << " " << at(objects, sx + 14 * ux, sy + 14 * uy);
    EXPECT_TRUE(plain_ground(at(objects, sx - 14 * uy, sy + 14 * ux))) << octant << " " << at(objects, sx - 14 * uy, sy + 14 * ux);
    // Frost on the ground round the target, in the ground pass only.
    EXPECT_TRUE(plain_ground(at(objects, t.x, t.y))) << octant;
    const sf::Image ground = frame(true, false);
    EXPECT_LE(distance(at(ground, t.x, t.y), added(dw::kLanceFrost)), 8) << octant << " " << at(ground, t.x, t.y);
  }
  // Cast on its own tile, the lance takes its default octant's head.
  spell_hd::instances().clear();
  cast(dw::kHdLanceSpell, target, target);
  now += 8 * dw::kHdSpellFrameMs;
  // The head of octant 2 points up at the target; its two barbs, below the
  // streak lying across the target, show its hue.
  const sf::Image own = frame(false, true);
  for (const float side : {-5.0f, 5.0f}) {
    const Pixel barb = at(own, t.x + side, t.y + 6);
    int nearest_octant = -1;
    int best = 1000;
    for (int j = 0; j < 8; ++j) {
      const int d = distance(barb, added(dw::lance_head_colour(j)));
      if (d < best) {
        best = d;
        nearest_octant = j;
      }
    }
    EXPECT_EQ(nearest_octant, 2) << barb;
    EXPECT_LE(best, 16) << barb;
  }
}

TEST_F(SpellHdVariantsGl, TideChainSwirlsAtTheCasterBeadsTheWayAndMarksAFixedLengthOffIt) {
  const dw::Tile target{kPlayerX - 2, kPlayerY};
  const dw::Tile t = screen_of(target);
  for (const int tiles : {4, 6}) {
    spell_hd::instances().clear();
    const dw::Tile caster{target.x + tiles, target.y};
    cast(dw::kHdChainSpell, caster, target);
    now += 10 * dw::kHdSpellFrameMs;
    const sf::Image objects = frame(false, true);
    if (tiles == 4) save(objects, "spell_hd_variants_chain.png");
    const dw::Tile c = screen_of(caster);
    EXPECT_LE(distance(at(objects, c.x, c.y + dw::kChainSwirlLift), added(dw::kChainSwirl)), 8)
        << at(objects, c.x, c.y + dw::kChainSwirlLift);
    const float dx = static_cast<float>(tiles * 32);
    for (const float u : dw::kChainBeadsAlong) {
      EXPECT_LE(distance(at(objects, t.x + u * dx, t.y), added(dw::kChainBead)), 8)
          << tiles << " " << u << " " << at(objects, t.x + u * dx, t.y);
    }
    // One reference length along and across, however far the caster: its
    // ring (at 0.72 of 10 pixels) round (t + 32, t + 32).
    const float mx = t.x + dw::kChainMarkerAlong * dw::kChainReference;
    const float my = t.y + dw::kChainMarkerAcross * dw::kChainReference;
    EXPECT_LE(nearest(objects, mx + 7, my, added(dw::kChainMarker)), 16) << tiles << " " << at(objects, mx + 7, my);
    EXPECT_LE(nearest(objects, mx, my - 7, added(dw::kChainMarker)), 16) << tiles << " " << at(objects, mx, my - 7);
    EXPECT_TRUE(plain_ground(at(objects, mx, my))) << "the ring's middle " << at(objects, mx, my);
    EXPECT_LE(distance(at(objects, t.x, t.y), added(dw::kChainSwirl)), 8) << "the splash " << at(objects, t.x, t.y);
    // The splash's sheet is half its size, drawn at twice the scale round
    // the same middle: it reaches 10 pixels out on both sides alike.
    // (Read at whole pixels of the frame, which may hold more than the
    // logical one: the first left of the middle and its mirror right of it.)
    const auto device = [&](int px, int py) {
      const sf::Color shown = objects.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
      return Pixel{shown.r, shown.g, shown.b};
    };
    const int cx = t.x * static_cast<int>(k);
    const int cy = t.y * static_cast<int>(k);
    const int reach = 10 * static_cast<int>(k);
    const Pixel left = device(cx - reach, cy);
    const Pixel right = device(cx + reach - 1, cy);
    EXPECT_GT(left.g, kGround + 60) << left;
    EXPECT_LE(distance(left, right), 12) << left << " " << right;
    EXPECT_TRUE(plain_ground(at(objects, t.x - 16, t.y))) << at(objects, t.x - 16, t.y);
  }
}

TEST_F(SpellHdVariantsGl, TheWallsFlareAndTheirTilesLoopOrangeOrNearFrostfireBlue) {
  const dw::Tile flame{kPlayerX - 3, kPlayerY};
  cast(dw::kHdFlameWallSpell, {kPlayerX, kPlayerY}, flame);
  ASSERT_EQ(spell_hd::instances().size(), 1u);
  now += 6 * dw::kHdSpellFrameMs;
  const dw::Tile f = screen_of(flame);
  const sf::Image ground = frame(true, false);
  EXPECT_LE(distance(at(ground, f.x, f.y), multiplied(dw::kFlameScorch)), 8) << at(ground, f.x, f.y);
  const sf::Image objects = frame(false, true);
  EXPECT_LE(distance(at(objects, f.x, f.y - 12), added(dw::kFlameFlare)), 8) << at(objects, f.x, f.y - 12);

  // The three tiles burn, standing north to south: their fire loops orange
  // over a scorch, each tile at its own phase.
  const std::vector<dw::Tile> flame_tiles = dw::fire_wall_tiles({kPlayerX, kPlayerY}, flame);
  const sf::Image orange = tiles_frame(flame_tiles);
  save(orange, "spell_hd_variants_tiles_100.png");
  for (const dw::Tile& tile : flame_tiles) {
    const dw::Tile s = screen_of(tile);
    const Pixel body = mean_added(orange, s.x - 4, s.y - 16, 8, 10);
    EXPECT_GT(body.r, body.b + 40) << tile.x << "," << tile.y << " " << body;
    // Beside the flames' foot the ground is scorched darker.
    const Pixel under = at(orange, static_cast<float>(s.x - 14), static_cast<float>(s.y + 4));
    EXPECT_LT(under.r, kGround) << tile.x << "," << tile.y << " " << under;
  }

  // Frostfire Wall three tiles west of it, within three tiles of both walls:
  // every burning tile there loops blue over a glow now.
  const dw::Tile frost{flame.x - 3, flame.y};
  cast(dw::kHdFrostWallSpell, {kPlayerX, kPlayerY}, frost);
  now += 6 * dw::kHdSpellFrameMs;
  const dw::Tile r = screen_of(frost);
  const sf::Image frost_flare = frame(false, true);
  EXPECT_LE(distance(at(frost_flare, r.x, r.y + dw::kFlareLift), added(dw::kFrostFlare)), 8);
  // The flare's second frame, a ring at 0.72 of its 20 pixels' reach, lies
  // on its first.
  const Pixel ring = at(frost_flare, r.x + 14, r.y + dw::kFlareLift);
  EXPECT_GE(ring.r, 230) << ring;
  EXPECT_GE(ring.b, 250) << ring;
  std::vector<dw::Tile> all = dw::fire_wall_tiles({kPlayerX, kPlayerY}, frost);
  all.insert(all.end(), flame_tiles.begin(), flame_tiles.end());
  const sf::Image blue = tiles_frame(all);
  save(blue, "spell_hd_variants_tiles_101.png");
  for (const dw::Tile& tile : all) {
    const dw::Tile s = screen_of(tile);
    const Pixel body = mean_added(blue, s.x - 4, s.y - 16, 8, 10);
    EXPECT_GT(body.b, body.r + 40) << tile.x << "," << tile.y << " " << body;
    // Under the blue fire the ground glows instead of darkening.
    const Pixel under = at(blue, static_cast<float>(s.x - 14), static_cast<float>(s.y + 4));
    EXPECT_GE(under.b, kGround) << tile.x << "," << tile.y << " " << under;
  }
  // Flame Wall cast again where it first stood: the latest cast decides, so
  // its tiles loop orange again.
  cast(dw::kHdFlameWallSpell, {kPlayerX, kPlayerY}, flame);
  const sf::Image again = tiles_frame(flame_tiles);
  for (const dw::Tile& tile : flame_tiles) {
    const dw::Tile s = screen_of(tile);
    const Pixel body = mean_added(again, s.x - 4, s.y - 16, 8, 10);
    EXPECT_GT(body.r, body.b + 40) << tile.x << "," << tile.y << " " << body;
  }
}

}  // namespace
