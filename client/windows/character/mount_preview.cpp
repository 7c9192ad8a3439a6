// The "Show Mount" check box of the CHARACTER page and the mount preview that
// then takes the paperdoll's place: the character on its mount, turnable in
// eight directions.
#include <algorithm>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/mounts/mounted_character.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/mounts/mount_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/render_state_blocks.h"

namespace {

using qm::shared::render::RgbaColor;

// Both the click area and the drawn label measure this text, so a change of wording moves and
// widens them together.
constexpr char kShowMount[] = "Show Mount";
// The point, counted from the window corner, where the mounted character is anchored;
// draw_mount_preview adds it to the px and py it is given.
constexpr int kRiderDx = 104;
constexpr int kRiderDy = 278;
// One animation frame lasts this long, so the eight frames repeat every 960 ms.
constexpr int kFrameMs = 120;
constexpr int kFrames = 8;
constexpr int kDirections = 8;
// Pixels taken off the top of the rider's frame before its height is measured, chosen by sex in
// mount_preview_scale.
constexpr int kMaleRiderTop = 29;
constexpr int kFemaleRiderTop = 26;
// The room the scaled picture has to fit, in pixels. The limits below win over it: a picture 400
// high would need 0.35 but is drawn at 0.6.
constexpr float kFitHeight = 140.0f;
constexpr float kFitWidth = 168.0f;
constexpr float kSmallest = 0.6f;
constexpr float kLargest = 1.8f;
constexpr int kEffectSounds = 2;
constexpr int kClickSound = 14;
constexpr std::uint8_t kCentred = 5;
constexpr std::uint8_t kVerticalCentre = 4;

// One turn button: its left edge from the window corner, what a click adds to the saved direction,
// and the sign drawn on it. Drawing and clicking both walk the same table, which keeps the click
// areas on the drawn squares.
struct DirectionButton {
  int x;
  int step;
  const char* glyph;
};
constexpr DirectionButton kButtons[] = {{40, -1, "<"}, {152, 1, ">"}};
constexpr int kButtonY = 260;
constexpr int kButtonSize = 16;

constexpr RgbaColor kButtonFillHover{52, 46, 36, 240};
constexpr RgbaColor kButtonFill{24, 22, 20, 220};
constexpr RgbaColor kButtonEdgeHover{212, 166, 74, 255};
constexpr RgbaColor kButtonEdge{86, 72, 46, 220};
constexpr RgbaColor kGlyphHover{240, 226, 190, 255};
constexpr RgbaColor kGlyph{196, 200, 208, 255};
constexpr RgbaColor kLabelHover{236, 228, 210, 255};
constexpr RgbaColor kLabel{200, 200, 204, 255};

void click_sound() { AudioManager::instance().play_sound(kEffectSounds, kClickSound, 5, 0); }

// Only the low 32 bits of the measured result are kept as the width.
int text_width(const char* text) {
  return static_cast<int>(qm::shared::text::measure_text(0, text, 0, false) & 0xFFFFFFFFu);
}

bool mouse_down() {
  const auto* input = qm::shared::render::get_input();
  return input != nullptr && input->is_mouse_down(0);
}

// The rider as the world draws it, from the player's own record.
CEntityRenderState rider_state(const CGame& game, int mount_id) {
  const CPlayer& player = *game.player;
  CEntityRenderState state;
  // The blocks are loaded first, because the fields set by hand below have to stand over whatever
  // the load writes.
  load_render_state_blocks(state, player.drawing, player.status);
  state.owner_type = player.appearance_type;
  state.kind_a = static_cast<std::uint8_t>(mount_id);
  // The saved direction counts from 1 to 8. Clamping it here keeps a setting outside that range
  // from reaching the drawing.
  state.direction = static_cast<std::int8_t>(std::clamp(ConfigManager::get().display.f5MountDir, 1, kDirections));
  // A negative clock value becomes 0 before the cast, as it would otherwise turn into a huge
  // unsigned number. At 500 ms the frame is 500 / 120 = 4; at 960 ms it is back at 0.
  const auto t = static_cast<std::uint64_t>(std::max<std::int64_t>(0, qm::shared::get_time_ms()));
  state.frame = static_cast<std::int8_t>((t / kFrameMs) % kFrames);
  return state;
}

// Measures a sprite by its first frame alone. A missing or empty sprite gives a default frame, and
// mount_preview_scale skips those not marked present.
MountPreviewFrame frame_of(qm::shared::sprite::ISprite* sprite) {
  if (sprite == nullptr || sprite->frame_count() <= 0) return {};
  const auto rect = sprite->frame_rect(0);
  return {true, rect.pivot_y, rect.width};
}

}  // namespace

