// Trees of the map: the glow motes they carry at night, the simplified view,
// the shadow that turns into a silhouette while the player stands behind the
// tree, the tree itself and the snow lying on it at night.
#include <array>

#include "client/assets/glow_motes.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/shaders/leaf_sway.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/renderer.h"
#include "client/render/view_projection.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/character_render_state.h"
#include "client/world/render/map_object_layer.h"

namespace map_objects {
namespace {

namespace sprite = qm::shared::sprite;
namespace render = qm::shared::render;

// The shadow of tree sheet 104 is sheet 154, drawn with the same frame number.
constexpr int kShadowSheetOffset = 50;
// Trees up to this sheet carry glow motes at night.
constexpr int kMoteTreeLast = 145;
constexpr int kNightPhase = 2;
constexpr int kHalfTile = 16;
constexpr std::uint32_t kSeeThroughBlend = 4;

constexpr int kSnowFlakes = 100;
constexpr int kSnowRefresh = 76;
constexpr int kFirstFlakeSprite = 66;
constexpr int kFlakeSprites = 6;

// An offset from the tile's screen point, not a screen position, so the same pattern can be laid
// over trees anywhere.
struct Flake {
  int dx = 0;
  int dy = 0;
};

// Every snowy tree of the process shares one flake pattern and one counter.
struct TreeSnow {
  // Runs from 0 to kSnowRefresh. It moves once per snowy tree drawn, not once per screen frame, so
  // more trees in view make the flakes run faster.
  int counter = 0;
  std::array<Flake, kSnowFlakes> flakes{};
};

TreeSnow& tree_snow() {
  static TreeSnow snow;
  return snow;
}
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { tree_snow() = TreeSnow{}; });

// The counter climbs to 76, and the call that finds it there scatters new flakes and starts over
// at 0. A full round takes 77 calls. After a reset the flakes share offset zero until the first
// scatter.
void advance_snow(TreeSnow& snow) {
  if (snow.counter > kSnowRefresh) {
    snow.counter = 1;
  } else if (snow.counter < kSnowRefresh) {
    ++snow.counter;
  } else {
    for (Flake& f : snow.flakes) {
      // For non-negative random values dx lies in -200..199 and dy in -299..0, so flakes spread to
      // both sides of the tile point but not below it.
      f.dx = qm::shared::rand_value() % 400 - 200;
      f.dy = -(qm::shared::rand_value() % 300);
    }
    snow.counter = 0;
  }
}

void draw_snow(CGame& game, sprite::ISprite& tree, const TileObject& o) {
  TreeSnow& snow = tree_snow();
  advance_snow(snow);
  sprite::SpriteDrawParams params;
  params.alpha = 0.5f;
  // The flakes play their animation over one round of the counter.
  const int flake_frame = snow.counter / 4;
  for (int i = 0; i < kSnowFlakes; ++i) {
    const Flake& f = snow.flakes[static_cast<std::size_t>(i)];
    const int px = o.x + f.dx;
    const int py = o.y + f.dy;
    // The tree's own picture is the mask: a flake that misses it is skipped. The test uses the
    // same offset as the tree draw, so trees of different shape show different parts of the one
    // shared pattern.
    if (!tree.hit_test(o.x - kHalfTile, o.y - kHalfTile, o.frame, px, py)) continue;
    // Flakes take turns through sheets 66 to 71; flake 8 uses 68.
    sprite::ISprite* flake = game.effect_sprites.get(kFirstFlakeSprite + i % kFlakeSprites);
    if (flake != nullptr) flake->draw(px, py, flake_frame, &params);
  }
}

// Shadows lie flat on the ground instead of standing at the tree's anchor.
class GroundFlatScope {
 public:
  // Changes a copy of the current draw state and keeps the original for the destructor, so
  // whatever else the state holds passes through unchanged.
  GroundFlatScope() : saved_(render::save_sprite_draw_state()) {
    render::SpriteDrawState flat = saved_;
    flat.options.anchor_locked = false;
    flat.options.ground_aligned = true;
    render::restore_sprite_draw_state(flat);
  }
  ~GroundFlatScope() { render::restore_sprite_draw_state(saved_); }
  // Not copyable, because a copy would put the saved state back a second time, possibly over a
  // later change.
  GroundFlatScope(const GroundFlatScope&) = delete;
  GroundFlatScope& operator=(const GroundFlatScope&) = delete;

