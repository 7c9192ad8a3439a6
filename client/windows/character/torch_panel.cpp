// The FIRE TORCH panel of the CHARACTER page: it opens above the torch slot,
// shows whether the torch burns and how long it lasts, and lights it or puts
// it out. The flame glow is shared with the slot box.
#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/world_fx/fire_torch.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

// One layout, computed from the line height of font 0 and relative to the window, serves both
// drawing and clicking, so what is seen and what reacts stay aligned. The open flag is shared by
// both paths, and each clears it when no torch is equipped any more. Burning state and remaining
// seconds are read anew on each draw; a click only sends a request for the opposite state.
constexpr char kPanelTitle[] = "FIRE TORCH";
constexpr char kLit[] = "Lit";
constexpr char kUnlit[] = "Unlit";
constexpr char kNoFire[] = "No fire";
constexpr char kDescription[] = "Lights up the dark zones: Death Zone, Death Zone 1 and Viderid.";
constexpr char kActivate[] = "ACTIVATE";
constexpr char kDeactivate[] = "DEACTIVATE";
constexpr char kLitNote[] = "Goes out by itself at 00:00";
constexpr char kUnlitNote[] = "Unlit, it doesn't burn time";

constexpr int kPanelW = 180;
constexpr int kPanelHeader = 26;
constexpr int kBarW = 156;
constexpr int kSkinFontId = -3;
constexpr int kTorchSheet = 4;
constexpr int kGlowFirstFrame = 2;
constexpr int kGlowFrames = 16;
// Sixteen frames of 70 ms make a loop of 1120 ms.
constexpr int kGlowFrameMs = 70;
constexpr int kPointerTop = 302;
constexpr int kEffectSounds = 2;
constexpr int kClickSound = 14;
constexpr std::uint8_t kCentred = 5;
constexpr std::uint8_t kTopLeft = 0;

constexpr RgbaColor kPointer{84, 70, 46, 230};
constexpr RgbaColor kLitColour{255, 155, 69, 255};
constexpr RgbaColor kDimColour{141, 133, 119, 255};
constexpr RgbaColor kDescriptionColour{205, 191, 159, 255};
constexpr RgbaColor kTimeColour{255, 226, 160, 255};
constexpr RgbaColor kBarBack{30, 30, 30, 230};
constexpr RgbaColor kBarFill{255, 150, 40, 255};
constexpr RgbaColor kBarEdge{84, 70, 52, 217};

// Sizes the button label and the note; the time is set 6 larger. A UI size of 14 gives 12 here and
// 18 for the time.
int small_size() { return std::clamp(ConfigManager::get().display.uiFontSize - 2, 9, 28); }

// The rectangle is relative to the window; wx and wy are the window's own position.
void text_in(int font, const IntRect& r, int wx, int wy, const char* text, const RgbaColor& colour, int size,
             std::uint8_t flags) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  qm::shared::text::draw_text_in_rect(font, wx + r.x, wy + r.y, r.width, r.height, text, &style, flags);
}

IntRect shifted(const IntRect& r, int dx, int dy) { return {r.x + dx, r.y + dy, r.width, r.height}; }

}  // namespace

// The heights are stacked by hand, so a changed part means adjusting the offsets after it and the
// total. For a line height of 16, b is 16, c is 80 and h is 207: the time ends at 140, the bar
// runs from 144 to 149, the button from 157 to 181 and the note from 185 to 201, which leaves a
// margin of 6.
TorchPanelLayout torch_panel_layout_for(int line_height) {
  const int b = line_height < 14 ? 13 : line_height;
  const int c = std::max(46, 5 * b);
  const int h = c + 3 * b + 79;
  const equipment::Box slot = equipment::box_at(equipment::kTorchBox);
  // Centred over the slot, then held between 8 and 172, so the 180 wide panel stays within 8 to
  // 352.
  const int px = std::clamp(slot.x + equipment::kBoxSize / 2 - kPanelW / 2, 8, 172);
  // Sits 7 above the slot unless that would put its top over 86; then it stays at 86 and reaches
  // lower instead.
  const int py = std::max(86, slot.y - h - 7);
  TorchPanelLayout l;
  l.panel = {px, py, kPanelW, h};
  // The button's place is computed for a panel at the origin and then moved to the real one.
  l.close = shifted(window_close_button_rect(kPanelW, kPanelHeader), px, py);
  l.icon = {px + 8, py + 32, 32, c};
  l.text = {px + 46, py + 32, 126, c};
  l.time = {px + 8, py + c + 36, 164, b + 8};
  l.bar = {px + 12, py + c + b + 48, kBarW, 5};
  l.button = {px + 12, py + c + b + 61, kBarW, b + 8};
  l.note = {px + 6, py + c + 2 * b + 73, 168, b};
  return l;
}

