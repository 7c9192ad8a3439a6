/*
 * Paints the bar, its compact-style unit frame and its tooltips for one frame, and builds the
 * vertices of the cooldown shade and the waving orb liquid. draw_button_bar places the bar,
 * hit-tests the mouse and packs both with the player's vitals into a Frame that the draw helpers
 * read. They paint from back to front, so the order of the calls is part of the picture. Texts,
 * vertices and most tooltips leave through BarOutput. The key labels and the last global cooldown
 * outlive a frame, and the screen layout's bottom_hud_reserve is updated on the way.
 */
#include "client/ui/hud/button_bar_draw.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/bar_piece_draw.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/bar_texture_gpu.h"
#include "client/ui/hud/bar_textures.h"
#include "client/ui/hud/bar_world_state.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/ui/hud/hud_text_bounds.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/screen/screen_on_game.h"

namespace qm::hud {

namespace {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

constexpr float kPi = 3.14159265358979f;
constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kParchment{244, 236, 220, 255};
constexpr std::int64_t kGlobalCooldownMs = 1000;
constexpr std::int64_t kFlashMs = 350;

std::int64_t g_global_cooldown_ms = 0;
// Kept apart from the time, so that a clock reading of 0 still counts as a noted cooldown.
bool g_global_cooldown_set = false;

// Labels of all slots with the time they were fetched; slot_key_label refreshes them together.
struct KeyLabels {
  std::array<std::string, kHotbarSlots> labels;
  std::int64_t refreshed_ms = 0;
};
KeyLabels& key_labels() {
  static KeyLabels cache;
  return cache;
}

// Must agree with the test of the same name behind bar_hit_test, or the hide control could be
// drawn where it can't be clicked.
bool piece_exists(const BarPiece& piece) { return !piece.img.empty() || piece.w > 0.0f || piece.h > 0.0f; }

// Scales a size for the small bar with 8 as the floor: 12 becomes 9.6 and rounds to 10, while 9
// becomes 7.2 and ends at 8.
int text_size(float f, int n) {
  const int size = static_cast<int>(std::lround(f * static_cast<float>(n)));
  return size < 9 ? 8 : size;
}

std::string fraction_text(std::int64_t a, std::int64_t b) {
  // Two 64-bit numbers of up to 20 characters, the slash and the end mark need 42 bytes.
  char text[48];
  std::snprintf(text, sizeof text, "%lld/%lld", static_cast<long long>(a), static_cast<long long>(b));
  return text;
}

// Thousands are cut, not rounded: 999 stays "999" and 1999 shows "1K".
std::string badge_text(std::int64_t count) {
  char text[32];
  if (count >= 1000) {
    std::snprintf(text, sizeof text, "%lldK", static_cast<long long>(count / 1000));
  } else {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(count));
  }
  return text;
}

// Inventory entries holding a potion of the socket's kind: the first one and the total count.
struct PotionStock {
  // 0 means no potion of this kind; draw_sockets then dims the socket.
  int first_item = 0;
  std::int64_t total = 0;
};

// Picks potions by the same kind and effect as use_potion but counts locked entries too, so a
// potion just sent stays in the total while its entry holds it.
PotionStock potion_stock(const ButtonBarHost& host, bool mana) {
  PotionStock stock;
  for (int i = 0; i < kBarInventoryEntries; ++i) {
    const int item = host.inventory_item(i);
    if (item <= 0) continue;
    const BarItemInfo info = host.item_info(item);
    if (!info.exists || info.kind != 1 || info.effect != (mana ? 5 : 4)) continue;
    if (stock.first_item == 0) stock.first_item = item;
    // An entry without a positive count still stands for one item.
    stock.total += std::max<std::int64_t>(host.inventory_count(i), 1);
  }
  return stock;
}

std::int64_t item_total(const ButtonBarHost& host, int item_id) {
  std::int64_t total = 0;
  for (int i = 0; i < kBarInventoryEntries; ++i) {
    if (host.inventory_item(i) == item_id) total += std::max<std::int64_t>(host.inventory_count(i), 1);
  }
  return total;
}

// Gives words for every case: a spell id above 99 is not looked up, and an id without a name falls
// back to the kind of the slot.
std::string slot_name(const ButtonBarHost& host, const HotbarSlot& entry) {
  if (entry.kind == HotbarSlot::kSpell) {
    const std::string name = entry.id > 99 ? std::string() : host.spell_name(entry.id);
    return name.empty() ? "Spell" : name;
  }
  if (entry.kind == HotbarSlot::kItem) {
    const BarItemInfo info = host.item_info(entry.id);
    return info.exists && !info.name.empty() ? info.name : "Item";
  }
  return "Empty";
}

// The part of `box` on the logical screen.
BarRect on_screen(const BarRect& box) {
  // Clips to the screen and turns a box wholly outside into one of size 0, not a negative one. A
  // box at x = -20 with width 100 becomes 0 with width 80.
  const auto& screen = qm::shared::render::get_screen_layout();
  const float left = std::max(box.x, 0.0f);
  const float top = std::max(box.y, 0.0f);
  const float right = std::min(box.x + box.w, static_cast<float>(screen.logical_width));
  const float bottom = std::min(box.y + box.h, static_cast<float>(screen.logical_height));
  return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

// The anchor of a text moved the least so that the text it draws (measured
// in the bar's font) lies inside `panel`; an art point at the panel's edge
// would otherwise put half a text outside the bar or off the screen.
BarPoint text_anchor_inside(const BarRect& panel, const std::string& s, int size, int align, float x, float y) {
  // Both sizes come packed in one value: width in the low 32 bits, height in the high 32.
  const std::uint64_t extent = qm::shared::text::measure_text(0, s.c_str(), size, false);
  const auto w = static_cast<float>(extent & 0xFFFFFFFFu);
  const auto h = static_cast<float>(extent >> 32);
  const float left = align < 0 ? x : (align == 0 ? x - w / 2.0f : x - w);
  const float top = y - h / 2.0f;
  // The shift of the text's edge is added to the anchor, so the alignment still holds. A centred
  // text 40 wide at x = 10 starts at -10; moving it to a panel edge at 0 moves the anchor to 30 -
  // 10 = 20 - 0, that is, by the same 10.
  return {x + keep_text_inside(left, w, panel.x, panel.x + panel.w) - left,
          y + keep_text_inside(top, h, panel.y, panel.y + panel.h) - top};
}

// What the helpers share while one frame is drawn. It holds references to locals of
// draw_button_bar and must not outlive that call. `v` is a single snapshot, so bars, texts and
// tooltips agree. It is filled by position, so the order of the members matters.
struct Frame {
  IRenderer& r;
  ButtonBarHost& host;
  BarOutput& out;
  const BarFrameInput& in;
  const BarPlacement& place;
  const BarLayout& L;
  BarVitals v;
  BarHit hit;
  float t = 0.0f;
  bool dragging = false;
  // The bar's rectangle on the screen: every text of the bar stays in it.
  BarRect panel;

  void piece(const BarPiece& p, float ax, float ay, float opacity = 1.0f, int frame = 0,
             const std::optional<BarClip>& clip = std::nullopt, bool additive = false) {
    draw_bar_piece(r, p, place.ox, place.oy, place.s, ax, ay, opacity, frame, clip, additive);
  }
  void shared(const char* name, float ax, float ay, float opacity = 1.0f, int frame = 0, bool additive = false) {
    piece(find_shared_bar_piece(name), ax, ay, opacity, frame, std::nullopt, additive);
  }
  // A piece at scale 1.2·s about an art point.
  void big(const char* name, const BarPoint& at, float opacity) {
    // The point goes in as the origin with zero art offsets, so the extra 1.2 enlarges the piece
    // around the point and doesn't shift it.
    draw_bar_piece(r, find_shared_bar_piece(name), place.screen_x(at.x), place.screen_y(at.y), 1.2f * place.s, 0.0f,
                   0.0f, opacity, 0, std::nullopt, false);
  }
  void text(const std::string& s, float x, float y, int align, int n, const RgbaColor& colour) {
    // Takes screen coordinates, unlike the piece helpers, which take art units. The size follows f
    // and not s, as n is already in pixels.
    const int size = text_size(place.f, n);
    const BarPoint at = text_anchor_inside(panel, s, size, align, x, y);
    out.text(r, s, at.x, at.y, align, size, colour);
  }
  // Twelve frames a second, looping: t = 1.5 with 8 frames gives 18 % 8 = 2. A piece with no frame
  // count is treated as having one.
  int anim(const BarPiece& p) const { return static_cast<int>(12.0f * t) % std::max(p.n, 1); }
};

// Shows part of the full-size piece by clipping, so the art is not squeezed. For a box from 100 to
// 300 and a fraction of 0.25 the clip ends at 150, or starts at 250 when filling from the right.
// Vertically it spans the whole layout.
void draw_fill(Frame& fr, const BarPiece& p, const BarBox& box, float fraction, bool from_right) {
  if (!piece_exists(p)) return;
  const BarPlacement& pl = fr.place;
  const float span = box.x1 - box.x0;
  BarClip clip{pl.ox, pl.oy, pl.screen_x(box.x0 + fraction * span), pl.oy + fr.L.H * pl.s};
  if (from_right) clip = {pl.screen_x(box.x1 - fraction * span), pl.oy, pl.ox + fr.L.W * pl.s, pl.oy + fr.L.H * pl.s};
  fr.piece(p, 0.0f, 0.0f, 1.0f, 0, clip, false);
}

// Index 0 is health and 1 is mana, the meaning bar_click gives the same indices. The front piece
// goes on after the icons to overlap them, and the badge counts after the front so that it can't
// hide them.
void draw_sockets(Frame& fr) {
  const BarLayout& L = fr.L;
  const float s = fr.place.s;
  std::array<PotionStock, 2> stock{potion_stock(fr.host, false), potion_stock(fr.host, true)};
  for (int i = 0; i < 2 && i < static_cast<int>(L.sockets.size()); ++i) {
    const PotionStock& st = stock[static_cast<std::size_t>(i)];
    // Without a potion in the inventory a fixed item id stands in, drawn at 0.35 opacity, so the
    // socket still shows its kind.
    const int item = st.first_item != 0 ? st.first_item : (i == 0 ? 92 : 94);
    const float opacity = st.first_item != 0 ? 1.0f : 0.35f;
    const float side = 1.75f * L.sock_r * s;
    const float size = side / 0.76f;
    const float cx = fr.place.screen_x(L.sockets[static_cast<std::size_t>(i)].x);
    const float cy = fr.place.screen_y(L.sockets[static_cast<std::size_t>(i)].y);
    // 0.46 instead of half the size sets the icon square lower than the socket's centre by 0.04 of
    // its size.
    draw_slot_icon(fr.r, HotbarSlot{HotbarSlot::kItem, item}, cx - 0.5f * size, cy - 0.46f * size, size, opacity, 1);
  }
  const bool variant = fr.place.variant;
  fr.shared(variant ? "front_r" : "front", L.orb.x, L.orb.y);
  for (int i = 0; i < 2 && i < static_cast<int>(L.badges.size()); ++i) {
    const BarPoint& badge = L.badges[static_cast<std::size_t>(i)];
    fr.text(badge_text(stock[static_cast<std::size_t>(i)].total), fr.place.screen_x(badge.x),
            fr.place.screen_y(badge.y), 0, 12, kWhite);
  }
}

// The compact variant writes stamina on its orb; the other style labels three bars. Mana is
// anchored at its right end because its fill also grows from there. The experience text is shared
// by both.
void draw_texts(Frame& fr, float exp_fraction) {
  const BarLayout& L = fr.L;
  const BarPlacement& pl = fr.place;
  const float P = static_cast<float>(pl.P);
  const auto centre_y = [&](const BarBox& box) { return pl.screen_y((box.y0 + box.y1) * 0.5f); };
  // A text labels its bar or orb; art without that outline gets no text,
  // where all of them would pile up at the bar's corner.
  if (pl.variant) {
    if (L.orb_ri > 0.0f || L.orb_ro > 0.0f) {
      fr.text(fraction_text(fr.v.sp, fr.v.max_sp), pl.screen_x(L.orb.x), pl.screen_y(L.orb.y), 0, 13, kWhite);
    }
  } else {
    if (!bar_box_empty(L.hp_bar)) {
      fr.text(fraction_text(fr.v.hp, fr.v.max_hp), pl.screen_x(L.hp_bar.x0 + 7 * P), centre_y(L.hp_bar), -1, 12,
              kParchment);
    }
    if (!bar_box_empty(L.mp_bar)) {
      fr.text(fraction_text(fr.v.mp, fr.v.max_mp), pl.screen_x(L.mp_bar.x1 - 7 * P), centre_y(L.mp_bar), 1, 12,
              kParchment);
    }
    if (!bar_box_empty(L.sp_bar)) {
      fr.text("SP " + fraction_text(fr.v.sp, fr.v.max_sp), pl.screen_x(L.sp_bar.x0 + 8 * P), centre_y(L.sp_bar),
              -1, 12, kParchment);
    }
  }
  if (bar_box_empty(L.exp_bar)) return;
  char exp[32];
  std::snprintf(exp, sizeof exp, "%.1f%%", static_cast<double>(exp_fraction) * 100.0);
  fr.text(exp, pl.screen_x(L.exp_bar.x1 - 8 * P), centre_y(L.exp_bar), 1, 12, kParchment);
}

void draw_slots(Frame& fr) {
  const BarLayout& L = fr.L;
  const BarPlacement& pl = fr.place;
  const float s = pl.s;
  const float P = static_cast<float>(pl.P);
  for (int i = 0; i < pl.n && i < static_cast<int>(L.slots.size()); ++i) {
    const BarPoint& at = L.slots[static_cast<std::size_t>(i)];
    const HotbarSlot entry = bar_slot_entry(i);
    // -1 marks a slot that holds no item, which keeps the count text below from appearing.
    const std::int64_t count = entry.kind == HotbarSlot::kItem ? item_total(fr.host, entry.id) : -1;
    const float x = pl.screen_x(at.x);
    const float y = pl.screen_y(at.y);
    const float side = L.slot * s;
    // This slot is being dragged. Its icon is left out here because draw_ghost paints it at the
    // mouse.
    const bool held_here = fr.in.press_state == 3 && fr.in.held_type == 4 && fr.in.held_id == i;
    if (!held_here) {
      // Capped while still 64 bits wide, as the icon call takes an int.
      draw_slot_icon(fr.r, entry, x, y, side, 1.0f, static_cast<int>(std::min<std::int64_t>(count, 1 << 30)));
      if (entry.kind == HotbarSlot::kSpell) {
        // The longer of the spell's own cooldown and the global one decides the shade, so neither
        // hides the other.
        const float fraction = std::max(fr.host.spell_cooldown_fraction(entry.id, fr.in.now),
                                        global_cooldown_fraction(fr.in.now));
        draw_slot_cooldown(fr.r, fr.out, x + 0.1f * side, y + 0.1f * side, 0.8f * side, 0.8f * side, fraction);
      }
    }
    if (count > 1) {
      fr.text(::format_short_number(nullptr, static_cast<std::uint64_t>(count)), pl.screen_x(at.x + L.slot - 2.5f * P), pl.screen_y(at.y + 7 * P), 1, 12,
              kWhite);
    }
    const bool hovered = fr.hit == BarHit{kBarSlot, i};
    if (hovered) {
      fr.shared("hover", at.x, at.y, 1.0f);
    } else if (fr.dragging) {
      // During a drag all other slots glow faintly as places to drop on.
      fr.shared("hover", at.x, at.y, 0.35f);
    }
    const std::int64_t flash = hotbar_flash_time(i);
    // Both times are cut to 32 bits before subtracting, so the age survives a clock wrap: a flash
    // at 4294967290 seen at 4294967306 gives 10 - 4294967290, which wraps to 16.
    const std::int64_t since = static_cast<std::int64_t>(static_cast<std::uint32_t>(fr.in.now) - static_cast<std::uint32_t>(flash));
    if (flash != 0 && since >= 0 && since < kFlashMs) {
      // Fades in a straight line: at 175 of 350 ms the opacity is 0.5.
      fr.shared("hover", at.x, at.y, 1.0f - static_cast<float>(since) / static_cast<float>(kFlashMs), 0, true);
    }
    fr.shared("keycap", at.x, at.y);
    fr.text(slot_key_label(fr.host, i, fr.in.now), pl.screen_x(at.x + L.key.x), pl.screen_y(at.y + L.key.y), 0, 14,
            kWhite);
  }
}

// A stack of pieces about one centre, lowest first: the animated base for the mode, the swords,
// the shield in safe attack mode, the front, then the critical glow and the hover ring.
void draw_combat(Frame& fr) {
  const BarLayout& L = fr.L;
  const BarPoint& c = L.combat;
  const char* base = !fr.v.attack_mode ? "combat_peace" : (fr.v.safe_mode ? "combat_safe" : "combat_attack");
  const BarPiece& b = find_shared_bar_piece(base);
  fr.piece(b, c.x, c.y, 1.0f, fr.anim(b));
  fr.shared(fr.v.attack_mode ? "swords_up" : "swords_down", c.x, c.y);
  if (fr.v.attack_mode && fr.v.safe_mode) fr.shared("safe_shield", c.x, c.y);
  fr.shared("combat_front", c.x, c.y);
  if (fr.in.alt_held && fr.v.critical_count > 0 && fr.v.weapon_skill_mastered) {
    // Swings between 0.45 and 0.85, 1.6 times a second.
    const float pulse = 0.45f + 0.4f * (0.5f + 0.5f * std::sin(2.0f * fr.t * kPi * 1.6f));
    fr.shared("combat_crit", c.x, c.y, pulse, 0, true);
  }
  if (fr.hit.kind == kBarCombat) fr.shared("combat_hover", c.x, c.y);
  // The count belongs to a combat button the art gives a size.
  if (!(L.combat_ro > 0.0f)) return;
  fr.text(std::to_string(fr.v.critical_count), fr.place.screen_x(L.combat_badge.x),
          fr.place.screen_y(L.combat_badge.y), 0, 15, kWhite);
}

// Walks the row by the same rules as bar_hit_test, so what is drawn and what can be clicked stay
// the same set.
void draw_buttons(Frame& fr) {
  const BarLayout& L = fr.L;
  for (int i = 0; i < kBarButtons && i < static_cast<int>(L.buttons.size()); ++i) {
    bool ends = false;
    if (!bar_button_shown(fr.host, i, &ends)) {
      if (ends) break;
      continue;
    }
    const BarPoint& at = L.buttons[static_cast<std::size_t>(i)];
    const BarButtonInfo& info = kBarButtonTable[static_cast<std::size_t>(i)];
    if (fr.hit == BarHit{kBarButton, i}) {
      fr.shared("bhover", at.x, at.y);
      fr.shared(info.hover_icon, at.x, at.y);
    } else {
      fr.shared(info.icon, at.x, at.y);
    }
  }
}

// At the limits of 10 and 6 slots the control dims to 0.35 and loses its hover look, although the
// hit test still reports it.
void draw_size_controls(Frame& fr) {
  const BarLayout& L = fr.L;
  const int n = fr.place.n;
  if (L.pm.size() >= 2) {
    fr.big(fr.hit.kind == kBarPlus && n < 10 ? "pm_plus_hover" : "pm_plus", L.pm[0], n > 9 ? 0.35f : 1.0f);
    fr.big(fr.hit.kind == kBarMinus && n > 6 ? "pm_minus_hover" : "pm_minus", L.pm[1], n > 6 ? 1.0f : 0.35f);
  }
  if (L.sz.size() >= 2) {
    std::string name = bar_is_small() ? "sz_expand" : "sz_shrink";
    if (fr.hit.kind == kBarSize) name += "_hover";
    fr.big(name.c_str(), L.sz[0], 1.0f);
    if (piece_exists(find_shared_bar_piece("tab"))) {
      fr.big(fr.hit.kind == kBarHide ? "sz_hide_hover" : "sz_hide", L.sz[1], 1.0f);
    }
  }
}

// The mount tooltip draws from the game the world screen runs.
CGame* game_for_tooltips() {
  // Null while there is no game screen.
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->owner() : nullptr;
}

// Starts with the mouse's x and the bar's top edge; cases that label a fixed part replace both,
// while the stamina and experience bars keep the mouse's x. The layout points can be indexed
// directly because the hit came from this same layout, and bar_hit_test returns an index after
// checking the list's size.
void draw_tooltip(Frame& fr, float exp_fraction) {
  const BarLayout& L = fr.L;
  const BarPlacement& pl = fr.place;
  const float P = static_cast<float>(pl.P);
  const BarHit hit = fr.hit;
  std::string text;
  float ax = fr.in.mouse_x;
  float ay = pl.oy;
  const std::string stamina = "SP " + fraction_text(fr.v.sp, fr.v.max_sp);
  switch (hit.kind) {
    case kBarSlot: {
      const BarPoint& at = L.slots[static_cast<std::size_t>(hit.index)];
      text = slot_name(fr.host, bar_slot_entry(hit.index)) + " [" + slot_key_label(fr.host, hit.index, fr.in.now) + "]";
      ax = pl.screen_x(at.x + L.slot / 2.0f);
      ay = pl.screen_y(at.y) + 5.0f;
      break;
    }
    case kBarButton: {
      const BarPoint& at = L.buttons[static_cast<std::size_t>(hit.index)];
      if (hit.index == 6) {
        mount_tooltip_request(game_for_tooltips(),
                              static_cast<int>(pl.screen_x(at.x + L.button / 2.0f)),
                              static_cast<int>(pl.screen_y(at.y) + 5.0f));
        // The mount button's tooltip has its own request, so the shared one at the end must be
        // skipped.
        return;
      }
      text = kBarButtonTable[static_cast<std::size_t>(hit.index)].tooltip;
      ax = pl.screen_x(at.x + L.button / 2.0f);
      ay = pl.screen_y(at.y) + 5.0f;
      break;
    }
    case kBarCombat:
      text = !fr.v.attack_mode ? "Peace Mode" : (fr.v.safe_mode ? "Safe Attack Mode" : "Attack Mode");
      ax = pl.screen_x(L.combat.x);
      ay = pl.screen_y(L.combat.y - L.combat_ro);
      break;
    case kBarOrb:
      text = pl.variant ? stamina
                        : "HP " + fraction_text(fr.v.hp, fr.v.max_hp) + "  MP " + fraction_text(fr.v.mp, fr.v.max_mp);
      ax = pl.screen_x(L.orb.x);
      ay = pl.screen_y(L.orb.y - L.orb_ro);
      break;
    case kBarSocket: {
      const BarPoint& at = L.sockets[std::min<std::size_t>(static_cast<std::size_t>(hit.index), L.sockets.size() - 1)];
      text = hit.index == 0 ? "Health Potion" : "Mana Potion";
      ax = pl.screen_x(at.x);
      ay = pl.screen_y(at.y - L.sock_r - 2 * P);
      break;
    }
    case kBarPlus:
    case kBarMinus:
    case kBarSize:
    case kBarHide: {
      const BarPoint& at = hit.kind == kBarPlus ? L.pm[0] : hit.kind == kBarMinus ? L.pm[1] : hit.kind == kBarSize ? L.sz[0] : L.sz[1];
      text = hit.kind == kBarPlus    ? "Add a slot"
             : hit.kind == kBarMinus ? "Remove a slot"
             : hit.kind == kBarSize  ? (bar_is_small() ? "Bigger bar" : "Smaller bar")
                                     : "Hide the bar";
      ax = pl.screen_x(at.x);
      ay = pl.screen_y(at.y - 6 * P);
      break;
    }
    case kBarStamina:
      text = stamina;
      ay = pl.screen_y(L.sp_bar.y0);
      break;
    case kBarExperience: {
      char exp[40];
      std::snprintf(exp, sizeof exp, "EXP %.1f%%", static_cast<double>(exp_fraction) * 100.0);
      text = exp;
      ay = pl.screen_y(L.exp_bar.y0);
      break;
    }
    default:
      return;
  }
  fr.out.tooltip(text, ax, ay);
}

// Paints what is being dragged, centred on the mouse. Held type 3 carries a spell id and 4 a slot
// index, whose content is read from the bar anew. Other types draw nothing here, even type 2,
// which still lights up the slots.
void draw_ghost(Frame& fr) {
  if (fr.in.press_state != 3) return;
  HotbarSlot held;
  if (fr.in.held_type == 3) {
    held = {HotbarSlot::kSpell, fr.in.held_id};
  } else if (fr.in.held_type == 4) {
    held = bar_slot_entry(fr.in.held_id);
  } else {
    return;
  }
  const float side = 0.9f * fr.L.slot * fr.place.s;
  draw_slot_icon(fr.r, held, fr.in.mouse_x - side / 2.0f, fr.in.mouse_y - side / 2.0f, side, 0.85f, 1);
}

// A layout without a usable height reserves 53 pixels; 0.4 rounds up to 1 and is kept.
int reserve_or_default(float value) {
  const int reserve = static_cast<int>(std::ceil(value));
  return reserve < 1 ? 53 : reserve;
}

}  // namespace

// Turns an anchor into a 240-pixel-wide box. At x = 500 the box starts at 500 for left, 380 for
// centred and 260 for right alignment, and it is centred on y.
void BarOutput::text(IRenderer&, const std::string& text, float x, float y, int align, int size,
                     const RgbaColor& colour) {
  constexpr int kBoxWidth = 240;
  const int height = 2 * size + 6;
  int left = static_cast<int>(x);
  std::uint8_t flags = 4;
  if (align == 0) {
    left = static_cast<int>(x) - kBoxWidth / 2;
    flags |= 1;
  } else if (align > 0) {
    left = static_cast<int>(x) - kBoxWidth;
    flags |= 2;
  }
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  style.effect = 4;
  style.size = size;
  qm::shared::text::draw_text_in_rect(0, left, static_cast<int>(y) - height / 2, kBoxWidth, height, text.c_str(),
                                      &style, flags);
}

void BarOutput::vertices(IRenderer& renderer, BarPrimitive primitive, const std::vector<BarVertex>& vertices,
                         const BarTexture* texture, bool additive) {
  sf::RenderTarget* target = renderer.get_back_buffer();
  // Without a back buffer there is nothing to draw on, and an empty list has no shape.
  if (target == nullptr || vertices.empty()) return;
  sf::VertexArray array(primitive == BarPrimitive::kTriangleStrip ? sf::TriangleStrip : sf::TriangleFan,
                        vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const BarVertex& v = vertices[i];
    array[i] = sf::Vertex({v.x, v.y}, sf::Color(v.colour.r, v.colour.g, v.colour.b, v.colour.a), {v.u, v.v});
  }
  sf::RenderStates states;
  states.blendMode = additive ? sf::BlendAdd : sf::BlendAlpha;
  if (texture != nullptr) {
    states.texture = bar_gpu_texture(*texture);
    // Drawing on without the texture would leave a plain coloured shape, so the call gives up.
    if (states.texture == nullptr) return;
  }
  target->draw(array, states);
}

void BarOutput::tooltip(const std::string& text, float x, float y) {
  hud_tooltip_request(static_cast<int>(x), static_cast<int>(y), text.c_str());
}

BarOutput& default_bar_output() {
  static BarOutput output;
  return output;
}

// Written as a negated comparison so that NaN, like a maximum of 0 or less, gives an empty bar
// instead of a bad division.
float clamp_ratio(double a, double b) {
  if (!(b > 0.0)) return 0.0f;
  return static_cast<float>(std::clamp(a / b, 0.0, 1.0));
}

void note_global_cooldown(std::int64_t now) {
  g_global_cooldown_ms = now;
  g_global_cooldown_set = true;
}

// Runs from 1 at the noted time down to 0 after 1000 ms, so 0.75 after 250 ms. A `now` before the
// noted time counts as no cooldown.
float global_cooldown_fraction(std::int64_t now) {
  if (!g_global_cooldown_set) return 0.0f;
  const std::int64_t elapsed = now - g_global_cooldown_ms;
  if (elapsed < 0 || elapsed >= kGlobalCooldownMs) return 0.0f;
  return 1.0f - static_cast<float>(elapsed) / static_cast<float>(kGlobalCooldownMs);
}

// Clearing the flag is enough, since the time is not read without it.
void reset_global_cooldown() { g_global_cooldown_set = false; }

std::string slot_key_label(const ButtonBarHost& host, int i, std::int64_t now) {
  KeyLabels& cache = key_labels();
  // Fetches all labels again after more than a second, so a changed key shows up soon without
  // asking the host for every slot in every frame. An empty first label means not filled yet.
  if (cache.labels[0].empty() || now - cache.refreshed_ms > 1000) {
    for (int j = 0; j < kHotbarSlots; ++j) cache.labels[static_cast<std::size_t>(j)] = host.key_label(33 + j);
    cache.refreshed_ms = now;
  }
  return cache.labels[static_cast<std::size_t>(std::clamp(i, 0, kHotbarSlots - 1))];
}

void reset_slot_key_labels() { key_labels() = KeyLabels{}; }

// Builds the shade as a fan around the centre whose outer points lie on the rectangle's edge. It
// starts straight up and runs clockwise, since y grows downwards: 0.25 covers the upper right
// quarter. No size or a fraction of 0 gives an empty list.
std::vector<BarVertex> slot_cooldown_fan(float x, float y, float w, float h, float fraction) {
  std::vector<BarVertex> out;
  if (!(w > 0.0f) || !(h > 0.0f) || !(fraction > 0.0f)) return out;
  fraction = std::min(fraction, 1.0f);
  const RgbaColor shade{0, 0, 0, 158};
  const double cx = x + w / 2.0;
  const double cy = y + h / 2.0;
  const double start = -kPi / 2.0;
  const double sweep = 2.0 * kPi * fraction;
  std::vector<double> angles;
  // 49 steps along the sweep and at most 4 corners.
  angles.reserve(53);
  for (int k = 0; k < 49; ++k) angles.push_back(start + sweep * k / 48.0);
  const double hw = w / 2.0;
  const double hh = h / 2.0;
  // Corners inside the sweep get points of their own, or the fan would cut straight across them.
  // Each angle is first lifted above the start: a square's upper left corner at -135 degrees
  // becomes 225 and joins once the fraction passes 0.875.
  for (const double corner : {std::atan2(-hh, hw), std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw)}) {
    double a = corner;
    while (a <= start) a += 2.0 * kPi;
    if (a < start + sweep) angles.push_back(a);
  }
  // The fan joins neighbouring points, so the corners must be sorted in among the steps.
  std::sort(angles.begin(), angles.end());
  out.push_back({static_cast<float>(cx), static_cast<float>(cy), 0.0f, 0.0f, shade});
  for (const double a : angles) {
    const double sa = std::fabs(std::sin(a));
    const double ca = std::fabs(std::cos(a));
    // Distance along the ray to the horizontal and the vertical edges; the nearer one is the
    // border. A ray almost parallel to an edge gets a huge distance, which avoids dividing by
    // nearly 0 and lets the other edge win.
    const double by_h = sa < 1e-5 ? 1e30 : hh / sa;
    const double by_w = ca < 1e-5 ? 1e30 : hw / ca;
    const double len = std::min(by_h, by_w);
    out.push_back({static_cast<float>(cx + std::cos(a) * len), static_cast<float>(cy + std::sin(a) * len), 0.0f, 0.0f,
                   shade});
  }
  return out;
}

