/*
 * Turns a screen point into the bar part under it and carries out what a click, hotkey or drag
 * release asks for. place_bar computes the placement afresh from the host's style, the slot count,
 * the size setting and the screen; bar_hit_test reads that placement, and bar_click,
 * drop_spell_on_bar and release_bar_slot act on the hit. Effects on the game go through
 * ButtonBarHost, while slot contents and flash times live in the shared hotbar layout record. The
 * overloads without a host pass button_bar_host().
 */
#include "client/ui/hud/button_bar.h"

#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/net/messages.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/bar_textures.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/windows/crusade/crusade_duties.h"

namespace qm::hud {

// The index is the button index everywhere: bar_hit_test returns it and the layout's button points
// follow the same order. bar_click opens `window` for entries 0 to 5 and handles 6 and 7 by index.
const std::array<BarButtonInfo, kBarButtons> kBarButtonTable{{
    {"icon_character", "icon_character_hover", "Character (F5)", 1},
    {"icon_inventory", "icon_inventory_hover", "Inventory (F6)", 2},
    {"icon_skills", "icon_skills_hover", "Skills (F8)", 15},
    {"icon_magic", "icon_magic_hover", "Magic (F7)", 3},
    {"icon_chat", "icon_chat_hover", "Chat (F9)", 10},
    {"icon_settings", "icon_settings_hover", "Settings (F12)", 19},
    {"icon_mount", "icon_mount_hover", "Mount", 120},
    {"icon_crusade", "icon_crusade_hover", "Crusade", 37},
}};

namespace {

constexpr int kExchangeWindow = 27;
constexpr int kInventoryWindow = 2;
constexpr std::uint16_t kCommandCombatMode = 2571;
constexpr std::uint16_t kCommandUsePotion = 2577;

// Piece lookups give a reference, not a pointer, so presence is read from the piece itself: an
// image name or one positive side is enough.
bool piece_exists(const BarPiece& piece) { return !piece.img.empty() || piece.w > 0.0f || piece.h > 0.0f; }

// Compares squared distances, which needs no root; a point exactly on the rim counts as inside.
bool in_circle(float px, float py, float cx, float cy, float r) {
  const float dx = px - cx;
  const float dy = py - cy;
  return dx * dx + dy * dy <= r * r;
}

// The bar's band: x0..x1 inclusive, 4·P above and below its vertical centre.
bool on_band(const BarPlacement& place, const BarBox& box, float x, float y) {
  if (bar_box_empty(box)) return false;
  // The box's own height plays no part. The band is 8·P art units tall, which at scale f / P is 8
  // pixels, or 6.4 on the small bar.
  const float cy = (box.y0 + box.y1) * 0.5f;
  const float half = 4.0f * static_cast<float>(place.P);
  return x >= place.screen_x(box.x0) && x <= place.screen_x(box.x1) && y >= place.screen_y(cy - half) &&
         y <= place.screen_y(cy + half);
}

}  // namespace

bool bar_active(const ButtonBarHost& host) {
  const int style = host.hud_style();
  return (style == 2 || style == 3) && button_bar_pieces_loaded();
}

// The slot count and variant must be set before the layout is looked up, and s before the origin.
// The layout is borrowed, not copied. P is kept at 1 or more because s divides by it.
BarPlacement place_bar(const ButtonBarHost& host) {
  BarPlacement place;
  place.variant = host.hud_style() == 3;
  place.n = std::clamp(bar_slot_count(), kHotbarMinSlots, kHotbarSlots);
  place.f = bar_is_small() ? 0.8f : 1.0f;
  place.P = std::max(bar_art_scale(), 1);
  place.s = place.f / static_cast<float>(place.P);
  place.layout = &find_bar_layout(place.n, place.variant);
  const auto& screen = qm::shared::render::get_screen_layout();
  // Whole pixels across: a 1201-unit layout at s = 0.5 on a 1024-pixel screen gives (1024 - 600.5)
  // / 2 = 211.75, so 211. Vertically the layout's bottom edge meets the screen's.
  place.ox = std::floor((static_cast<float>(screen.logical_width) - place.layout->W * place.s) / 2.0f);
  place.oy = static_cast<float>(screen.logical_height) - place.layout->H * place.s;
  return place;
}

// The hidden setting is ignored when the art has no tab, since nothing would then be left to click
// to bring the bar back.
bool bar_is_collapsed() { return bar_is_hidden() && piece_exists(find_shared_bar_piece("tab")); }

// tab.x counts from the screen's middle, and oy is chosen so that the tab's bottom edge meets the
// screen's. draw_button_bar works out the same origin again, so a change here must be made there
// too.
BarRect bar_tab_rect() {
  const BarPiece& tab = find_shared_bar_piece("tab");
  const float P = static_cast<float>(std::max(bar_art_scale(), 1));
  const auto& screen = qm::shared::render::get_screen_layout();
  const float ox = std::floor(static_cast<float>(screen.logical_width) / 2.0f);
  const float oy = static_cast<float>(screen.logical_height) - (tab.y + tab.h) / P;
  return {ox + tab.x / P, oy + tab.y / P, tab.w / P, tab.h / P};
}

// A hidden mount button leaves a gap and the loop goes on, because button points are fixed; a
// hidden crusade button ends the row. `ends` may be null and is cleared first, so callers can
// trust it on each return.
bool bar_button_shown(const ButtonBarHost& host, int i, bool* ends) {
  if (ends != nullptr) *ends = false;
  if (i == 6) return host.mount_active();
  if (i >= 7) {
    const bool shown = host.crusade_active() && host.vitals().crusade_role != 0;
    if (!shown && ends != nullptr) *ends = true;
    return shown;
  }
  return true;
}

// The first match wins, so the order decides where shapes overlap: slots, buttons, the small round
// controls, combat, sockets with their badges, the orb, then the two bars. A collapsed bar answers
// for its tab alone. Slots and buttons leave out their right and bottom edges, so touching
// neighbours don't both claim a point.
BarHit bar_hit_test(const ButtonBarHost& host, const BarPlacement& place, float x, float y) {
  if (bar_is_collapsed()) {
    return bar_tab_rect().contains(x, y) ? BarHit{kBarTab, 0} : BarHit{};
  }
  const BarLayout& L = *place.layout;
  const float s = place.s;
  const float P = static_cast<float>(place.P);
  const float slot = L.slot * s;
  for (int i = 0; i < place.n && i < static_cast<int>(L.slots.size()); ++i) {
    const float sx = place.screen_x(L.slots[static_cast<std::size_t>(i)].x);
    const float sy = place.screen_y(L.slots[static_cast<std::size_t>(i)].y);
    if (x >= sx && y >= sy && x < sx + slot && y < sy + slot) return {kBarSlot, i};
  }
  const float button = L.button * s;
  for (int i = 0; i < kBarButtons && i < static_cast<int>(L.buttons.size()); ++i) {
    bool ends = false;
    if (!bar_button_shown(host, i, &ends)) {
      if (ends) break;
      continue;
    }
    const float bx = place.screen_x(L.buttons[static_cast<std::size_t>(i)].x);
    const float by = place.screen_y(L.buttons[static_cast<std::size_t>(i)].y);
    if (x >= bx && y >= by && x < bx + button && y < by + button) return {kBarButton, i};
  }
  // P cancels out: the radius is 6·f pixels, so 6 on the normal bar and 4.8 on the small one.
  const float small_r = 6.0f * P * s;
  if (L.pm.size() >= 2) {
    if (in_circle(x, y, place.screen_x(L.pm[0].x), place.screen_y(L.pm[0].y), small_r)) return {kBarPlus, 0};
    if (in_circle(x, y, place.screen_x(L.pm[1].x), place.screen_y(L.pm[1].y), small_r)) return {kBarMinus, 1};
  }
  if (L.sz.size() >= 2) {
    if (in_circle(x, y, place.screen_x(L.sz[0].x), place.screen_y(L.sz[0].y), small_r)) return {kBarSize, 0};
    // Same condition as in bar_is_collapsed, so the hide control can't be hit when hiding would
    // have no effect.
    if (piece_exists(find_shared_bar_piece("tab")) &&
        in_circle(x, y, place.screen_x(L.sz[1].x), place.screen_y(L.sz[1].y), small_r)) {
      return {kBarHide, 1};
    }
  }
  if (in_circle(x, y, place.screen_x(L.combat.x), place.screen_y(L.combat.y), L.combat_ro * s)) return {kBarCombat, 0};
  for (int i = 0; i < static_cast<int>(L.sockets.size()); ++i) {
    const BarPoint& socket = L.sockets[static_cast<std::size_t>(i)];
    if (in_circle(x, y, place.screen_x(socket.x), place.screen_y(socket.y), (2.0f * P + L.sock_r) * s)) {
      return {kBarSocket, i};
    }
    if (i < static_cast<int>(L.badges.size())) {
      const BarPoint& badge = L.badges[static_cast<std::size_t>(i)];
      const BarRect box{place.screen_x(badge.x - L.badge_w / 2.0f), place.screen_y(badge.y - L.badge_h / 2.0f),
                        L.badge_w * s, L.badge_h * s};
      if (box.contains(x, y)) return {kBarSocket, i};
    }
  }
  if (in_circle(x, y, place.screen_x(L.orb.x), place.screen_y(L.orb.y), L.orb_ro * s)) return {kBarOrb, 0};
  if (L.has_bars) {
    if (on_band(place, L.sp_bar, x, y)) return {kBarStamina, 0};
    if (on_band(place, L.exp_bar, x, y)) return {kBarExperience, 0};
  }
  return {};
}

// Undoes the placement to reach the frame's own art units: with ox = 200, s = 0.5 and frame.x =
// 10, x = 250 gives 100 - 10 = 90. The scale test keeps the division valid.
bool bar_frame_hit(const BarPlacement& place, float x, float y) {
  if (bar_is_collapsed() || !(place.s > 0.0f)) return false;
  const BarPiece& frame = find_sized_bar_piece(place.n, place.variant, "frame");
  return bar_piece_hit(frame, (x - place.ox) / place.s - frame.x, (y - place.oy) / place.s - frame.y);
}

// The click sound is the default, and cases that do nothing or leave feedback to the action turn
// it off. The placement is taken before acting, so plus and minus count from the slots the click
// was tested against.
BarHit bar_click(ButtonBarHost& host, float x, float y, std::int64_t now) {
  const BarPlacement place = place_bar(host);
  const BarHit hit = bar_hit_test(host, place, x, y);
  bool click_sound = true;
  switch (hit.kind) {
    case kBarSlot:
      use_hotbar_slot(host, hit.index, now);
      click_sound = false;
      break;
    case kBarButton:
      if (hit.index == 6) {
        host.summon_mount();
      } else if (hit.index == 7) {
        const int window = crusade_duty_window(host.vitals().crusade_role);
        if (window != 0) {
          host.open_window(window);
        } else {
          click_sound = false;
        }
      } else {
        host.toggle_window(kBarButtonTable[static_cast<std::size_t>(hit.index)].window);
      }
      break;
    case kBarCombat: {
      const BarVitals v = host.vitals();
      std::uint8_t message[27];
      make_common_command(message, kCommandCombatMode, v.tile_x, v.tile_y, 0, static_cast<std::uint32_t>(now));
      host.send(message, sizeof message);
      break;
    }
    case kBarSocket:
      use_potion(host, hit.index == 1);
      click_sound = false;
      break;
    case kBarPlus:
      set_hotbar_slot_count(place.n + 1);
      break;
    case kBarMinus:
      set_hotbar_slot_count(place.n - 1);
      break;
    case kBarSize:
      set_hotbar_small(!bar_is_small());
      break;
    case kBarHide:
      set_hotbar_hidden(true);
      break;
    case kBarTab:
      set_hotbar_hidden(false);
      break;
    default:
      click_sound = false;
      break;
  }
  if (click_sound) host.play_click();
  return hit;
}

// The result tells whether the key was answered, not whether something was used: an item blocked
// by the guard returns true after its message, while a spell still cooling down returns false
// without a flash.
bool use_hotbar_slot(ButtonBarHost& host, int slot, std::int64_t now) {
  if (slot < 0 || slot >= bar_slot_count() || !host.has_player()) return false;
  const HotbarSlot entry = bar_slot_entry(slot);
  HotbarLayout& layout = hotbar_layout_record();
  if (entry.kind == HotbarSlot::kSpell) {
    if (host.spell_cooldown_seconds(entry.id, now) > 0) return false;
    layout.flash_ms[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(now);
    host.cast_spell(entry.id);
    return true;
  }
  if (entry.kind != HotbarSlot::kItem) return false;
  if (host.item_guard_active()) {
    host.add_event_message("You can use after using the other item.", 10, true);
    return true;
  }
  int chosen = -1;
  int first_locked = -1;
  // Takes the first unlocked entry with this item, else the first locked one. With the item in
  // entries 3 (locked) and 7 (free) it picks 7; with both locked, 3.
  for (int i = 0; i < kBarInventoryEntries; ++i) {
    if (host.inventory_item(i) != entry.id) continue;
    if (!host.entry_locked(i)) {
      chosen = i;
      break;
    }
    if (first_locked < 0) first_locked = i;
  }
  if (chosen < 0) chosen = first_locked;
  if (chosen < 0 || !host.window_exists(kInventoryWindow)) return false;
  layout.flash_ms[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(now);
  return host.use_inventory_item(chosen);
}

bool use_hotbar_slot(int slot) { return use_hotbar_slot(button_bar_host(), slot, qm::shared::get_time_ms()); }

std::array<std::uint8_t, 69> build_potion_message(std::int16_t tile_x, std::int16_t tile_y, int entry) {
  // Zeroed first, so a byte the builder doesn't write goes out as 0.
  std::array<std::uint8_t, 69> out{};
  make_long_common_command(out.data(), kCommandUsePotion, tile_x, tile_y, 0, entry, 0, 0, {}, 0);
  return out;
}

// Uses the first unlocked potion of the wanted kind and does nothing when there is none. The test
// on kind and effect must match potion_stock in the drawing code, or the badge would count other
// items than a click uses.
void use_potion(ButtonBarHost& host, bool mana) {
  if (!host.has_player()) return;
  const BarVitals v = host.vitals();
  if (v.hp <= 0) return;
  if (host.window_open(kExchangeWindow)) {
    host.add_event_message("You can't use a potion while exchanging.", 10, true);
    return;
  }
  const int effect = mana ? 5 : 4;
  for (int i = 0; i < kBarInventoryEntries; ++i) {
    const int item = host.inventory_item(i);
    if (item <= 0) continue;
    const BarItemInfo info = host.item_info(item);
    if (!info.exists || info.kind != 1 || info.effect != effect || host.entry_locked(i)) continue;
    const auto message = build_potion_message(v.tile_x, v.tile_y, i);
    host.send(message.data(), message.size());
    // The lock makes the next call skip this entry, so a quick second click takes another potion
    // instead of sending the same one twice.
    host.lock_entry(i);
    host.start_item_use_fx(i);
    return;
  }
}

void use_potion(bool mana) { use_potion(button_bar_host(), mana); }

void drop_spell_on_bar(ButtonBarHost& host, int spell, int x, int y) {
  if (!bar_active(host)) return;
  const BarHit hit = bar_hit_test(host, place_bar(host), static_cast<float>(x), static_cast<float>(y));
  if (hit.kind == kBarSlot) set_hotbar_spell(hit.index, spell);
}

void drop_spell_on_bar(int spell, int x, int y) { drop_spell_on_bar(button_bar_host(), spell, x, y); }

// Dropping on a slot swaps the two, and dropping on another part or an opaque spot of the frame
// changes nothing. Elsewhere the slot is emptied, even over a transparent corner of the frame
// image.
void release_bar_slot(ButtonBarHost& host, int slot, int x, int y) {
  const BarPlacement place = place_bar(host);
  const BarHit hit = bar_hit_test(host, place, static_cast<float>(x), static_cast<float>(y));
  if (hit.kind == kBarSlot) {
    swap_hotbar_slots(slot, hit.index);
  } else if (hit.kind == kBarNothing && !bar_frame_hit(place, static_cast<float>(x), static_cast<float>(y))) {
    clear_hotbar_slot(slot);
  }
}

void release_bar_slot(int slot, int x, int y) { release_bar_slot(button_bar_host(), slot, x, y); }

bool bar_button_rect(int i, int& x, int& y, int& w, int& h) {
  // Callers count magic before skills, the table the other way round, so 2 and 3 change places.
  static constexpr int kOrder[6] = {0, 1, 3, 2, 4, 5};
  if (i < 0 || i > 5 || bar_is_collapsed()) return false;
  const BarPlacement place = place_bar(button_bar_host());
  const int button = kOrder[i];
  if (button >= static_cast<int>(place.layout->buttons.size())) return false;
  const BarPoint& at = place.layout->buttons[static_cast<std::size_t>(button)];
  x = static_cast<int>(place.screen_x(at.x));
  y = static_cast<int>(place.screen_y(at.y));
  w = h = static_cast<int>(std::ceil(place.layout->button * place.s));
  return true;
}

bool bar_combat_rect(int& x, int& y, int& w, int& h) {
  if (bar_is_collapsed()) return false;
  const BarPlacement place = place_bar(button_bar_host());
  const BarLayout& L = *place.layout;
  x = static_cast<int>((L.combat.x - L.combat_ro) * place.s + place.ox);
  y = static_cast<int>((L.combat.y - L.combat_ro) * place.s + place.oy);
  w = h = static_cast<int>(std::ceil(2.0f * L.combat_ro * place.s));
  return true;
}

bool unit_frame_rect(int& x, int& y, int& w, int& h) {
  if (button_bar_host().hud_style() != 3 || !button_bar_pieces_loaded()) return false;
  const UnitFrame& uf = bar_unit_frame();
  const float P = static_cast<float>(std::max(bar_art_scale(), 1));
  x = 6;
  y = 6;
  w = static_cast<int>(std::ceil(uf.W / P));
  h = static_cast<int>(std::ceil(uf.H / P));
  // An empty frame fails here after the outputs are written, so callers must go by the result.
  return w > 0 && h > 0;
}

int unit_frame_bottom() {
  if (button_bar_host().hud_style() != 3 || !button_bar_pieces_loaded()) return 0;
  const float P = static_cast<float>(std::max(bar_art_scale(), 1));
  // The margin is added before rounding up: H = 181 at P = 2 gives 90.5 + 6 = 96.5, so 97.
  return static_cast<int>(std::ceil(bar_unit_frame().H / P + 6.0f));
}

}  // namespace qm::hud