 private:
  render::SpriteDrawState saved_;
};

// The 3D view darkens the shadow instead of drawing a silhouette.
const sprite::SpriteDrawParams& view_shadow_params() {
  // Built on first use and shared from then on; draw_shadow copies it into its own parameters.
  static const sprite::SpriteDrawParams params = [] {
    sprite::SpriteDrawParams p;
    p.alpha = 0.5f;
    p.tint = true;
    p.tint_r = p.tint_g = p.tint_b = 0;
    return p;
  }();
  return params;
}

void draw_shadow(CGame& game, const TileObject& o, bool player_behind) {
  sprite::SpriteDrawParams params;
  if (player_behind) {
    if (render::hd_sprites_enabled()) {
      params = view_shadow_params();
    } else {
      params.darken = true;
    }
  }
  // Must be a named object: an unnamed one would end at the semicolon and restore the state before
  // the shadow is drawn.
  const GroundFlatScope flat;
  // Drawn at the tile point itself, without the half-tile shift the tree body gets.
  tile_sheet(game, o.sprite + kShadowSheetOffset).draw(o.x, o.y, o.frame, &params);
}

}  // namespace

// Each range falls to one sheet: 100..110 to 104, 111..122 to 109, 123..131 to 123 and the rest to
// 132. Tree 115 therefore shows as 109.
int representative_tree(int n) {
  if (n < 111) return 104;
  if (n < 123) return 109;
  if (n < 132) return 123;
  return 132;
}

bool player_inside(const DrawnRect& p, const FrameBox& tree) {
  // Shared edges count as inside, but one pixel sticking out on a side is enough to keep the tree
  // solid.
  return tree.valid && p.y >= tree.top && p.y + p.height <= tree.bottom && p.x >= tree.left &&
         p.x + p.width <= tree.right;
}

void draw_tree_body(CGame& game, int m, int x, int y, int frame, bool see_through) {
  sprite::ISprite* sheet = game.tile_sprites.get(static_cast<std::uint64_t>(m));
  const int left = x - kHalfTile;
  const int top = y - kHalfTile;
  // Swaying needs a real sheet, a detail level above 0 and the HD sprite view switched off. If the
  // sway draw reports false, control falls through to the still tree, so the tree is not lost.
  if (sheet != nullptr && ConfigManager::get().display.detailLevel > 0 &&
      !render::hd_sprites_enabled()) {
    render::IRenderer* renderer = game.renderer;
    const std::uint8_t quality = renderer != nullptr ? renderer->get_sprite_quality() : 0;
    if (draw_swaying_tree(renderer, *sheet, left, top, frame, game.camera.x, game.camera.y,
                          quality, see_through)) {
      return;
    }
  }
  sprite::SpriteDrawParams params;
  if (see_through) params.blend_mode = kSeeThroughBlend;
  (sheet != nullptr ? *sheet : game.tile_sprites.get_or_missing(m)).draw(left, top, frame, &params);
}

void draw_tree(CGame& game, const TileObject& o, bool player_drawn, bool snow_on_ground) {
  const bool night = WeatherFx::instance().day_phase() == kNightPhase;
  // Queued before the simplified view can return, so the motes appear in both views.
  if (o.sprite <= kMoteTreeLast && night) {
    qm::shared::sprite::queue_mote(o.x, o.y, o.tile_x, o.tile_y);
  }
  sprite::ISprite& tree = tile_sheet(game, o.sprite);
  const FrameBox box = frame_box(tree, o.x - kHalfTile, o.y - kHalfTile, o.frame);

  const ConfigManager& settings = ConfigManager::get();
  // The simplified view keeps the frame number but swaps the sheet, and it leaves out shadow, snow
  // and the see-through rule.
  if (settings.display.detailLevel == 0 || settings.interface.transparentTrees) {
    draw_tree_body(game, representative_tree(o.sprite), o.x, o.y, o.frame, false);
    return;
  }
  // Uses the player rectangle only when the player was already drawn in this pass. Otherwise tree
  // and shadow take their normal look.
  const bool behind = player_drawn && player_inside(game.player_rect, box);
  draw_shadow(game, o, behind);
  draw_tree_body(game, o.sprite, o.x, o.y, o.frame, behind);
  // Snow goes last so it lies on top of the tree, and it uses the real sheet as its mask.
  if (snow_on_ground && night) draw_snow(game, tree, o);
}

}  // namespace map_objects