void draw_slot_cooldown(IRenderer& renderer, BarOutput& out, float x, float y, float w, float h, float fraction) {
  const auto fan = slot_cooldown_fan(x, y, w, h, fraction);
  if (!fan.empty()) out.vertices(renderer, BarPrimitive::kTriangleFan, fan, nullptr, false);
}

// Builds the liquid as a strip of columns between a moving wave and the bottom of the piece.
// `side` is -1 for the left half, 1 for the right half and 0 for the whole orb. An empty result
// means there is nothing to draw.
std::vector<BarVertex> bar_orb_strip(const BarPlacement& place, const BarPiece& piece, float fraction, int side,
                                     float t) {
  std::vector<BarVertex> out;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (!(fraction > 0.0f) || place.layout == nullptr || !piece_exists(piece)) return out;
  const BarLayout& L = *place.layout;
  const float P = static_cast<float>(place.P);
  const float ri = L.orb_ri;
  if (!(ri > 0.0f)) return out;
  // The liquid's rest height, with y growing downwards: for a radius of 50 and a fraction of 0.25
  // it is 25 below the centre, and a full orb reaches 50 above it.
  const float level = L.orb.y + ri - 2.0f * ri * fraction;
  // The offset keeps the two halves from waving in step. draw_bar_orb repeats this formula and the
  // wave's, so all of them must change together.
  const float phase = kPi * t + (side == 1 ? 1.7f : 0.0f);
  const auto wave = [&](float ax) {
    const float u = (ax - L.orb.x) / ri * kPi;
    // Two sine waves of different lengths, together at most 1.45·P from the rest height.
    return level + P * std::sin(1.4f * u + phase) + 0.45f * P * std::sin(3.1f * u - 1.3f * phase);
  };
  // Each half reaches 6 art units past the middle, so the two strips overlap there and leave no
  // gap.
  const float start = side == 1 ? L.orb.x - 6.0f : L.orb.x - ri - 4.0f;
  const float end = side == -1 ? L.orb.x + 6.0f : L.orb.x + ri + 4.0f;
  const int columns = std::min(96, static_cast<int>(std::ceil((end - start) / P)));
  if (columns < 1) return out;
  const BarSourceRect cell = bar_frame_cell(piece, static_cast<int>(12.0f * t) % std::max(piece.n, 1));
  const float left = L.orb.x + piece.x;
  const float top = L.orb.y + piece.y;
  const float right = left + piece.w;
  const float bottom = top + piece.h;
  out.reserve(static_cast<std::size_t>(columns + 1) * 2);
  for (int i = 0; i <= columns; ++i) {
    // There is one more edge than there are columns, so the last edge reuses the last column's
    // height.
    const int column = std::min(i, columns - 1);
    // Position and texture coordinates are both derived from the clamped values, so the strip
    // can't sample outside the piece's current frame cell.
    const float height = std::clamp(wave(start + (static_cast<float>(column) + 0.5f) * P), top, bottom);
    const float ax = std::clamp(start + static_cast<float>(i) * P, left, right);
    const float u = static_cast<float>(cell.x) + (ax - left);
    out.push_back({place.screen_x(ax), place.screen_y(height), u, static_cast<float>(cell.y) + (height - top), kWhite});
    out.push_back({place.screen_x(ax), place.screen_y(bottom), u, static_cast<float>(cell.y) + piece.h, kWhite});
  }
  return out;
}

