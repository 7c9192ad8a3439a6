// The small overlays drawn around an object (rings, glows, markers, status
// icons, the quest marker), the anchors of its floating texts and the offset
// of the local player's blink trail.
#include "client/world/render/object_overlays.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/core/frame_sections.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/shaders/body_shader_fx.h"
#include "client/effects/shaders/freeze_fx.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/effects/sprite_fx/object_effect_hooks.h"
#include "client/effects/character/object_mounts.h"
#include "client/render/text/styled_text.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/weapon_aura.h"

namespace {

using qm::shared::sprite::ISprite;
using qm::shared::sprite::SpriteDrawParams;

// Passed to FrameSectionScope, so the drawing in the enclosing function is counted under this
// section until the scope ends.
constexpr int kStatusIconSection = 10;
constexpr int kFloatingTextSection = 11;
constexpr std::uint32_t kAdditive = 1;

struct Rgb {
  std::uint8_t r, g, b;
};

// Maps where every fighter must look alike.
constexpr std::array<std::string_view, 3> kNoAuraMaps{"fightzone7", "fightzone8", "team"};

// Keep the declared size equal to the number of entries: missing ones would be filled with zero,
// and owner type 0 would then match in draw_npc_ring.
constexpr std::array<int, 13> kRingedNpcTypes{15, 19, 20, 24, 25, 26, 51, 86, 90, 92, 93, 104, 114};

// One animation state shared by every sparkling player, so they all show the same frame. It
// changes only in draw_sparkle and reset_sparkle.
struct SparkleState {
  int frame = 0;
  std::uint32_t next_change_ms = 0;
};
SparkleState g_sparkle;

void reset_sparkle() { g_sparkle = SparkleState{}; }

// The initialiser exists for its side effect: it registers reset_sparkle during static
// initialisation. The bool itself is not read.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_sparkle);

bool is_player_type(int owner_type) { return owner_type >= 1 && owner_type <= 6; }

// The signed difference keeps the test right when the 32-bit clock wraps: due 0xFFFFFFF0 and now
// 0x10 differ by 32, so the time counts as reached. It holds while the two times are less than
// 2^31 ms (about 24 days) apart.
bool time_reached(std::uint32_t now, std::uint32_t due) {
  return static_cast<std::int32_t>(now - due) >= 0;
}

SpriteDrawParams look(float alpha, std::uint32_t blend = 0) {
  SpriteDrawParams params;
  params.alpha = alpha;
  params.blend_mode = blend;
  return params;
}

// Starts from look() and adds the tint, so alpha and blend are set in one place. The remaining
// fields keep their SpriteDrawParams defaults.
SpriteDrawParams tinted(float alpha, std::uint32_t blend, Rgb colour) {
  SpriteDrawParams params = look(alpha, blend);
  params.tint = true;
  params.tint_r = colour.r;
  params.tint_g = colour.g;
  params.tint_b = colour.b;
  return params;
}

// Draws one frame of a sheet when the sheet exists and has that frame.
void draw_frame(ISprite* sheet, int x, int y, int frame, const SpriteDrawParams& params) {
  // Callers rely on this check and pass sheets and frames untested. A frame past the end draws
  // nothing instead of wrapping, which is also how a one-shot animation ends.
  if (sheet == nullptr || frame < 0 || frame >= sheet->frame_count()) return;
  sheet->draw(x, y, frame, &params);
}

// The body sprite of the state's direction, or -1 when either is unusable.
int body_sprite_of(const EquipmentIndices& indices, const CEntityRenderState& state) {
  // The eight directions occupy consecutive sprite numbers: body 500 with direction 3 gives 502.
  // Without the range check, direction 0 would select the number just before the body's own block.
  if (indices.body < 0 || state.direction < 1 || state.direction > 8) return -1;
  return indices.body + state.direction - 1;
}

bool is_riding(const CEntityRenderState& state) {
  return is_player_type(state.owner_type) && object_mount(state.object_id).mount > 0;
}

}  // namespace