TorchPanelLayout DialogBox_Character::torch_panel_layout() const {
  return torch_panel_layout_for(qm::shared::text::get_line_height(0, 0));
}

bool DialogBox_Character::mouse_over_torch_panel() const {
  if (!torch_panel_open) return false;
  const IntRect p = torch_panel_layout().panel;
  // mouse_in gets window-relative coordinates, so x and y are not added here.
  return mouse_in(p.x, p.y, p.width, p.height);
}

void DialogBox_Character::draw_torch_glow(int ix, int iy, float scale) {
  if (game == nullptr || scale <= 0.0f) return;
  auto* sheet = game->item_sprites.get(kTorchSheet);
  if (sheet == nullptr) return;
  // Clamped before the cast, as a negative time would become a huge unsigned number.
  const auto t = static_cast<std::uint64_t>(std::max<std::int64_t>(0, qm::shared::get_time_ms()));
  // At 1190 ms, 1190 / 70 is 17, which wraps to 1 and selects frame 3.
  const int frame = kGlowFirstFrame + static_cast<int>((t / kGlowFrameMs) % kGlowFrames);
  const auto rect = sheet->frame_rect(frame);
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = scale;
  params.ignore_pivot = true;
  // Offsets scale with the icon, so the flame stays on the same spot of it. At scale 0.5 with ix
  // 100 and a frame 40 wide: 100 + 17.6 - 10 = 107.6, drawn at 107. Vertically, 85% of the frame
  // lies above the anchor point.
  const float fx = static_cast<float>(ix) + 35.2f * scale - static_cast<float>(rect.width) * scale * 0.5f;
  const float fy = static_cast<float>(iy) + 4.4f * scale - static_cast<float>(rect.height) * scale * 0.85f;
  sheet->draw(static_cast<int>(fx), static_cast<int>(fy), frame, &params);
}