// Draws the liquid, then a light line on its surface. The line is skipped close to empty and full,
// where the orb is too narrow for it.
void draw_bar_orb(IRenderer& renderer, BarOutput& out, const BarPlacement& place, const BarPiece& piece,
                  float fraction, int side, float t) {
  const auto strip = bar_orb_strip(place, piece, fraction, side, t);
  if (strip.empty()) return;
  out.vertices(renderer, BarPrimitive::kTriangleStrip, strip, bar_piece_texture(piece), false);
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction <= 0.02f || fraction >= 0.98f) return;
  const BarLayout& L = *place.layout;
  const float level = L.orb.y + L.orb_ri - 2.0f * L.orb_ri * fraction;
  const float dy = level - L.orb.y;
  // Half the orb's width at the liquid's height, less a margin of 3: radius 50 and a level 30 off
  // the centre give 40 - 3 = 37.
  const float c = std::sqrt(std::max(0.0f, L.orb_ri * L.orb_ri - dy * dy)) - 3.0f;
  if (c <= 4.0f) return;
  const BarPiece& surface = find_shared_bar_piece("surface");
  if (!piece_exists(surface)) return;
  float from = L.orb.x - c;
  float width = 2.0f * c;
  float sx = 0.0f;
  float sw = surface.w;
  // A half orb takes the matching half of the surface image, so the two pieces meet at the middle.
  if (side == -1) {
    width = c;
    sw = surface.w / 2.0f;
  } else if (side == 1) {
    from = L.orb.x;
    width = c;
    sx = surface.w / 2.0f;
    sw = surface.w / 2.0f;
  }
  // The wave height at the middle of the span, as the strip computes it.
  const float P = static_cast<float>(place.P);
  const float mid = from + width / 2.0f;
  const float u = (mid - L.orb.x) / L.orb_ri * kPi;
  const float phase = kPi * t + (side == 1 ? 1.7f : 0.0f);
  const float wave = level + P * std::sin(1.4f * u + phase) + 0.45f * P * std::sin(3.1f * u - 1.3f * phase);
  const BarSourceRect cell = bar_frame_cell(surface, 0);
  draw_bar_piece_region(renderer, surface, static_cast<float>(cell.x) + sx, static_cast<float>(cell.y), sw, surface.h,
                        place.screen_x(from), place.screen_y(wave - surface.h / 2.0f), width * place.s,
                        surface.h * place.s, 0.9f, true);
}