// Finds one scale for all eight directions, so the picture keeps its size while it is turned.
// Height 200 and width 120 give 140 / 200 = 0.7 and 168 / 120 = 1.4, and the smaller, 0.7, is
// used. With nothing to measure the scale stays 1.
float mount_preview_scale(const MountPreviewMeasures& m) {
  float highest = 0.0f;
  float widest = 0.0f;
  const int top = m.female ? kFemaleRiderTop : kMaleRiderTop;
  for (int d = 0; d < kDirections; ++d) {
    const MountPreviewFrame& mount = m.mount[static_cast<std::size_t>(d)];
    if (mount.present) {
      // The pivot lies at a negative y when the frame reaches above its anchor, so the negated
      // value is the height above it.
      highest = std::max(highest, static_cast<float>(-mount.pivot_y));
      widest = std::max(widest, static_cast<float>(mount.width));
    }
    const MountPreviewFrame& rider = m.rider[static_cast<std::size_t>(d)];
    if (rider.present) {
      // The rider's height above the same anchor: the seat and the pivot both raise it when
      // negative, and the empty top of the frame is taken off. Seat -30, pivot -80 and top 29 give
      // 1 + 30 + 80 - 29 = 82.
      highest = std::max(highest, 1.0f - m.seat_y[static_cast<std::size_t>(d)] -
                                      static_cast<float>(rider.pivot_y) - static_cast<float>(top));
    }
  }
  // Both divisions run only for a size above zero, so missing sprites cannot cause a division by
  // zero.
  float scale = highest > 0.0f ? kFitHeight / highest : 1.0f;
  if (widest > 0.0f) scale = std::min(scale, kFitWidth / widest);
  return std::clamp(scale, kSmallest, kLargest);
}

// The box needs only a summoned mount, while the preview also needs the player to be riding. The
// box can therefore be on screen with the paperdoll still in place.
bool DialogBox_Character::show_mount_box_visible() const {
  if (game == nullptr) return false;
  const PlayerMountState& mount = game->mount_state;
  return mount.summoned && mount.mount_type != 0;
}

// The click area, relative to the window, centred in a strip 122 wide. For a text 62 wide it
// starts at 30 + 208 = 238 and is 84 wide, which ends at 322, exactly where the label drawn below
// ends.
DialogBox_Character::LinkBox DialogBox_Character::show_mount_box() const {
  const int w = text_width(kShowMount);
  return {(122 - w) / 2 + 208, 322, w + 22, 16};
}

void DialogBox_Character::draw_show_mount_box(int mx, int my) {
  if (!show_mount_box_visible()) return;
  const int w = text_width(kShowMount);
  const LinkBox area = show_mount_box();
  const bool hovered = mx >= x + area.x && mx < x + area.x + area.w && my >= y + area.y && my < y + area.y + area.h;
  auto* renderer = qm::shared::render::get_renderer();
  // The offsets here and for the label repeat the centring of show_mount_box. Move all three
  // together, or the clicks will miss the picture.
  draw_skin_checkbox(renderer, x + (122 - w) / 2 + 210, y + 324, 12, ConfigManager::get().display.f5ShowMount, hovered,
                     mouse_down());
  qm::shared::text::TextStyle style;
  style.color = hovered ? kLabelHover : kLabel;
  qm::shared::text::draw_text_in_rect(0, x + (122 - w) / 2 + 228, y + 322, w + 2, 16, kShowMount, &style,
                                      kVerticalCentre);
}

