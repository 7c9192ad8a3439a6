// The event decorations and the trap markers on the ground, each drawn under
// the world anchor of its own tile so the 3D view places it on the terrain.
#include "client/world/render/event_props.h"

#include <cmath>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/label_text.h"
#include "client/map3d/map3d.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/render/world_pass.h"
#include "client/world/screen/screen_on_game.h"

namespace event_props {
namespace {

// Draws fixed event decorations and trap markers at tile positions shifted by the camera. For
// decorations, a constant table is filtered by map, by whether the hunt is running and by
// visibility; each survivor is then painted from the glow upwards to its label. Traps come from
// the game's list instead and share one item picture. Both paths open a WorldAnchorScope per
// object before drawing, and the sparkles are computed purely from the frame time, with no state
// kept between frames.
constexpr int kTile = 32;
constexpr int kNoPedestal = -1;
constexpr int kGlowKind = 69;

constexpr char kBookLabel[] = "Book of Oathmere";

// The last column is a bit number in slime_hunt_pedestals, so the pedestals must keep distinct
// values from 0 to 7. The array size is kPropCount, which has to grow with the table.
constexpr std::array<EventProp, kPropCount> kProps{{
    {"cityhall_1", 36, 33, 555, 0, kGlowKind, kBookLabel, true, kNoPedestal},
    {"viderid", 105, 98, 248, 11, 91, nullptr, false, 0},
    {"viderid", 100, 93, 248, 11, 91, nullptr, false, 1},
    {"viderid", 110, 101, 248, 11, 91, nullptr, false, 2},
    {"viderid", 115, 97, 248, 11, 91, nullptr, false, 3},
    {"viderid", 119, 94, 248, 11, 91, nullptr, false, 4},
    {"viderid", 114, 90, 248, 11, 91, nullptr, false, 5},
    {"viderid", 105, 90, 248, 11, 91, nullptr, false, 6},
    {"viderid", 109, 87, 248, 11, 91, nullptr, false, 7},
}};

// The factors are fractions of the horizontal and vertical spread, with negative values left of or
// above the centre. A speed of 0.004 gives a full twinkle about every 1571 ms; the differing
// speeds and phases keep the rows from pulsing together.
struct SparkleRow {
  double x_factor;
  double y_factor;
  double speed;  // radians per ms
  double phase;
};

constexpr std::array<SparkleRow, kSparkleCount> kSparkles{{
    {-0.3, -0.9, 0.004, 0.0},
    {0.4, -0.7, 0.0035, 1.2},
    {-0.5, -0.3, 0.005, 2.5},
    {0.5, -0.4, 0.0045, 0.8},
    {0.0, -1.0, 0.0038, 3.1},
    {-0.4, 0.1, 0.0042, 1.9},
    {0.3, 0.0, 0.0048, 4.0},
    {0.5, -0.9, 0.0036, 5.2},
    {-0.2, -0.5, 0.0055, 2.0},
    {0.1, -0.2, 0.0043, 3.7},
    {-0.5, -0.7, 0.0039, 0.5},
    {0.4, 0.1, 0.0046, 4.5},
}};

// Fainter twinkles are not worth a draw.
constexpr int kSparkleMinAlpha = 20;
constexpr hud_draw::Colour kBlack200{0, 0, 0, 200};
constexpr hud_draw::Colour kLabelBorder{80, 60, 30, 200};
constexpr hud_draw::Colour kLabelText{200, 168, 55, 255};

constexpr int kGlowSprite = 0;
constexpr int kGlowFrame = 1;
constexpr float kGlowAlpha = 0.5f;

constexpr std::int16_t kPedestalItem = 233;
constexpr int kPedestalAtlas = 2;
constexpr std::int16_t kTrapItem = 313;
constexpr int kTrapAtlas = 1;
// Traps are small: one standing this far off screen may still reach into it.
constexpr int kTrapMargin = 128;
constexpr std::uint8_t kOthersTrap = 2;
constexpr float kOthersTrapAlpha = 0.75f;

// Top-left of a frame `size` wide centred on a tile whose screen corner is
// `corner`, on either axis.
int frame_start(int corner, int size) { return (kTile - size) / 2 + corner - kTile / 2; }

// A frame that merely touches an edge counts as off screen, since no pixel of it would show.
bool wholly_off_screen(int x, int y, int w, int h, int width, int height) {
  return x + w <= 0 || y + h <= 0 || x >= width || y >= height;
}

// A prop's frame on screen: where its sprite goes and how big it is.
struct Frame {
  int x;
  int y;
  int w;
  int h;
};

// The hunt's prize, hovering just above the pedestal.
void draw_pedestal_item(const CGame& game, const Frame& f) {
  const ItemDraw item = game.get_item_draw(kPedestalItem, kPedestalAtlas, 0);
  if (item.sprite == nullptr) return;
  const auto rect = item.sprite->frame_rect(item.frame);
  const int x = f.x + f.w / 2 - rect.width / 2;
  // Centres the item 2 pixels above the top of the frame: with f.y at 200 and a 20-pixel item, it
  // spans 188 to 208.
  const int y = f.y - 2 - rect.height / 2;
  const qm::shared::sprite::SpriteDrawParams params;
  item.sprite->draw(x, y, item.frame, &params);
}

void draw_sparkles(qm::shared::render::IRenderer* renderer, const Frame& f,
                   std::uint32_t now_ms) {
  const int cx = f.x + f.w / 2;
  const int cy = f.y + f.h / 2;
  // The spread reaches 6 pixels beyond the frame, so sparkles with factors near 1 appear just
  // outside the sprite.
  const int hx = f.w / 2 + 6;
  const int hy = f.h / 2 + 6;
  for (int row = 0; row < kSparkleCount; ++row) {
    const Sparkle s = sparkle_at(row, now_ms, cx, cy, hx, hy);
    if (!s.shown) continue;
    // Shown sparkles have an alpha from 20 to 220, so the narrowing cast loses nothing.
    const hud_draw::Colour colour{255, 240, 160, static_cast<std::uint8_t>(s.alpha)};
    hud_draw::line(renderer, s.x - s.arm, s.y, s.x + s.arm, s.y, colour);
    hud_draw::line(renderer, s.x, s.y - s.arm, s.x, s.y + s.arm, colour);
  }
}

void draw_label(qm::shared::render::IRenderer* renderer, const Frame& f, const char* label) {
  const std::string text = label;
  // The 12 extra pixels are 6 of padding on each side, matching the text offset below.
  const int w = hud_draw::text_width(text, 0) + 12;
  const int x = f.x + f.w / 2 - w / 2;
  const int y = f.y - 22;
  hud_draw::fill(renderer, x, y, w, 18, kBlack200);
  hud_draw::border(renderer, x, y, w, 18, kLabelBorder);
  hud_draw::text(x + 6, f.y - 19, text, hud_draw::Look{kLabelText});
}

}  // namespace

const std::array<EventProp, kPropCount>& props() { return kProps; }

// A sine scaled to 0..1 drives both brightness and arm length, while slower waves sway the
// position by up to 3 pixels across and 2 down. For row 0 at time 0 with hx and hy of 22, d is
// 0.5, alpha 110 and arm 2, and the position is cx - 6, cy - 17. A row outside the table returns
// the default, which is not shown.
Sparkle sparkle_at(int row, std::uint32_t now_ms, int cx, int cy, int hx, int hy) {
  Sparkle s;
  if (row < 0 || row >= kSparkleCount) return s;
  const SparkleRow& r = kSparkles[static_cast<std::size_t>(row)];
  const double angle = static_cast<double>(now_ms) * r.speed + r.phase;
  const double d = std::sin(angle) * 0.5 + 0.5;
  s.alpha = static_cast<int>(220.0 * d);
  s.shown = s.alpha >= kSparkleMinAlpha;
  s.x = cx + static_cast<int>(3.0 * std::sin(0.7 * angle) + hx * r.x_factor);
  s.y = cy + static_cast<int>(hy * r.y_factor + 2.0 * std::cos(0.9 * angle));
  s.arm = 1 + static_cast<int>(2.0 * d);
  return s;
}

}  // namespace event_props