// Paints the player's frame at a fixed 6-pixel margin and scale 1 / P, untouched by the small-bar
// setting; unit_frame_rect reports the same place. The portrait goes between the back and the
// front piece, so the front can cover its rim.
void draw_unit_frame(IRenderer& renderer, ButtonBarHost& host, BarOutput& out, const BarFrameInput& in) {
  const UnitFrame& uf = bar_unit_frame();
  const int Pi = std::max(bar_art_scale(), 1);
  const float P = static_cast<float>(Pi);
  const float s = 1.0f / P;
  const BarVitals v = host.vitals();
  const auto draw = [&](const char* name, const std::optional<BarClip>& clip) {
    draw_bar_piece(renderer, find_shared_bar_piece(name), 6.0f, 6.0f, s, 0.0f, 0.0f, 1.0f, 0, clip, false);
  };
  const auto fill_clip = [&](const BarBox& box, float fraction) {
    return BarClip{6.0f, 6.0f, 6.0f + (box.x0 + fraction * (box.x1 - box.x0)) * s, 6.0f + uf.H * s};
  };
  draw("uf_frame", std::nullopt);
  draw(v.poisoned ? "uf_hp_poison" : "uf_hp", fill_clip(uf.hp_bar, clamp_ratio(v.hp, v.max_hp)));
  draw("uf_mp", fill_clip(uf.mp_bar, clamp_ratio(v.mp, v.max_mp)));
  const int side = static_cast<int>(2.0f * uf.portrait_ri / P);
  // 1.41421 times the outer radius is the side of the square that fits inside that circle. The
  // inset is half of what the portrait exceeds it by: radii 40 and 44 at P = 2 give (80 - 62.2) ·
  // 0.5 / 2, cut to 4.
  const int inset = std::max(0, static_cast<int>((2.0f * uf.portrait_ri - 1.41421f * uf.portrait_ro) * 0.5f / P));
  host.draw_portrait(static_cast<int>((uf.portrait.x - uf.portrait_ri) / P + 6.0f),
                     static_cast<int>((uf.portrait.y - uf.portrait_ri) / P + 6.0f), side, v.character_type,
                     v.appearance, inset);
  draw("uf_front", std::nullopt);
  const RgbaColor white{255, 255, 255, 255};
  // As on the bar: texts only for the outlines the art gives, inside the frame.
  const BarRect panel = on_screen({6.0f, 6.0f, uf.W * s, uf.H * s});
  const auto text = [&](const std::string& t, float x, float y, int align, int size) {
    const BarPoint at = text_anchor_inside(panel, t, size, align, x, y);
    out.text(renderer, t, at.x, at.y, align, size, white);
  };
  if (!bar_box_empty(uf.hp_bar)) {
    text(fraction_text(v.hp, v.max_hp), 6.0f + (uf.hp_bar.x0 + 7 * P) * s,
         6.0f + (uf.hp_bar.y0 + uf.hp_bar.y1) * 0.5f * s, -1, 12);
  }
  if (!bar_box_empty(uf.mp_bar)) {
    text(fraction_text(v.mp, v.max_mp), 6.0f + (uf.mp_bar.x0 + 7 * P) * s,
         6.0f + (uf.mp_bar.y0 + uf.mp_bar.y1) * 0.5f * s, -1, 12);
  }
  if (uf.W > 0.0f && uf.H > 0.0f) {
    // Levels of three digits use a smaller size.
    text(std::to_string(v.level), 6.0f + uf.level.x * s, 6.0f + uf.level.y * s, 0, v.level < 100 ? 13 : 12);
  }
  if (in.mouse_x >= 6.0f && in.mouse_x < 6.0f + uf.W / P && in.mouse_y >= 6.0f && in.mouse_y < 6.0f + uf.H / P) {
    const int text_height = 12;
    out.tooltip(v.name + "  Lv " + std::to_string(v.level), uf.portrait.x / P + 6.0f,
                static_cast<float>(text_height + static_cast<int>(uf.H / P + 6.0f) + 17));
  }
}

