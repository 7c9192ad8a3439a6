// Map objects other than trees: the ground shadow some buildings cast, roofs
// that turn see-through while the player stands under them, decoration the
// lowest detail level leaves out, lamps, and the smoke and sparks some
// buildings give off at night.
#include "client/world/render/map_object_layer.h"

#include <algorithm>
#include <cstdlib>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/fixtures/light_batches.h"
#include "client/effects/weather/weather_fx.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/character_render_state.h"
#include "client/world/render/night_emitters.h"
#include "client/world/render/world_pass.h"
#include "client/world/screen/screen_on_game.h"

namespace map_objects {
namespace {

namespace sprite = qm::shared::sprite;

constexpr int kHalfTile = 16;
constexpr int kNightPhase = 2;
constexpr int kRoofFirst = 363;
constexpr int kRoofLast = 429;
// Applied to each axis on its own, so the reach is a square around the player; a roof exactly 16
// tiles off still counts.
constexpr int kRoofReach = 16;  // tiles from the player
constexpr int kRoofOverlap = 8;
constexpr int kLampSprite = 223;
constexpr int kLampFrame = 4;
constexpr int kEmitterEffect = 65;
constexpr std::uint32_t kEmitterMs = 400;

// These sheets get an extra shadow draw before the body. Sheet 224 takes part except for its
// frames 24 and 34 to 38.
bool has_shadow_pre_pass(int n, int f) {
  if (n == 200 || n == 223) return true;
  return n == 224 && f != 24 && !(f >= 34 && f <= 38);
}

bool hidden_at_low_detail(int n) { return n == 6 || n == 9; }

// Decides whether roof n is drawn see-through and notes, for the next frame,
// the roof the player stands under.
bool roof_see_through(const CGame& game, const TileObject& o, bool translucent_roofs,
                      bool player_drawn, world_layers::RoofSet& roofs_now,
                      const world_layers::RoofSet& roofs_before) {
  // Works across two frames: this pass fills roofs_now while the answer comes from roofs_before. A
  // roof drawn earlier in the pass than the partner that triggers it is therefore still handled,
  // one frame late.
  const DrawnRect& rect = game.player_rect;
  if (!translucent_roofs || game.player == nullptr) return false;
  // A player not drawn in this pass can still open a roof as long as the rectangle has a size.
  if (!player_drawn && (rect.width <= 0 || rect.height <= 0)) return false;
  // The distance and sheet range tests come first, so frame boxes are measured only for roofs near
  // the player.
  if (std::abs(o.tile_x - game.player->x) > kRoofReach ||
      std::abs(o.tile_y - game.player->y) > kRoofReach) {
    return false;
  }
  if (o.sprite < kRoofFirst || o.sprite > kRoofLast) return false;
  // Measured at the same half-tile offset that draw_building uses, so the box matches the pixels
  // on screen.
  const FrameBox roof =
      frame_box(tile_sheet(game, o.sprite), o.x - kHalfTile, o.y - kHalfTile, o.frame);
  // An odd roof sprite makes its even partner see-through.
  if (player_under_roof(rect, roof)) roofs_now.insert(o.sprite - o.sprite % 2);
  // Standing under roof 365 stores 364, and in the next frame 364 turns see-through while 365
  // stays solid. The set holds sprite numbers, not tiles, so other tiles in reach with number 364
  // fade along with it.
  return o.sprite % 2 == 0 && roofs_before.count(o.sprite) != 0;
}

// The shared emitter time is only read here. Firing for one building thus does not hold back the
// next one drawn with the same time.
void fire_emitters(CGame& game, const TileObject& o, std::uint32_t now_ms) {
  // The wait must be exceeded: 400 ms is still too early, 401 fires.
  if (now_ms - world_layers::night_emitter_ms() <= kEmitterMs || game.effects == nullptr) return;
  const bool night = WeatherFx::instance().day_phase() == kNightPhase;
  for (const NightEmitter& e : kNightEmitters) {
    // The loop goes on after a match, so one building frame can have several entries, each with
    // its own offset.
    if (e.sprite != o.sprite || e.frame != o.frame || (e.night_only && !night)) continue;
    // The object's point is on screen; adding the camera turns it into a world position, so the
    // effect stays with the building when the view scrolls.
    game.effects->add_effect(kEmitterEffect, o.x + game.camera.x + e.dx,
                             o.y + game.camera.y + e.dy, 0, 0, 0, 0, 0);
  }
}

// The order matters for what covers what: the shadow goes down first and the body over it.
void draw_building(CGame& game, const TileObject& o, bool translucent_roofs, bool player_drawn,
                   world_layers::RoofSet& roofs_now, const world_layers::RoofSet& roofs_before,
                   std::uint32_t now_ms) {
  sprite::ISprite& sheet = tile_sheet(game, o.sprite);
  const int left = o.x - kHalfTile;
  const int top = o.y - kHalfTile;
  if (has_shadow_pre_pass(o.sprite, o.frame)) {
    sprite::SpriteDrawParams shadow;
    make_shadow_draw_params(shadow);
    sheet.draw(left, top, o.frame, &shadow);
  }
  const bool see_through =
      roof_see_through(game, o, translucent_roofs, player_drawn, roofs_now, roofs_before);
  // Only the body is left out at level 0. The roof test before it and the lamp and emitter steps
  // after it do not depend on the detail level.
  if (ConfigManager::get().display.detailLevel != 0 || !hidden_at_low_detail(o.sprite)) {
    sprite::SpriteDrawParams params;
    if (see_through) params.alpha = 0.5f;
    sheet.draw(left, top, o.frame, &params);
  }
  if (o.sprite == kLampSprite && o.frame == kLampFrame) {
    queue_lamp_post(game, o.x, o.y, static_cast<std::uint32_t>(o.tile_x),
                    static_cast<std::uint32_t>(o.tile_y));
  }
  fire_emitters(game, o, now_ms);
}

}  // namespace

sprite::ISprite& tile_sheet(const CGame& game, int number) {
  if (number <= 0) return null_sprite_instance();
  return game.tile_sprites.get_or_missing(number);
}

FrameBox frame_box(const sprite::ISprite& sheet, int x, int y, int frame) {
  FrameBox box;
  // The box returned here stays invalid with zero edges, and both player_inside and
  // player_under_roof answer false for it.
  if (frame < 0 || frame >= sheet.frame_count()) return box;
  sheet.frame_bounds(x, y, frame, box.left, box.top, box.right, box.bottom);
  box.valid = true;
  return box;
}

// A player box at (100, 50) of 40 by 60 is trimmed to 104..136 across and 56..108 down. A roof
// ending at y 64 then overlaps by 8 and just counts.
bool player_under_roof(const DrawnRect& p, const FrameBox& roof) {
  if (!roof.valid) return false;
  // Trimming takes 8 pixels in all from each axis, so it is done only above that size. A 9-pixel
  // box keeps 1 pixel and the edges cannot cross.
  const bool wide = p.width > 8;
  const bool tall = p.height > 8;
  const int left = wide ? p.x + 4 : p.x;
  const int right = wide ? p.x + p.width - 4 : p.x + p.width;
  const int top = tall ? p.y + 6 : p.y;
  const int bottom = tall ? p.y + p.height - 2 : p.y + p.height;
  // Comes out negative when the boxes are apart, which fails the overlap test without a separate
  // case.
  const int across = std::min(right, roof.right) - std::max(left, roof.left);
  const int down = std::min(bottom, roof.bottom) - std::max(top, roof.top);
  return across >= kRoofOverlap && down >= kRoofOverlap;
}

}  // namespace map_objects

