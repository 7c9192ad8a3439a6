// The shield and weapon layers: dyed like the other worn layers, then the
// enchantment glows, the pulsing weapon aura and its lightning sparks.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/core/sprite_tables.h"
#include "client/render/render_types.h"
#include "client/render/renderer.h"
#include "client/windows/items/item.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_dye.h"
#include "client/world/render/weapon_aura.h"
#include "client/world/screen/screen_on_game.h"

namespace sprite = qm::shared::sprite;
using qm::shared::render::ColoredSegment;
using qm::shared::render::RgbaColor;

namespace {

constexpr float kGhostLayerAlpha = 0.45f;
constexpr int kFirstItemId = 1;
constexpr int kLastItemId = 6999;
constexpr int kShieldGlowKind = 25;
constexpr int kWeaponGlowKind = 24;
constexpr int kFirstShieldGlowValue = 50;

// The weapon aura uses the first nine colours.
constexpr int kWeaponAuraColours = 9;

constexpr std::int64_t kAuraPulsePeriodMs = 2800;
constexpr std::int64_t kSparkPeriodMs = 600;
constexpr int kBolts = 3;
constexpr int kBoltSegments = 5;

// Ids outside 1 to 6999 give null without a lookup, so an empty hand with id 0 simply has no
// definition.
const CItem* item_definition(const CGame& game, int item_id) {
  if (item_id < kFirstItemId || item_id > kLastItemId) return nullptr;
  return game.get_item_config(item_id);
}

sprite::ISprite& worn_sheet(const CGame& game, std::int32_t number) {
  return game.equipment_sprites.get_or_missing(number);
}

// The dyed (or ghostly) hand layer itself; false when its colours name no
// palette entry and nothing was drawn.
bool draw_hand(const CGame& game, sprite::ISprite& sheet, const EquipmentIndices& indices,
               int slot, int x, int y, int frame, bool ghost) {
  // The colour table holds the primary colours first and the secondary ones eight places later, so
  // slot 2 would read entries 2 and 10.
  const std::int32_t primary = indices.colours[static_cast<std::size_t>(slot)];
  const std::int32_t secondary = indices.colours[static_cast<std::size_t>(slot + 8)];
  // The check comes before the ghost case too: a ghost with colours outside the palette is not
  // drawn either, although its look does not use them.
  if (!is_palette_index(primary) || !is_palette_index(secondary)) return false;
  sprite::SpriteDrawParams params;
  if (ghost) {
    apply_ghost_look(params, kGhostLayerAlpha);
  } else {
    apply_palette_dye(params, game, primary, secondary);
  }
  sheet.draw(x, y, frame, &params);
  return true;
}

// A glow kind set in the indices wins over the item. Otherwise the item must have effect type 25
// and a first effect value of 50, 51 or 52, which all give kind 1; a value of 53 makes step 3 and
// gives no glow.
int shield_glow_kind(const CGame& game, const EquipmentIndices& indices) {
  if (indices.left_glow_kind != 0) return indices.left_glow_kind;
  const CItem* item = item_definition(game, indices.left_hand_item_id);
  if (item == nullptr || item->effect_type != kShieldGlowKind) return 0;
  const int step = item->effect_value[0] - kFirstShieldGlowValue;
  return step >= 0 && step <= 2 ? 1 : 0;
}

// Looks for the glow in a fixed order: the kind in the indices, then the item's own glow, then its
// effect value. The first one that is set decides, and 0 means no glow.
int weapon_glow_state(const CGame& game, const EquipmentIndices& indices) {
  if (indices.right_glow_kind != 0) return indices.right_glow_kind;
  const CItem* item = item_definition(game, indices.right_hand_item_id);
  if (item == nullptr) return 0;
  if (item->glow > 0) return item->glow;
  if (item->effect_type != kWeaponGlowKind) return 0;
  // Values 2 and 3 swap places here. draw_right_hand_layer paints state 2 green and state 3 blue,
  // so effect value 2 ends up blue and value 3 green.
  switch (item->effect_value[0]) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    default: return 0;
  }
}

// A negative clock reading becomes 0, because a negative remainder in aura_pulse would push the
// pulse below 0.
std::int64_t now_ms() {
  const std::int64_t ms = qm::shared::get_time_ms();
  return ms < 0 ? 0 : ms;
}

// 0 → 1 → 0 over the pulse period.
float aura_pulse(std::int64_t ms) {
  // With a period of 2800, 700 ms gives 700 / 1400 = 0.5 on the way up and 2100 ms gives 1 - 700 /
  // 1400 = 0.5 on the way down.
  const std::int64_t t = ms % kAuraPulsePeriodMs;
  const float half = static_cast<float>(kAuraPulsePeriodMs / 2);
  return t < kAuraPulsePeriodMs / 2 ? static_cast<float>(t) / half
                                    : 1.0f - static_cast<float>(t - kAuraPulsePeriodMs / 2) / half;
}