// ring_counter is the animation step, and a negative value turns off both the circle and the ring.
// Kind 1 skips the looping circle because it plays the same sheet, 26, once below; kind 2 can
// appear together with the circle.
void CGame::draw_ground_circle(const CEntityRenderState& state, int x, int y) {
  const int n = state.ring_counter;
  if (n < 0) return;
  if (state.ground_circle != 0 && state.ring_kind != 1) {
    if (ISprite* circle = effect_sprites.get(26)) {
      const int count = circle->frame_count();
      int frame = 0;
      // Sheets of five or more frames loop from frame 4 onwards: with 12 frames and n = 10 the
      // result is 4 + 10 % 8 = 6. Shorter sheets loop whole, which also keeps the divisor from
      // reaching zero at four frames. An empty sheet gives frame 0, which draw_frame rejects.
      if (count < 5) {
        frame = count > 0 ? n % count : 0;
      } else {
        frame = 4 + n % (count - 4);
      }
      draw_frame(circle, x, y, frame, look(0.95f));
    }
  }
  // The counter is used unwrapped here, so the ring plays through once and vanishes when n passes
  // the last frame.
  if (state.ring_kind == 1 || state.ring_kind == 2) {
    draw_frame(effect_sprites.get(state.ring_kind == 1 ? 26 : 27), x, y, n, look(0.5f));
  }
}

// hero_effects_draw runs before any test, so neither the aura setting nor the map list affects it.
// In hero_aura, bit 0x80 switches the aura on and the low seven bits select the colour: 0x85 asks
// aura_colour for number 5.
void CGame::draw_hero_aura(const EquipmentIndices&, const CEntityRenderState& state, int x, int y,
                           std::uint32_t time_ms) {
  hero_effects_draw(state, x, y);
  if ((state.hero_aura & 0x80) == 0) return;
  std::array<std::uint8_t, 3> rgb{};
  if (!aura_colour(state.hero_aura & 0x7F, rgb)) return;
  if (!ConfigManager::get().display.auraEffects) return;
  for (std::string_view map : kNoAuraMaps) {
    if (map_key == map) return;
  }
  ISprite* sheet = effect_sprites.get(207);
  // An empty sheet must be turned away here, because the frame count is the divisor below.
  if (sheet == nullptr || sheet->frame_count() <= 0) return;
  SpriteDrawParams params = tinted(0.5f, kAdditive, {rgb[0], rgb[1], rgb[2]});
  params.dye = true;
  // Advances one frame every 100 ms from the clock alone, so all auras run in step: at 1250 ms an
  // eight-frame sheet shows 12 % 8 = 4.
  draw_frame(sheet, x, y, static_cast<int>((time_ms / 100) % static_cast<std::uint32_t>(sheet->frame_count())),
             params);
}

// Redraws the body's current frame additively over itself in a near-white tint. When
// hero_aura_draw reports that it drew, this plain glow is left out, so the two never stack.
void CGame::draw_berserk_glow(const EquipmentIndices& indices, const CEntityRenderState& state,
                              int x, int y) {
  const int body = body_sprite_of(indices, state);
  if (body < 0) return;
  // Asked every frame, berserk or not: the aura fades out after the berserk ends.
  if (hero_aura_draw(state, x, y, body, true)) return;
  if (state.berserk == 0) return;
  draw_frame(sprites.get(static_cast<std::uint64_t>(body)), x, y, state.frame,
             tinted(0.7f, kAdditive, {255, 240, 240}));
}

// Lays a blue additive copy of the body's current frame over the body. Riders are skipped, since
// this copy uses the on-foot body sprite.
void CGame::draw_frozen_overlay(const EquipmentIndices& indices, const CEntityRenderState& state,
                                int x, int y) {
  // The frozen look, when it drew this object, shows the ice itself.
  if (state.frozen == 0 || is_riding(state) || freeze_fx::drawn_this_frame(state.object_id)) return;
  const int body = body_sprite_of(indices, state);
  if (body < 0) return;
  draw_frame(sprites.get(static_cast<std::uint64_t>(body)), x, y, state.frame,
             tinted(0.7f, kAdditive, {40, 80, 255}));
}

void CGame::draw_marker_overlay(const CEntityRenderState& state, int x, int y) {
  if (state.marker == 0 || !is_player_type(state.owner_type)) return;
  draw_frame(effect_sprites.get(45), x - 13, y - 34, 0, look(1.0f, kAdditive));
}