namespace world_layers {

void draw_map_object(Screen_OnGame& screen, int tile_x, int tile_y, int x, int y,
                     std::uint32_t now_ms, bool translucent_roofs, bool player_drawn,
                     RoofSet& roofs_now, const RoofSet& roofs_before) {
  CGame* game = screen.owner();
  if (game == nullptr || game->map_data == nullptr) return;
  const MapTile* tile = game->map_data->tile_at(tile_x, tile_y);
  // Object sprite 0 marks a tile without an object.
  if (tile == nullptr || tile->object_sprite == 0) return;
  const map_objects::TileObject object{tile_x, tile_y, x, y, tile->object_sprite,
                                       tile->object_frame};

  // Lives until the function returns, so the anchor is in force for whatever the tree or building
  // branch draws.
  const WorldAnchorScope anchor(static_cast<float>(x), static_cast<float>(y));
  // The sheet number alone picks the path. Trees take no part in the roof sets, and buildings
  // ignore the snow flag.
  if (object.sprite >= map_objects::kTreeFirst && object.sprite <= map_objects::kTreeLast) {
    map_objects::draw_tree(*game, object, player_drawn, screen.snow_ground == 1);
  } else {
    map_objects::draw_building(*game, object, translucent_roofs, player_drawn, roofs_now,
                               roofs_before, now_ms);
  }
}

}  // namespace world_layers