// The area around which draw_sparks scatters its bolts: the centre of the weapon frame on screen
// and the frame's size in pixels.
struct SparkBox {
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  int width = 0;
  int height = 0;
};

// Draws three jagged bolts that hold still for one 600 ms slot and then change. Everything random
// comes from hashing the slot number, so frames within a slot repeat the same shape without any
// stored state.
void draw_sparks(CGame& game, const SparkBox& box, const std::array<std::uint8_t, 3>& colour,
                 std::int64_t ms) {
  const auto slot = static_cast<std::uint32_t>(ms / kSparkPeriodMs);
  // An odd hash leaves this whole slot dark, which makes the sparks flicker on and off
  // irregularly.
  if ((wang_hash32(slot) & 1u) != 0) return;
  if (game.renderer == nullptr) return;
  std::uint32_t chain = wang_hash32(slot * 9973u);
  // Each call hashes the last result again. The order of the calls is therefore part of the shape:
  // adding or moving one changes all points after it.
  auto next = [&chain] {
    chain = wang_hash32(chain);
    return chain;
  };
  // Bolts start within 80 percent of the frame size on either side of the centre: a width of 50
  // gives 40, so offsets run from -40 to 39. The minimum of 8 keeps small frames lively and the
  // modulo below from dividing by zero.
  const std::uint32_t u = static_cast<std::uint32_t>(std::max(static_cast<int>(0.8f * box.width), 8));
  const std::uint32_t v =
      static_cast<std::uint32_t>(std::max(static_cast<int>(0.8f * box.height), 8));
  const RgbaColor edge{colour[0], colour[1], colour[2], 200};
  const RgbaColor core{255, 255, 255, 220};
  std::vector<ColoredSegment> lines;
  lines.reserve(kBolts * kBoltSegments * 3);
  for (int bolt = 0; bolt < kBolts; ++bolt) {
    int x = static_cast<int>(box.centre_x) + static_cast<int>(next() % (2 * u)) -
            static_cast<int>(u);
    int y = static_cast<int>(box.centre_y) + static_cast<int>(next() % (2 * v)) -
            static_cast<int>(v);
    for (int segment = 0; segment < kBoltSegments; ++segment) {
      // The remainder 0 to 10 less 5 moves the point by -5 to 5 pixels, and the next segment
      // starts where this one ended.
      const int to_x = x + static_cast<int>(next() % 11) - 5;
      const int to_y = y + static_cast<int>(next() % 11) - 5;
      // A segment is three parallel lines: two in the aura colour, one pixel off along the
      // diagonal to either side, and a white one between them. That makes 3 * 5 * 3 = 45 lines,
      // the amount reserved above.
      lines.push_back({x + 1, y + 1, to_x + 1, to_y + 1, edge});
      lines.push_back({x - 1, y - 1, to_x - 1, to_y - 1, edge});
      lines.push_back({x, y, to_x, to_y, core});
      x = to_x;
      y = to_y;
    }
  }
  game.renderer->draw_lines(lines.data(), static_cast<std::int32_t>(lines.size()), true);
}

void draw_weapon_aura(CGame& game, sprite::ISprite& sheet, int colour_index, int x, int y,
                      int frame, bool sparks) {
  // Index 0 and anything above 9 mean no aura here, even though aura_colour knows 12 colours.
  if (colour_index < 1 || colour_index > kWeaponAuraColours) return;
  if (!ConfigManager::get().display.auraEffects) return;
  std::array<std::uint8_t, 3> colour{};
  aura_colour(colour_index, colour);
  const std::int64_t ms = now_ms();
  const float p = aura_pulse(ms);
  load_aura_textures();
  const sprite::FrameRect rect = sheet.frame_rect(frame);
  const float w = rect.width;
  const float h = rect.height;
  SparkBox box;
  // The pivot is added first because the frame is drawn at that offset from x and y. With x 100,
  // pivot -20 and width 40 the centre is at 100.
  box.centre_x = static_cast<float>(x + rect.pivot_x) + w / 2.0f;
  box.centre_y = static_cast<float>(y + rect.pivot_y) + h / 2.0f;
  box.width = rect.width;
  box.height = rect.height;
  if (aura_glow_loaded()) {
    // The outer glow swells from 3.1 to 3.41 times the frame while its alpha climbs from 35 to
    // 115. The inner one is smaller and denser, with alpha 45 to 145, so both stay within a byte.
    AuraGlowDraw outer{box.centre_x, box.centre_y, 3.1f * w * (1.0f + 0.1f * p),
                       3.1f * h * (1.0f + 0.1f * p), colour[0], colour[1], colour[2],
                       static_cast<std::uint8_t>(static_cast<int>(80.0f * p + 35.0f))};
    AuraGlowDraw inner{box.centre_x, box.centre_y, 2.1f * w * (1.0f + 0.08f * p),
                       2.1f * h * (1.0f + 0.08f * p), colour[0], colour[1], colour[2],
                       static_cast<std::uint8_t>(static_cast<int>(100.0f * p + 45.0f))};
    draw_aura_glow(game, outer);
    draw_aura_glow(game, inner);
  }
  // Sparks are plain lines and do not depend on the glow texture, so they appear even when it is
  // not loaded.
  if (sparks) draw_sparks(game, box, colour, ms);
}

}  // namespace