// The first call after the due time advances the shared frame and sets the next due time. Later
// calls with the same clock value only draw, so the number of sparkling players does not speed up
// the animation.
void CGame::draw_sparkle(const CEntityRenderState& state, int x, int y, std::uint32_t time_ms) {
  if (state.sparkle == 0 || !is_player_type(state.owner_type)) return;
  if (time_reached(time_ms, g_sparkle.next_change_ms)) {
    // Cycles through the 17 frames 0 to 16.
    g_sparkle.frame = g_sparkle.frame >= 16 ? 0 : g_sparkle.frame + 1;
    // With a non-negative random value the next change comes 100 to 200 ms after now, not after
    // the old due time, so a long pause is not followed by a burst of catching up.
    g_sparkle.next_change_ms =
        time_ms + 100 + static_cast<std::uint32_t>(qm::shared::rand_value() % 101);
  }
  draw_frame(effect_sprites.get(85), x + 56, y + 32, g_sparkle.frame, look(0.8f));
}

// Types 69 and 67 get the ring for one table id each; the types in kRingedNpcTypes get it whatever
// their table id.
void CGame::draw_npc_ring(int owner_type, int x, int y, int npc_table_id) {
  bool ringed = false;
  for (int type : kRingedNpcTypes) ringed = ringed || type == owner_type;
  ringed = ringed || (owner_type == 69 && npc_table_id == 65) ||
           (owner_type == 67 && npc_table_id == 139);
  if (!ringed) return;
  draw_frame(effect_sprites.get(0), x, y, 1, look(0.5f));
}

// quest_marker only decides whether a marker shows. Its sign and colour depend on whether the
// object's id is in quest_marker_ids.
void CGame::draw_quest_marker(const CEntityRenderState& state, int x, int y,
                              std::uint32_t time_ms) {
  if (state.quest_marker == 0) return;
  const bool hand_in = quest_marker_ids.count(state.object_id) != 0;
  qm::shared::text::TextStyle style;
  style.color = hand_in ? qm::shared::render::RgbaColor{90, 255, 120, 255}
                        : qm::shared::render::RgbaColor{255, 220, 90, 255};
  style.size = 34;
  style.effect = 3;
  // Bobs up during every odd 350 ms period.
  const int bob = ((time_ms / 350) & 1u) != 0 ? 3 : 0;
  qm::shared::text::draw_text(0, x - 10, y - 130 - bob, hand_in ? "!" : "?", &style);
}

// Works on current_object rather than a parameter, so that must already hold the object being
// drawn at (x, y). Each icon is tested separately, and several can show at once.
void CGame::draw_status_icons_a(int x, int y, int owner_type) {
  const FrameSectionScope section(kStatusIconSection);
  const CEntityRenderState& state = current_object;
  const int h = npc_label_height(owner_type);
  const std::uint32_t n = object_frame_counter;
  // One counter drives icons of different lengths, each wrapping at its own count: n = 25 gives
  // frame 4 of 21 and frame 0 of 5.
  const auto frame_of = [n](std::uint32_t count) { return static_cast<int>(n % count); };
  // The frost effect shows these states itself while it is on.
  const bool frost = qm::client::body_fx::frost_switch_on();
  // The poisoned look draws its own bubbles while it shows.
  if ((state.status_icons_a & status_icon_bits::kIcon81) != 0 && !frost &&
      !poison_fx::drawn_this_frame(state.object_id)) {
    draw_frame(effect_sprites.get(81), x + 115, y - h + 120, frame_of(21), look(0.7f));
  }
  if (state.frozen != 0 && !freeze_fx::drawn_this_frame(state.object_id)) {
    ISprite* ice = effect_sprites.get(106);
    if (ice != nullptr && ice->is_loaded()) {
      draw_frame(ice, x, y - h - 35, frame_of(7), look(0.7f));
    }
  }
  if ((state.status_icons_a & status_icon_bits::kIcon107) != 0) {
    ISprite* icon = effect_sprites.get(107);
    if (icon != nullptr && icon->is_loaded()) {
      draw_frame(icon, x - 13, y - 33, frame_of(5), look(0.8f));
    }
  }
}