// Draws one frame of the bar and reports its rectangle. On false neither rect_out nor the reserve
// is touched, so the caller must not read the rectangle then. A collapsed bar draws its tab and
// returns early, but keeps the unit frame in the compact variant.
bool draw_button_bar(IRenderer& renderer, ButtonBarHost& host, const BarFrameInput& in, BarOutput& out,
                     int rect_out[4]) {
  if (!bar_active(host) || !host.has_player()) return false;
  auto& screen = qm::shared::render::get_screen_layout();
  const BarPlacement place = place_bar(host);
  const BarLayout& L = *place.layout;
  const float P = static_cast<float>(place.P);
  Frame fr{renderer, host, out, in, place, L, host.vitals(), BarHit{}, 0.0f, false, BarRect{}};
  fr.t = static_cast<float>(static_cast<double>(in.now) / 1000.0);
  // Tested once with the placement that is drawn, so highlights and tooltip speak of the same
  // part.
  fr.hit = bar_hit_test(host, place, in.mouse_x, in.mouse_y);
  fr.dragging = in.press_state == 3 && (in.held_type == 2 || in.held_type == 3 || in.held_type == 4);
  const BarVitals& v = fr.v;
  const float exp_fraction = v.next_level_exp > 0 ? std::min(1.0f, clamp_ratio(static_cast<double>(v.experience),
                                                                                static_cast<double>(v.next_level_exp)))
                                                  : 0.0f;

  if (bar_is_collapsed()) {
    const BarRect tab = bar_tab_rect();
    const BarPiece& piece = find_shared_bar_piece("tab");
    const bool over = tab.contains(in.mouse_x, in.mouse_y);
    // The piece adds its own offset when drawn, so this is the origin without it, as in
    // bar_tab_rect.
    const float tab_ox = std::floor(static_cast<float>(screen.logical_width) / 2.0f);
    const float tab_oy = static_cast<float>(screen.logical_height) - (piece.y + piece.h) / P;
    draw_bar_piece(renderer, find_shared_bar_piece(over ? "tab_hover" : "tab"), tab_ox, tab_oy, 1.0f / P, 0.0f, 0.0f,
                   1.0f, 0, std::nullopt, false);
    rect_out[0] = static_cast<std::int16_t>(tab.x);
    rect_out[1] = static_cast<std::int16_t>(tab.y);
    rect_out[2] = static_cast<std::int16_t>(tab.w);
    rect_out[3] = static_cast<std::int16_t>(tab.h);
    screen.bottom_hud_reserve = reserve_or_default(tab.h);
    if (place.variant) draw_unit_frame(renderer, host, out, in);
    if (over) out.tooltip("Show the bar", tab.x + tab.w / 2.0f, tab.y + 5.0f);
    return true;
  }

  rect_out[0] = static_cast<std::int16_t>(place.ox);
  rect_out[1] = static_cast<std::int16_t>(place.oy);
  rect_out[2] = static_cast<std::int16_t>(L.W * place.s);
  rect_out[3] = static_cast<std::int16_t>(L.H * place.s);
  // Must be set before the first text, since every text is moved into this rectangle.
  fr.panel = on_screen({place.ox, place.oy, L.W * place.s, L.H * place.s});
  // The reserve needn't cover the whole art: it starts 8·P above the first slot in the variant,
  // else 16·P below the orb's centre. With H = 200, orb.y = 60, P = 2 and s = 0.5 it is (200 - 92)
  // · 0.5 = 54.
  const float top = place.variant ? (L.slots.empty() ? 0.0f : L.slots[0].y) - 8.0f * P : L.orb.y + 16.0f * P;
  screen.bottom_hud_reserve = reserve_or_default((L.H - top) * place.s);

  fr.piece(find_sized_bar_piece(place.n, place.variant, "frame"), 0.0f, 0.0f);
  if (L.has_bars) {
    draw_fill(fr, find_shared_bar_piece(v.poisoned ? "hp_poison" : "hp"), L.hp_bar, clamp_ratio(v.hp, v.max_hp), false);
    draw_fill(fr, find_shared_bar_piece("mp"), L.mp_bar, clamp_ratio(v.mp, v.max_mp), true);
    draw_fill(fr, find_shared_bar_piece("sp"), L.sp_bar, clamp_ratio(v.sp, v.max_sp), false);
  }
  // Outside the has_bars test, because both styles show experience.
  draw_fill(fr, find_sized_bar_piece(place.n, place.variant, "exp_gold"), L.exp_bar, exp_fraction, false);
  if (place.variant) {
    // The compact orb is whole and shows stamina; the other is split, health on the left and mana
    // on the right.
    draw_bar_orb(renderer, out, place, find_shared_bar_piece("orb_sp"), clamp_ratio(v.sp, v.max_sp), 0, fr.t);
  } else {
    draw_bar_orb(renderer, out, place, find_shared_bar_piece(v.poisoned ? "orb_poison" : "orb_hp"),
                 clamp_ratio(v.hp, v.max_hp), -1, fr.t);
    draw_bar_orb(renderer, out, place, find_shared_bar_piece("orb_mp"), clamp_ratio(v.mp, v.max_mp), 1, fr.t);
  }
  draw_sockets(fr);
  draw_texts(fr, exp_fraction);
  draw_slots(fr);
  draw_combat(fr);
  draw_buttons(fr);
  draw_size_controls(fr);
  if (place.variant) draw_unit_frame(renderer, host, out, in);
  // The tooltip and the dragged icon come last so that no part of the bar is painted over them.
  draw_tooltip(fr, exp_fraction);
  draw_ghost(fr);
  return true;
}

}  // namespace qm::hud
