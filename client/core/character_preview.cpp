// A standing figure drawn layer by layer in a fixed order, each equipment
// layer dyed from the palette, for the screens that show characters outside
// the world.
#include "client/core/character_preview.h"

#include <cmath>

#include "client/assets/null_sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/settings/config_manager.h"
#include "client/core/sprite_tables.h"
#include "client/render/backend.h"
#include "client/windows/items/custom_dye.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace sprite = qm::shared::sprite;

namespace qm::client {

namespace {

// The hair and underwear sheets are found where the body-part loaders store
// them: underwear sets below hair sets, each style 15 motion sheets, the
// female sets 10000 higher.
constexpr std::int32_t kUnderwearSheetBase = qm::loading_keys::kMaleUnderwearBase;
constexpr std::int32_t kHairSheetBase = qm::loading_keys::kMaleHairBase;
constexpr std::int32_t kFemaleSheetOffset =
    qm::loading_keys::kFemaleUnderwearBase - qm::loading_keys::kMaleUnderwearBase;
// One offset serves hair, underwear and equipment, so the build stops if the hair and underwear
// bases ever drift apart.
static_assert(qm::loading_keys::kFemaleHairBase - qm::loading_keys::kMaleHairBase == kFemaleSheetOffset);
constexpr std::int32_t kPlayerBodyBase = 380;
constexpr std::int32_t kNpcPreviewBodyBase = 16448;

// Used in two ways: as the frames per direction inside a layer sheet, and as the step between two
// motions in the body numbers, where each direction has its own sheet.
constexpr int kFramesPerDirection = 8;
constexpr int kSheetsPerStyle = qm::loading_keys::kPartGroupStride;
constexpr int kSheetsPerAppearance = 13;
// Body sheets per look: at eight per motion, room for 15 motions.
constexpr int kMotionsPerLook = 120;
constexpr int kNpcSheetsPerType = 56;
constexpr int kPeacefulMotion = 2;
constexpr int kCombatMotion = 3;

constexpr int kMantlePair = 6;
constexpr int kArmourPair = 2;

// Primary and secondary dye entries of pairs 1 to 8.
constexpr std::array<std::array<int, 2>, 8> kPairDyes = {
    {{7, 15}, {2, 10}, {4, 12}, {5, 13}, {6, 14}, {0, 8}, {1, 9}, {3, 11}}};

// Index: direction 1 to 8. 1: the mantle goes behind the body.
constexpr std::array<int, 8> kMantleFirst = {1, 0, 0, 0, 0, 0, 1, 1};
// Index: direction 1 to 8. 0 right after the body, 2 after pair 1, 1 after
// pair 7.
constexpr std::array<int, 8> kPairEightPosition = {1, 1, 1, 0, 0, 0, 2, 2};

bool is_player_type(std::int16_t type) { return type >= 1 && type <= 6; }

// pivot x (scale - 1) cut towards zero; a scale that is not a number or too
// large to place moves nothing rather than overflowing the conversion.
int pivot_shift(std::int16_t pivot, float scale) {
  // The sign is kept: pivot -40 at scale 1.5 moves by -20, and pivot 25 at scale 0.5 by -12.5, cut
  // to -12.
  const float shift = static_cast<float>(pivot) * (scale - 1.0f);
  if (!std::isfinite(shift) || shift > 1.0e6f || shift < -1.0e6f) return 0;
  return static_cast<int>(shift);
}

}  // namespace

// Types 7 to 9, zero and negative numbers fall between the two groups and draw nothing.
bool preview_type_drawable(std::int16_t type) { return is_player_type(type) || type >= 10; }

// Starts with all layers absent and fills in only those that apply, so the drawing code can skip a
// layer by testing for a negative number.
PreviewIndices build_preview_indices(const PreviewObject& object) {
  PreviewIndices indices;
  indices.layer_order = object.layer_order;
  indices.dyes = object.colours;
  if (!preview_type_drawable(object.type)) return indices;
  if (!is_player_type(object.type)) {
    // NPC types have a body and no other layers. Type 10 gives 16448 + 10 * 56 = 17008.
    indices.body = kNpcPreviewBodyBase + object.type * kNpcSheetsPerType;
    return indices;
  }
  const int motion = object.combat_stance != 0 ? kCombatMotion : kPeacefulMotion;
  const int female = object.type >= 4 ? kFemaleSheetOffset : 0;
  // Look 2 in combat stance gives 380 + 240 + 24 = 644 for direction 1, up to 651 for direction 8.
  // The female offset is not added here; the look alone selects the body.
  indices.body = kPlayerBodyBase + object.look * kMotionsPerLook + motion * kFramesPerDirection;
  indices.hair = kHairSheetBase + female + object.hair_style * kSheetsPerStyle + motion;
  indices.underwear =
      kUnderwearSheetBase + female + object.underwear_style * kSheetsPerStyle + motion;
  for (std::size_t i = 0; i < object.pairs.size(); ++i) {
    const PreviewObject::Pair& pair = object.pairs[i];
    // Appearance 0 is a valid sheet group; only a negative one, or a pair not marked present,
    // leaves the layer at -1.
    if (pair.present <= 0 || pair.appearance < 0) continue;
    if (i + 1 == kArmourPair && object.hide_armour != 0) continue;
    // The pair's position does not enter the number, so appearances share one numbering across all
    // pairs. A male figure at peace with appearance 5 gets 2 + 65 = 67.
    indices.equipment[i] = female + motion + pair.appearance * kSheetsPerAppearance;
  }
  return indices;
}

}  // namespace qm::client