// The single test for whether the preview replaces the paperdoll: 0 means it does not. The
// drawing, the clicks and paperdoll_hit_test all ask it, so they agree on what is shown.
int DialogBox_Character::mount_preview_id() const {
  if (game == nullptr) return 0;
  const PlayerMountState& mount = game->mount_state;
  if (!ConfigManager::get().display.f5ShowMount || !mount.summoned || !mount.riding || mount.mount_type == 0) return 0;
  return find_mount_def(mount.mount_type) != nullptr ? mount.mount_type : 0;
}

void DialogBox_Character::draw_mount_preview(int px, int py, int mx, int my) {
  const int id = mount_preview_id();
  if (id == 0 || game == nullptr || game->player == nullptr) return;
  const int look = game->player->appearance_type;
  if (!equipment::has_paperdoll(look)) return;
  // This cannot be null, since mount_preview_id returns an id only after finding its definition.
  const MountDef* def = find_mount_def(id);
  CEntityRenderState state = rider_state(*game, id);
  EquipmentIndices indices;
  build_player_equipment_indices(indices, state, 0, true, true);
  fill_equipment_colours(indices, state);

  MountPreviewMeasures measures;
  measures.female = equipment::is_female(look);
  // Mount and body each have one sprite per direction, in a row from their base number. A negative
  // base means there is none, and its measures stay at their defaults.
  for (int d = 0; d < kDirections; ++d) {
    if (def->sprite_base >= 0) measures.mount[static_cast<std::size_t>(d)] = frame_of(game->sprites.get(def->sprite_base + d));
    if (indices.body >= 0) measures.rider[static_cast<std::size_t>(d)] = frame_of(game->sprites.get(indices.body + d));
  }
  draw_mounted_character(*game, indices, state, px + kRiderDx, py + kRiderDy, false, false,
                         mount_preview_scale(measures), false);

  auto* renderer = qm::shared::render::get_renderer();
  for (const DirectionButton& b : kButtons) {
    const bool hovered = mx >= px + b.x && mx < px + b.x + kButtonSize && my >= py + kButtonY &&
                         my < py + kButtonY + kButtonSize;
    renderer->fill_rect(px + b.x, py + kButtonY, kButtonSize, kButtonSize, hovered ? &kButtonFillHover : &kButtonFill);
    renderer->draw_rect(px + b.x, py + kButtonY, kButtonSize, kButtonSize, hovered ? &kButtonEdgeHover : &kButtonEdge,
                        1);
    qm::shared::text::TextStyle style;
    style.color = hovered ? kGlyphHover : kGlyph;
    qm::shared::text::draw_text_in_rect(0, px + b.x, py + kButtonY, kButtonSize, kButtonSize, b.glyph, &style,
                                        kCentred);
  }
}

// Returns true when the click was used up. The check box comes first and does not depend on the
// preview, because it is also what turns the preview back on.
bool DialogBox_Character::click_mount_controls() {
  if (show_mount_box_visible()) {
    const LinkBox area = show_mount_box();
    if (mouse_in(area.x, area.y, area.w, area.h)) {
      ConfigManager::get().set_f5_show_mount(!ConfigManager::get().display.f5ShowMount);
      click_sound();
      return true;
    }
  }
  // Without a preview the buttons are not drawn, so their squares must not take clicks either.
  if (mount_preview_id() == 0) return false;
  for (const DirectionButton& b : kButtons) {
    if (!mouse_in(b.x, kButtonY, kButtonSize, kButtonSize)) continue;
    // From direction 1 or 8 the sum can be 0 or 9; rider_state clamps what it reads to 1..8.
    ConfigManager::get().set_f5_mount_dir(ConfigManager::get().display.f5MountDir + b.step);
    click_sound();
    return true;
  }
  return false;
}