void Screen_OnGame::draw_event_map_props() {
  using namespace event_props;
  CGame* g = owner();
  if (g == nullptr || g->map_key.empty()) return;
  const auto& layout = qm::shared::render::get_screen_layout();
  const bool view3d = qm::shared::render::hd_sprites_enabled();
  qm::shared::render::IRenderer* renderer = label_text::renderer_of(g);
  for (const EventProp& prop : props()) {
    if (g->map_key != prop.map) continue;
    // Pedestals appear only while the hunt is active; props without a pedestal bit skip this test.
    if (prop.pedestal != kNoPedestal && slime_hunt_active == 0) continue;
    qm::shared::sprite::ISprite* sheet =
        g->tile_sprites.get(static_cast<std::uint64_t>(prop.sprite));
    if (sheet == nullptr) continue;
    const auto rect = sheet->frame_rect(prop.frame);
    const int corner_x = prop.tile_x * kTile - g->camera.x;
    const int corner_y = prop.tile_y * kTile - g->camera.y;
    const Frame f{frame_start(corner_x, rect.width), frame_start(corner_y, rect.height),
                  rect.width, rect.height};
    // The 3D view asks the map whether the tile is hidden, because flat screen bounds do not
    // describe what its camera sees. The 2D view tests the real frame rectangle.
    if (view3d ? map3d::hides_tile(prop.tile_x, prop.tile_y)
               : wholly_off_screen(f.x, f.y, f.w, f.h, layout.logical_width,
                                   layout.logical_height)) {
      continue;
    }
    // Lives until the end of this loop pass, so it spans the glow, the sprite and everything
    // painted over it. Moving it into a narrower block would leave those draws without the tile's
    // anchor.
    const WorldAnchorScope anchor(static_cast<float>(corner_x), static_cast<float>(corner_y));
    if (prop.kind == kGlowKind) {
      if (auto* glow = g->effect_sprites.get(static_cast<std::uint64_t>(kGlowSprite)); glow != nullptr) {
        qm::shared::sprite::SpriteDrawParams params;
        params.alpha = kGlowAlpha;
        glow->draw(corner_x, corner_y, kGlowFrame, &params);
      }
    }
    const qm::shared::sprite::SpriteDrawParams defaults;
    sheet->draw(f.x, f.y, prop.frame, &defaults);
    // A mask of 5 puts items on pedestals 0 and 2. The kNoPedestal test must come first, because
    // shifting by -1 is undefined.
    if (prop.pedestal != kNoPedestal && ((slime_hunt_pedestals >> prop.pedestal) & 1U) != 0) {
      draw_pedestal_item(*g, f);
    }
    if (prop.sparkles) draw_sparkles(renderer, f, g->now_ms);
    if (prop.label != nullptr) draw_label(renderer, f, prop.label);
  }
}