void draw_scaled_sprite(const SpriteTable& table, std::int64_t number, int frame,
                        const sprite::SpriteDrawParams& params, int x, int y, float scale) {
  sprite::ISprite* sheet = &table.get_or_missing(number);
  // The unscaled case passes the caller's parameters through untouched; otherwise a copy is
  // changed, because the caller's are const.
  if (scale == 1.0f) {
    sheet->draw(x, y, frame, &params);
    return;
  }
  sprite::SpriteDrawParams scaled = params;
  scaled.scale = scale;
  const sprite::FrameRect rect = sheet->frame_rect(frame);
  const int dx = qm::client::pivot_shift(rect.pivot_x, scale);
  const int dy = qm::client::pivot_shift(rect.pivot_y, scale);
  sheet->draw(x + dx, y + dy, frame, &scaled);
}

// Paints the figure in `preview_object`, which must be filled beforehand, from back to front:
// later layers cover earlier ones. The result is the body sheet's bounds.
sprite::BoundsRect CGame::draw_character_preview(int tile_x, int tile_y, int x, int y,
                                                 int /*unused_a*/, int /*unused_b*/,
                                                 std::uint8_t shadow, float scale) {
  using namespace qm::client;
  const PreviewObject& object = preview_object;
  const int direction = object.direction;
  // Also guards the direction tables below, which are indexed with direction - 1.
  if (direction < 1 || direction > 8 || !preview_type_drawable(object.type)) {
    return sprite::BoundsRect{0, -1, 0, 0};
  }
  const PreviewIndices indices = build_preview_indices(object);
  // Testing the upper end is enough, since types below 1 have already returned.
  const bool player_type = object.type <= 6;
  const std::int64_t body = std::int64_t{indices.body} + direction - 1;
  const int body_frame = object.animation_frame;
  // Bodies have one sheet per direction, while the other layers keep all directions in one sheet.
  // Direction 3 with animation frame 2 draws frame 2 of the third body sheet, but frame 18 of each
  // layer sheet.
  const int layer_frame = (direction - 1) * kFramesPerDirection + object.animation_frame;

  auto palette_rgb = [this](std::uint8_t index, std::int16_t& r, std::int16_t& g,
                            std::int16_t& b) {
    const auto& entry = palette[index];
    r = entry[0];
    g = entry[1];
    b = entry[2];
  };
  auto draw_pair = [&](int pair) {
    const std::int32_t number = indices.equipment[static_cast<std::size_t>(pair - 1)];
    if (number < 0) return;
    sprite::SpriteDrawParams params;
    // Dye index 0 means undyed. A secondary dye counts only when the primary is set, so a pair
    // with just a secondary colour is drawn plain.
    const std::uint8_t primary = indices.dyes[static_cast<std::size_t>(kPairDyes[pair - 1][0])];
    const std::uint8_t secondary =
        indices.dyes[static_cast<std::size_t>(kPairDyes[pair - 1][1])];
    if (primary != 0) {
      params.tint = true;
      palette_rgb(primary, params.tint_r, params.tint_g, params.tint_b);
      if (secondary != 0) {
        params.dye = true;
        params.gradient_dye = true;
        palette_rgb(secondary, params.dye2_r, params.dye2_g, params.dye2_b);
        // Runs after the palette colour is stored, so any field it sets replaces the palette's
        // value.
        apply_custom_dye(params, secondary);
      }
    }
    draw_scaled_sprite(equipment_sprites, number, layer_frame, params, x, y, scale);
  };
  auto draw_body_part = [&](std::int32_t number, const sprite::SpriteDrawParams& params) {
    if (number < 0) return;
    draw_scaled_sprite(sprites, number, layer_frame, params, x, y, scale);
  };

  // Drawn first so that every layer lies over it. It needs a player type, the caller's flag and a
  // detail level other than 0.
  if (player_type && shadow != 0 && ConfigManager::get().display.detailLevel != 0) {
    sprite::SpriteDrawParams params;
    params.shadow = true;
    draw_scaled_sprite(sprites, body, body_frame, params, x, y, scale);
  }
  const bool mantle_first = kMantleFirst[static_cast<std::size_t>(direction - 1)] == 1;
  const int pair_eight = kPairEightPosition[static_cast<std::size_t>(direction - 1)];
  // The mantle is drawn exactly once, here or as the last layer. With direction 7 and layer order
  // 0, the pairs come as 6, body, 4, 3, 5, 2, 1, 8, 7.
  if (mantle_first) draw_pair(kMantlePair);
  {
    sprite::SpriteDrawParams params;
    // NPC figures are drawn half transparent.
    params.alpha = player_type ? 1.0f : 0.5f;
    draw_scaled_sprite(sprites, body, body_frame, params, x, y, scale);
  }
  if (pair_eight == 0) draw_pair(8);
  draw_body_part(indices.hair, sprite::SpriteDrawParams{});
  // Underwear shows only while pair 1 has no layer.
  if (indices.equipment[0] < 0) {
    sprite::SpriteDrawParams params;
    if (object.underwear_colour != 0) {
      params.tint = true;
      palette_rgb(object.underwear_colour, params.tint_r, params.tint_g, params.tint_b);
    }
    draw_body_part(indices.underwear, params);
  }
  if (indices.layer_order != 0) draw_pair(5);
  draw_pair(4);
  draw_pair(3);
  if (indices.layer_order == 0) draw_pair(5);
  draw_pair(2);
  draw_pair(1);
  if (pair_eight == 2) draw_pair(8);
  draw_pair(7);
  if (pair_eight == 1) draw_pair(8);
  if (!mantle_first) draw_pair(kMantlePair);

  if (Screen_OnGame* screen = get_game_screen()) {
    FloatingTextList& texts = screen->floating_texts();
    // The anchor is moved before the text is drawn, and it is moved even when the figure has no
    // text slot.
    if (player != nullptr) texts.set_object_anchor(player->object_id, x, y);
    if (object.floating_text_slot != 0) {
      if (texts.is_used(object.floating_text_slot)) {
        texts.draw_slot_at(object.floating_text_slot, x, y, now_ms, qm::shared::render::get_renderer());
      } else if (map_data != nullptr) {
        // A slot that is no longer in use gives up the map cell's sprite instead; the tile
        // coordinates serve only this call.
        map_data->release_cell_sprite(tile_x, tile_y);
      }
    }
  }

  sprite::ISprite* body_sheet = &sprites.get_or_missing(body);
  return body_sheet->last_bounds_rect();
}