// Like draw_status_icons_a, this reads current_object. The order of the tests is the drawing
// order, so later icons cover earlier ones where they overlap.
void CGame::draw_status_icons_b(int x, int y, int owner_type) {
  namespace bits = status_icon_bits;
  const FrameSectionScope section(kStatusIconSection);
  const CEntityRenderState& state = current_object;
  const std::uint16_t on = state.status_icons_b;
  const int h = npc_label_height(owner_type);
  const std::uint32_t n = object_frame_counter;
  // `count` is the loop length, not read from the sheet. If the sheet is shorter, draw_frame skips
  // the missing frames and the icon blinks out for that part of the loop.
  const auto icon = [&](int sprite, int ix, int iy, std::uint32_t count, float alpha) {
    draw_frame(effect_sprites.get(static_cast<std::uint64_t>(sprite)), ix, iy,
               static_cast<int>(n % count), look(alpha));
  };
  if ((on & bits::kIcon80) != 0) icon(80, x + 75, y + 107, 17, 0.5f);
  // Both icons use the same spot, so 205 hides 79 when both bits are set.
  if ((on & bits::kIcon205) != 0) {
    icon(205, x + 101, y + 135, 15, 0.7f);
  } else if ((on & bits::kIcon79) != 0) {
    icon(79, x + 101, y + 135, 15, 0.7f);
  }
  if ((on & bits::kIcon72) != 0) icon(72, x, y + 35, 30, 0.7f);
  if ((on & bits::kIcon73) != 0) icon(73, x + 125, y - h + 130, 24, 0.7f);
  if ((on & bits::kIconEffect) != 0) icon_ground_effect(state.object_id, x, y, h);
  if ((on & bits::kIcon149) != 0) icon(149, x + 90, y + 120, 15, 0.7f);
  if ((on & bits::kIcon150) != 0) icon(150, x + 1, y + 26, 15, 0.7f);
  if ((on & bits::kIcon148) != 0) icon(148, x, y + 32, 23, 0.7f);
  if ((on & bits::kIcon87) != 0) icon(87, x + 53, y + 54, 29, 0.7f);
}

void CGame::anchor_floating_texts(const CEntityRenderState& state, int x, int y, int tile_x,
                                  int tile_y) {
  const FrameSectionScope section(kFloatingTextSection);
  FloatingTextList* texts = get_floating_texts();
  if (texts == nullptr) return;
  texts->set_object_anchor(state.object_id, x, y);
  texts->set_speech_anchor(state.object_id, x, y);
  // The slot must still belong to this object before it is moved; otherwise another object's text
  // would be dragged here.
  if (state.text_slot != 0 && texts->is_owned_by(state.text_slot, state.object_id)) {
    texts->set_slot_anchor(state.text_slot, x, y, 0);
    return;
  }
  // Only the cell's reference goes: the slot may hold another object's text
  // by now, which must stay.
  if (map_data == nullptr) return;
  if (MapCell* cell = map_data->cell_at(tile_x, tile_y)) cell->text_slot = 0;
}

// Records the landing tile and time once per blink. A start is pending while blink_start_x is not
// negative, and a non-negative blink_landing_x means the landing is already known, so later steps
// do not overwrite it.
void CGame::note_blink_origin() {
  if (blink_start_x < 0 || blink_landing_x >= 0 || player == nullptr) return;
  // Still on the start tile means the jump has not taken effect yet, so the landing stays open
  // until a later call.
  if (player->x == blink_start_x && player->y == blink_start_y) return;
  blink_landing_x = player->x;
  blink_landing_y = player->y;
  blink_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
}

// Gives the pixel offset from the player's present tile to the trail. On false, dx and dy are left
// untouched, so the caller must check the result before using them.
bool CGame::blink_trail_offset(int& dx, int& dy) const {
  if (blink_start_x < 0 || blink_landing_x < 0 || player == nullptr) return false;
  // Unsigned subtraction gives the right age even if the millisecond clock wrapped since the
  // landing.
  const std::uint32_t elapsed = static_cast<std::uint32_t>(qm::shared::get_time_ms()) - blink_ms;
  if (elapsed >= kBlinkTrailMs) return false;
  if (blink_start_x == blink_landing_x && blink_start_y == blink_landing_y) return false;
  // The cube makes the slide fast at first and slow at the end. For a blink from x = 10 to 14, dx
  // starts at -128, is about -65 after 77 ms (0.8 cubed is 0.512) and approaches 0 at 385 ms.
  const double left = 1.0 - static_cast<double>(elapsed) / kBlinkTrailMs;
  const double k = left * left * left;
  // The first term cancels steps taken since the landing, so the trail stays fixed to the map: one
  // tile to the right adds -32. The second term is the shrinking distance back to the start tile.
  // dy follows the same rule.
  dx = (blink_landing_x - player->x) * 32 +
       static_cast<int>((blink_start_x - blink_landing_x) * 32 * k);
  dy = static_cast<int>((blink_start_y - blink_landing_y) * 32 * k) -
       (player->y - blink_landing_y) * 32;
  return true;
}