bool aura_colour(int index, std::array<std::uint8_t, 3>& rgb) {
  static constexpr std::array<std::array<std::uint8_t, 3>, 12> kAuraColours = {{
      {255, 60, 60},
      {255, 220, 80},
      {80, 220, 255},
      {80, 220, 90},
      {240, 240, 255},
      {180, 240, 40},
      {80, 150, 255},
      {180, 60, 220},
      {40, 230, 150},
      {255, 155, 61},
      {198, 162, 255},
      {95, 227, 214},
  }};
  // Indexes count from 1, so 1 is the first row and 12 the last. On false, rgb keeps whatever the
  // caller had in it.
  if (index < 1 || index > static_cast<int>(kAuraColours.size())) return false;
  rgb = kAuraColours[static_cast<std::size_t>(index - 1)];
  return true;
}

// Mixes the bits of x so that neighbouring numbers give unrelated results. The same input always
// gives the same output, and the multiplications wrap around by design of unsigned arithmetic.
std::uint32_t wang_hash32(std::uint32_t x) {
  x = (x ^ 61u) ^ (x >> 16);
  x *= 9u;
  x ^= x >> 4;
  x *= 668265261u;
  x ^= x >> 15;
  return x;
}

void draw_left_hand_layer(CGame& game, const EquipmentIndices& indices, int x, int y,
                          int equipment_frame, bool ghost) {
  if (indices.left_hand < 0 || equipment_frame < 0) return;
  sprite::ISprite& sheet = worn_sheet(game, indices.left_hand);
  // A hand layer that was not drawn gets no glow either, so a glow cannot float without its
  // shield.
  if (!draw_hand(game, sheet, indices, kColourLeftHand, x, y, equipment_frame, ghost)) return;

  const int kind = shield_glow_kind(game, indices);
  if (kind < 1 || kind > 3 || get_game_screen() == nullptr) return;
  static constexpr std::array<std::array<std::int16_t, 3>, 3> kGreen = {
      {{180, 255, 180}, {80, 255, 80}, {0, 255, 0}}};
  static constexpr std::array<std::array<std::int16_t, 3>, 3> kBlue = {
      {{180, 180, 255}, {80, 80, 255}, {0, 0, 255}}};
  // Three passes over the same frame add up, going from a pale tint to the pure colour. Kind 3 is
  // blue; kinds 1 and 2 are both green.
  for (const auto& tint : kind == 3 ? kBlue : kGreen) {
    sprite::SpriteDrawParams params;
    params.blend_mode = 1;
    params.tint = true;
    params.tint_r = tint[0];
    params.tint_g = tint[1];
    params.tint_b = tint[2];
    sheet.draw(x, y, equipment_frame, &params);
  }
}

void draw_right_hand_layer(CGame& game, const EquipmentIndices& indices, int x, int y,
                           int equipment_frame, bool ghost, bool sparks) {
  if (indices.right_hand < 0 || equipment_frame < 0) return;
  sprite::ISprite& sheet = worn_sheet(game, indices.right_hand);
  if (!draw_hand(game, sheet, indices, kColourRightHand, x, y, equipment_frame, ghost)) return;

  const int state = weapon_glow_state(game, indices);
  if (state >= 1 && state <= 3) {
    if (Screen_OnGame* screen = get_game_screen()) {
      // The clamp keeps the pulse in the range of a colour channel before it is narrowed to 16
      // bits. The state picks the one channel that receives it: 1 red, 2 green, 3 blue.
      const auto pulse = static_cast<std::int16_t>(std::clamp(screen->pulse, 0, 255));
      sprite::SpriteDrawParams params;
      params.blend_mode = 2;
      params.tint = true;
      params.tint_r = state == 1 ? pulse : 0;
      params.tint_g = state == 2 ? pulse : 0;
      params.tint_b = state == 3 ? pulse : 0;
      sheet.draw(x, y, equipment_frame, &params);
    }
  }
  // The aura depends on its own colour index and not on the glow state, so a weapon can show
  // either one, both or none.
  draw_weapon_aura(game, sheet, indices.right_aura_colour, x, y, equipment_frame, sparks);
}