void DialogBox_Character::draw_torch_panel(int mx, int my) {
  if (!torch_panel_open) return;
  // The slot also indexes the inventory further down, so the negative "none equipped" result has
  // to leave here.
  const int slot = game->equipped_torch_slot();
  if (slot < 0) {
    torch_panel_open = false;
    return;
  }
  auto* renderer = qm::shared::render::get_renderer();
  const auto* input = qm::shared::render::get_input();
  const bool down = input != nullptr && input->is_mouse_down(0);
  const TorchPanelLayout l = torch_panel_layout();
  const auto hovered = [&](const IntRect& r) {
    return mx >= x + r.x && mx < x + r.x + r.width && my >= y + r.y && my < y + r.y + r.height;
  };
  const int px = x + l.panel.x;
  const int py = y + l.panel.y;
  draw_window_body(renderer, px, py, l.panel.width, l.panel.height, true);
  draw_window_header(renderer, px, py, l.panel.width, kPanelTitle, hovered(l.close), kPanelHeader, true, nullptr);
  const int bottom = l.panel.y + l.panel.height;
  if (bottom < kPointerTop) {
    // Six one-pixel rows shrinking from 12 to 2 form a downward pointer. It is left out when the
    // panel reaches down to 302 or beyond.
    for (int i = 0; i < 6; ++i) renderer->fill_rect(x + 166 + i, y + bottom + i, 12 - 2 * i, 1, &kPointer);
  }

  const bool lit = fire_torch_is_lit();
  const int side = std::min(l.icon.height, l.icon.width + 8);
  // The square may be 8 wider than its column, so it starts 4 to the left to stay centred.
  const IconPlace place =
      draw_item_icon(slot, x + l.icon.x - 4, y + l.icon.y + (l.icon.height - side) / 2 + 4, side);
  // Uses the place where the icon was really drawn, and comes after it so the flame lies on top.
  if (lit) draw_torch_glow(place.x, place.y, place.scale);

  const int seconds = game->torch_seconds_left();
  // A lit torch shows "Lit" whatever the time says; "No fire" needs it to be unlit with no seconds
  // left.
  const char* state = lit ? kLit : seconds <= 0 ? kNoFire : kUnlit;
  text_in(0, l.text, x, y, state, lit ? kLitColour : kDimColour, 0, kTopLeft);
  const int line = qm::shared::text::get_line_height(0, 0);
  qm::shared::text::TextStyle wrap;
  wrap.color = kDescriptionColour;
  // The state word takes the first line, so the description starts one line lower and has that
  // much less height.
  qm::shared::text::draw_text_wrapped(0, x + l.text.x, y + l.text.y + line, l.text.width,
                                      std::max(0, l.text.height - line), kDescription, &wrap, kTopLeft);

  const int size = small_size();
  const std::string time = format_mm_ss(seconds);
  text_in(kSkinFontId, l.time, x, y, time.c_str(), kTimeColour, size + 6, kCentred);

  const CItem* torch = game->player->inventory[static_cast<std::size_t>(slot)].get();
  const CItem* definition = torch != nullptr ? game->get_item_config(torch->id) : nullptr;
  float ratio = 0.0f;
  if (definition != nullptr && definition->max_durability > 0) {
    // The remaining seconds are measured against the item's maximum durability: 900 of 3600 gives
    // 0.25, or 39 of the bar's 156 pixels. Without a definition or a positive maximum the bar
    // stays empty and nothing is divided by zero.
    ratio = std::clamp(static_cast<float>(seconds) / definition->max_durability, 0.0f, 1.0f);
  }
  renderer->fill_rect(x + l.bar.x, y + l.bar.y, l.bar.width, l.bar.height, &kBarBack);
  renderer->fill_rect(x + l.bar.x, y + l.bar.y, static_cast<int>(kBarW * ratio), l.bar.height, &kBarFill);
  renderer->draw_rect(x + l.bar.x, y + l.bar.y, l.bar.width, l.bar.height, &kBarEdge, 1);

  const bool enabled = game->can_toggle_torch();
  // A disabled button shows neither hover nor press, matching click_torch_panel, which ignores it
  // under the same condition.
  const bool over_button = enabled && hovered(l.button);
  const RgbaColor label = draw_skin_button_bg(renderer, x + l.button.x, y + l.button.y, l.button.width,
                                              l.button.height, over_button, over_button && down, enabled, !lit);
  text_in(kSkinFontId, l.button, x, y, lit ? kDeactivate : kActivate, label, size, kCentred);
  text_in(0, l.note, x, y, lit ? kLitNote : kUnlitNote, kDimColour, size, kCentred);
}

// Returns true when the click is used up. The panel is tested before the slot, so it wins wherever
// the two overlap.
bool DialogBox_Character::click_torch_panel() {
  const auto sound = [] { AudioManager::instance().play_sound(kEffectSounds, kClickSound, 5, 0); };
  // The torch may have gone since the last draw; without this a stale panel would still swallow
  // the click.
  if (torch_panel_open && game->equipped_torch_slot() < 0) torch_panel_open = false;
  if (mouse_over_torch_panel()) {
    const TorchPanelLayout l = torch_panel_layout();
    if (mouse_in(l.close.x, l.close.y, l.close.width, l.close.height)) {
      torch_panel_open = false;
      sound();
    } else if (mouse_in(l.button.x, l.button.y, l.button.width, l.button.height) && game->can_toggle_torch() &&
               !fire_torch_request_pending()) {
      // Sent only when no earlier request is pending, so a quick double click can't ask twice.
      game->send_torch_toggle(!fire_torch_is_lit());
      sound();
    }
    // Clicks on the panel's empty areas are consumed too, so they don't reach what lies beneath.
    return true;
  }
  if (slot_under_mouse() == equipment::kTorchBox && game->equipped_torch_slot() >= 0) {
    torch_panel_open = !torch_panel_open;
    sound();
    return true;
  }
  // A click elsewhere closes the panel but is passed on, so it still does its normal work.
  torch_panel_open = false;
  return false;
}