void Screen_OnGame::draw_trap_markers() {
  using namespace event_props;
  CGame* g = owner();
  if (g == nullptr || g->world_traps.empty()) return;
  // Fetched once before the loop, as every trap uses the same picture whatever its kind.
  const ItemDraw picture = g->get_item_draw(kTrapItem, kTrapAtlas, 0);
  if (picture.sprite == nullptr) return;
  const auto rect = picture.sprite->frame_rect(picture.frame);
  const auto& layout = qm::shared::render::get_screen_layout();
  const bool view3d = qm::shared::render::hd_sprites_enabled();
  for (const WorldTrap& trap : g->world_traps) {
    const int corner_x = trap.x * kTile - g->camera.x;
    const int corner_y = trap.y * kTile - g->camera.y;
    const int x = frame_start(corner_x, rect.width);
    const int y = frame_start(corner_y, rect.height);
    if (view3d) {
      // With a logical width of 1024, the 2D branch keeps x from -128 to 1151. The margin stands
      // in for the exact rectangle test used for decorations.
      if (map3d::hides_tile(trap.x, trap.y)) continue;
    } else if (x < -kTrapMargin || x > layout.logical_width + kTrapMargin - 1 ||
               y < -kTrapMargin || y > layout.logical_height + kTrapMargin - 1) {
      continue;
    }
    const WorldAnchorScope anchor(static_cast<float>(corner_x), static_cast<float>(corner_y));
    qm::shared::sprite::SpriteDrawParams params;
    // Only owner value 2 is drawn fainter; any other value gets full opacity.
    params.alpha = trap.owner == kOthersTrap ? kOthersTrapAlpha : 1.0f;
    picture.sprite->draw(x, y, picture.frame, &params);
  }
}
