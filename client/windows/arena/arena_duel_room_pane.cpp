// The arena window's duel room: the two team columns with their members,
// wagers and invitation boxes, the prize pool, and the buttons of the
// forming and wagering phases.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_duel_room.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_portrait.h"
#include "client/windows/arena/arena_preview.h"
#include "client/windows/arena/arena_room_texts.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/arena_wager_item.h"
#include "client/windows/arena/arena_window_texts.h"
#include "client/windows/arena/dialog_box_pvp_arena.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/items/item_tooltip.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
namespace text = arena_room_text;

constexpr int kPaneW = 560;
constexpr std::uint8_t kLeftMiddle = 4;
constexpr std::uint8_t kCentreMiddle = 5;
constexpr int kEventColour = 10;

// Colours here are packed 0xAARRGGBB, so a first byte below FF, as in kSlotFill, makes them
// translucent.
constexpr std::uint32_t kBright = 0xFFEAE4D8;
constexpr std::uint32_t kNormal = 0xFFC8C0B2;
constexpr std::uint32_t kDim = 0xFF969086;
constexpr std::uint32_t kFaint = 0xFF69645E;
constexpr std::uint32_t kCaption = 0xFFB9B3AB;
constexpr std::uint32_t kGreen = 0xFF82CD78;
// Indexed by column number: 0 for team A, 1 for team B.
constexpr std::uint32_t kTeamColour[2] = {0xFFE25C48, 0xFF50A0F0};
constexpr std::uint32_t kSlotFill = 0x8C000000;
constexpr std::uint32_t kSlotFrameFull = 0xCDD4AA5A;
constexpr std::uint32_t kSlotFrameEmpty = 0xFF383C3E;
constexpr std::uint32_t kDashIdle = 0xFF464A4C;
constexpr std::uint32_t kNameBoxFill = 0xFF0A0805;

// The button and checkbox positions that follow are used by both draw_duel_room and
// click_duel_room, so what is drawn and what reacts to a click move together.
constexpr int kButtonW = 112;
constexpr int kButtonH = 24;
constexpr int kGoldButtonX = 12;
constexpr int kReadyButtonX = 316;
constexpr int kExitButtonX = 436;
constexpr int kSpectatorBoxX = 174;
constexpr int kSpectatorBoxY = 81;
constexpr int kSpectatorBoxW = 200;
constexpr int kSpectatorBoxH = 13;
constexpr int kInviteButtonDx = 152;
constexpr int kInviteButtonW = 78;
constexpr int kInviteButtonH = 22;
constexpr int kInviteCharacters = 10;
// A nine-digit amount, at most 999,999,999, fits a signed 32-bit integer; ten digits might not.
constexpr int kGoldCharacters = 9;

RgbaColor argb_colour(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb),
          static_cast<std::uint8_t>(argb >> 24)};
}
// Replaces the alpha instead of scaling it; the clamp keeps a value such as 300 from being cut to
// its low byte.
std::uint32_t with_alpha(std::uint32_t argb, int alpha) {
  return (argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24);
}
// Silently draws nothing without a renderer or for an empty size.
void fill(int x, int y, int w, int h, std::uint32_t argb) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr || w <= 0 || h <= 0) return;
  const RgbaColor c = argb_colour(argb);
  r->fill_rect(x, y, w, h, &c);
}
void frame(int x, int y, int w, int h, std::uint32_t argb) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const RgbaColor c = argb_colour(argb);
  r->draw_rect(x, y, w, h, &c, 1);
}
// Dashes of 4 pixels every 7 along all four edges.
void dashed_frame(int x, int y, int w, int h, std::uint32_t argb) {
  for (int d = 0; d < w; d += 7) {
    // Shortens the last dash so that it stays inside the frame: at width 240 the dash at 238 is 2
    // pixels long.
    const int len = std::min(4, w - d);
    fill(x + d, y, len, 1, argb);
    fill(x + d, y + h - 1, len, 1, argb);
  }
  for (int d = 0; d < h; d += 7) {
    const int len = std::min(4, h - d);
    fill(x, y + d, 1, len, argb);
    fill(x + w - 1, y + d, 1, len, argb);
  }
}

// The right and bottom edges are excluded, so two rectangles that touch can't both claim a pixel.
bool inside(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }
void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }
const char* tr(const char* t) { return qm::shared::text::translate_text(t); }

// The length is bounded because a name filling the whole field has no terminating NUL.
std::string name_of(const ArenaMemberRecord& m) { return std::string(m.name, ::strnlen(m.name, kArenaNameBytes)); }

// Caps the record's count at the array size, so a larger count can't lead the loops past the
// members.
int looked_at_slots(const ArenaRoomRecord& room) {
  return std::min<int>(room.slot_count, static_cast<int>(kArenaMemberSlots));
}

// The slot must lie below the member's item count and hold an id that isn't negative. The count is
// tested first.
bool item_present(const ArenaMemberRecord& m, std::size_t k) {
  return k < m.wagered_item_count && m.wagered_items[k].item_id >= 0;
}

}  // namespace

// Computed afresh by both drawing and clicking, so one set of numbers decides where rows and
// buttons are. In both modes vs_top + 15 is the middle of the rows: 227 for two rows from 150 to
// 304, 206 for one row from 150 to 262.
DuelRoomLayout duel_room_layout(int mode) {
  DuelRoomLayout l;
  if (mode == 1) {
    l.pane_height = 372;
    l.row_height = 74;
    l.name_box_right = 148;
    l.wager_slot_size = 22;
    l.wager_first_left = 156;
    l.wager_step = 26;
    l.wager_slots_at_bottom = false;
    l.gold_icon_dx = 156;
    l.gold_icon_dy = 44;
    l.vs_top = 212;
    l.icon_inset = 11;
    l.waiting_dy = 29;
  } else {
    l.pane_height = 330;
    l.row_height = 112;
    l.name_box_right = 230;
    l.wager_slot_size = 24;
    l.wager_first_left = 10;
    l.wager_step = 28;
    l.wager_slots_at_bottom = true;
    l.gold_icon_dx = 102;
    l.gold_icon_dy = 92;
    l.vs_top = 191;
    // Half the slot size, as in the other mode, so that the icon is placed at the slot's centre.
    l.icon_inset = 12;
    l.waiting_dy = 48;
  }
  // Leaves 6 pixels between rows: with height 74 the second row starts 80 below the first.
  l.row_step = l.row_height + 6;
  // The cap matters for the tall row: 0.27 * 112 would be 30.24 and becomes 20, while 0.27 * 74 is
  // 19.98 and stays.
  l.portrait_radius = std::min(0.27f * static_cast<float>(l.row_height), 20.0f);
  return l;
}

// Positions in a column are not slot numbers, so callers need both the slot and its place in the
// list.
DuelColumns duel_room_columns(const ArenaRoomRecord& room) {
  DuelColumns out;
  for (int j = 0; j < looked_at_slots(room); ++j) {
    const ArenaMemberRecord& m = room.members[static_cast<std::size_t>(j)];
    int team = 0;
    if (m.occupied != 0) {
      // A nonzero team byte of whatever value means column 1, which keeps the index below within
      // the two lists.
      team = m.team == 0 ? 0 : 1;
    } else {
      // In mode 1 empty slots 0 and 1 belong to team A and 2 and 3 to team B; otherwise slot 0 is
      // team A's and the rest are team B's.
      team = (room.mode == 1 ? j >= 2 : j != 0) ? 1 : 0;
    }
    out.slots[team].push_back(j);
  }
  return out;
}

bool duel_owner(const ArenaRoomRecord& room) { return room.own_slot == 0; }

// Slot 0 is the owner and is not asked. The range is tested before own_slot is used as an index,
// so this order has to stay.
bool duel_invited(const ArenaRoomRecord& room) {
  return room.phase == kArenaPhaseForming && room.own_slot >= 1 && room.own_slot <= 3 &&
         room.members[room.own_slot].accepted == 0;
}

bool duel_wager_present(const ArenaRoomRecord& room) {
  // A number past 3 belongs to no member, so it counts as no wager and must not reach the array.
  if (room.own_slot > 3) return false;
  const ArenaMemberRecord& m = room.members[room.own_slot];
  if (m.wagered_gold > 0) return true;
  for (const ArenaWagerItem& item : m.wagered_items) {
    if (item.item_id >= 0) return true;
  }
  return false;
}

// Sums what the records say without looking at occupied. The items come from each member's count,
// and gold is added in 64 bits.
DuelPrizePool duel_prize_pool(const ArenaRoomRecord& room) {
  DuelPrizePool pool;
  for (int j = 0; j < looked_at_slots(room); ++j) {
    pool.gold += room.members[static_cast<std::size_t>(j)].wagered_gold;
    pool.items += room.members[static_cast<std::size_t>(j)].wagered_item_count;
  }
  return pool;
}

// Draws from the current room record on each call and sends nothing. Any change of position, phase
// test or button order here needs the same change in click_duel_room, which works out the same
// rectangles on its own.
void DialogBox_PvpArena::draw_duel_room() {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const DuelRoomLayout l = duel_room_layout(room.mode);
  const int P = l.pane_height;
  const int H = l.row_height;
  const float r = l.portrait_radius;
  // Top of the button row: 336 below the window's top in mode 1, 294 otherwise. With 24-pixel
  // buttons it leaves 12 pixels to the pane's bottom.
  const int b = y + P - 36;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const std::uint32_t accent = arena_accent_colour();
  const std::uint32_t now = now_ms();
  const bool owner = duel_owner(room);
  const bool forming = room.phase == kArenaPhaseForming;
  const bool wagering = room.phase == kArenaPhaseWagering;
  const auto* input = qm::shared::render::get_input();
  // Affects the pressed look alone; the actions are taken in click_duel_room.
  const bool held = input != nullptr && input->is_mouse_down(0);

  const IntRect close_box = window_close_button_rect(kPaneW, kHeaderHeight);
  draw_window_body(renderer, x, y, kPaneW, static_cast<float>(P), true);
  draw_window_header(renderer, x, y, kPaneW, "Duel Room",
                     inside(mx, my, x + close_box.x, y + close_box.y, close_box.width, close_box.height),
                     kHeaderHeight, true, nullptr);

  const int row = arena_map_row(room.arena);
  const ArenaMapInfo& arena = arena_map_table[static_cast<std::size_t>(row)];
  if (game != nullptr) {
    // Confines the theme's hook to the map preview. The closing brace puts the previous hook back
    // before the texts and rows are drawn.
    const RecolorScope themed(true);
    draw_arena_map_preview(*game, row, x + 12, y + 42, 150, 84, false, true, 0.35f);
  }

  const std::string heading = to_upper_title(arena.short_name) + text::kDot + to_upper_title(arena.display_name);
  draw_label(-3, x + 174, y + 52, 374, heading.c_str(), kBright, 14, kLeftMiddle, true);
  // The index is forced to 0 or 1 in the same way as duel_room_layout picks its mode, so an
  // unknown mode value can't leave the name table.
  const std::string terms = std::string(arena_text::kModeNames[room.mode == 1 ? 1 : 0]) + text::kDot +
                            tr(text::kWinFirstTo) + " " + std::to_string(room.rounds_to_win) + " " +
                            tr(room.rounds_to_win == 1 ? text::kRound : text::kRounds);
  draw_label(0, x + 174, y + 70, 374, terms.c_str(), kCaption, 11, kLeftMiddle, true);
  // The same condition as in click_duel_room; everyone else gets the setting as plain text.
  if (owner && (forming || wagering)) {
    const bool hovered = inside(mx, my, x + kSpectatorBoxX, y + kSpectatorBoxY, kSpectatorBoxW, kSpectatorBoxH);
    draw_skin_checkbox(renderer, x + kSpectatorBoxX, y + kSpectatorBoxY, 12, room.spectators_allowed != 0, hovered,
                       hovered && held);
    draw_label(0, x + 192, y + 87, 200, tr(text::kAllowSpectators), hovered ? kBright : kNormal, 11, kLeftMiddle, true);
  } else {
    const std::string line = std::string(tr(text::kSpectators)) + ": " +
                             tr(room.spectators_allowed != 0 ? text::kAllowed : text::kNotAllowed);
    draw_label(0, x + 174, y + 87, 374, line.c_str(), kDim, 11, kLeftMiddle, true);
  }
  const DuelPrizePool pool = duel_prize_pool(room);
  const std::string prize = std::string(tr(text::kPrizePool)) + ": " + std::to_string(pool.gold) + " " +
                            tr(text::kGold) + text::kDot + std::to_string(pool.items) + " " + tr(text::kItems);
  draw_label(0, x + 174, y + 104, 374, prize.c_str(), kNormal, 11, kLeftMiddle, true);

  // Remembers the hovered item until everything else is drawn, or later rows and buttons would
  // cover its tooltip. It points into the room record and is used within this call.
  const ArenaWagerItem* tooltip_item = nullptr;
  const DuelColumns columns = duel_room_columns(room);
  for (int team = 0; team < 2; ++team) {
    const int col = x + kDuelColumnLeft[team];
    draw_label(-3, col, y + 132 + 9, kDuelColumnWidth, text::kTeamNames[team], kTeamColour[team], 10, kCentreMiddle,
               false);
    int k = 0;
    for (const int j : columns.slots[team]) {
      const int t = y + kDuelRowsTop + k * l.row_step;
      // Advanced here because the branch for an occupied slot leaves the body early with continue.
      ++k;
      const ArenaMemberRecord& m = room.members[static_cast<std::size_t>(j)];
      if (m.occupied != 0) {
        // Without a game the row background and portrait are left out, but the name, status and
        // wager boxes still appear.
        if (game != nullptr) {
          draw_list_row(*game, col, t, kDuelColumnWidth, H, false, j == room.own_slot);
          draw_fighter_portrait(*game, m, j, col + 10 + r, t + 10 + r, 2 * r, kTeamColour[team], now, now);
        }
        // Past the portrait, with 10 pixels on either side of it. In the single-row layout that is
        // 40 + 20 = 60 from the column's left, leaving 230 - 60 = 170 for the name.
        const int text_x = col + static_cast<int>(2 * r) + 20;
        const int text_w = l.name_box_right - static_cast<int>(2 * r) - 20;
        std::string name = name_of(m);
        if (j == room.own_slot) name += std::string("  (") + tr(text::kYou) + ")";
        draw_label(-3, text_x, t + 4 + 10, text_w, name.c_str(), kBright, 12, kLeftMiddle, true);
        std::string status;
        // While the room is forming the line tells whether the invitation was accepted; in the
        // other phases it tells whether the member is ready.
        if (forming) {
          status = tr(m.accepted != 0 ? text::kAccepted : text::kInvited);
        } else {
          status = m.ready != 0 ? to_upper_title(text::kReady) : std::string(tr(text::kWaiting));
        }
        // The second half counts only when ready is 0, where it amounts to accepted being nonzero.
        // Green thus means ready, or accepted while forming.
        const bool green = m.ready != 0 || (forming && m.ready != m.accepted);
        draw_label(0, text_x, t + 21 + 9.5f, text_w, status.c_str(), green ? kGreen : kDim, 11, kLeftMiddle, true);
        // At the bottom, a 24-pixel slot starts 32 above the row's end and leaves 8 pixels below
        // it.
        const int slot_top = l.wager_slots_at_bottom ? t + H - 32 : t + 9;
        for (std::size_t w = 0; w < kArenaWagerSlots; ++w) {
          const int sx = col + l.wager_first_left + static_cast<int>(w) * l.wager_step;
          const bool present = item_present(m, w);
          fill(sx, slot_top, l.wager_slot_size, l.wager_slot_size, kSlotFill);
          frame(sx, slot_top, l.wager_slot_size, l.wager_slot_size, present ? kSlotFrameFull : kSlotFrameEmpty);
          // Empty slots get their box and frame, but no icon and no tooltip.
          if (!present) continue;
          if (game != nullptr) draw_wager_item_icon(*game, m.wagered_items[w], sx + l.icon_inset, slot_top + l.icon_inset);
          if (inside(mx, my, sx, slot_top, l.wager_slot_size, l.wager_slot_size)) tooltip_item = &m.wagered_items[w];
        }
        const int icon_x = col + l.gold_icon_dx;
        const int icon_y = t + l.gold_icon_dy;
        // The returned width places the amount directly after the icon.
        const int icon_w = draw_currency_icon(game, currency::kGold, icon_x, icon_y, 12, 1.0f);
        const std::string gold = std::to_string(m.wagered_gold);
        draw_label(0, icon_x + icon_w, icon_y - 8 + 9.5f, 120, gold.c_str(), kNormal, 11, kLeftMiddle, true);
        continue;
      }
      // The name entry is tied to a slot number, so the highlight stays with that slot whichever
      // row it is drawn in.
      const bool typing_here = invite_input_active && invite_slot == j;
      const bool hovered_row = inside(mx, my, col, t, kDuelColumnWidth, H);
      // The conditional operator binds more loosely than ||, so the whole test chooses the colour:
      // accent for the slot being typed in or for one the owner can invite to under the mouse.
      dashed_frame(col, t, kDuelColumnWidth, H, typing_here || (owner && forming && hovered_row) ? accent : kDashIdle);
      if (owner && forming) {
        const std::string caption = to_upper_title(text::kInvitePlayer);
        draw_label(-3, col, t + H / 2 - 26 + 9, kDuelColumnWidth, caption.c_str(), kCaption, 10, kCentreMiddle, false);
        fill(col + 10, t + H / 2 - 4, 136, 20, kNameBoxFill);
        if (typing_here) {
          frame(col + 10, t + H / 2 - 4, 136, 20, with_alpha(accent, 220));
          // Repeated on each draw so that the text field follows the window when it moves. The
          // offsets match those given to start_input in click_duel_room.
          text_input_manager::instance().set_position(col + 15, t + H / 2 - 1);
        } else {
          frame(col + 10, t + H / 2 - 4, 136, 20, kDashIdle);
          draw_label(0, col + 16, t + H / 2 - 3 + 9.5f, 128, tr(text::kTypeName), kFaint, 11, kLeftMiddle, true);
        }
        const int bx = col + kInviteButtonDx;
        const int by = t + H / 2 - 5;
        const bool over_button = inside(mx, my, bx, by, kInviteButtonW, kInviteButtonH);
        // The background call returns the label colour that suits the button's state, so it has to
        // run before the style is filled in.
        const RgbaColor label_colour =
            draw_skin_button_bg(renderer, bx, by, kInviteButtonW, kInviteButtonH, over_button, over_button && held, true,
                                false);
        const std::string label = to_upper_title(text::kInvite);
        qm::shared::text::TextStyle style;
        style.color = label_colour;
        style.size = skin_button_label_size(label.c_str(), kInviteButtonW);
        qm::shared::text::draw_text_in_rect(font_for_text(-3, label.c_str()), bx, by, kInviteButtonW, kInviteButtonH,
                                            label.c_str(), &style, kCentreMiddle);
      } else {
        const std::string waiting = to_upper_title(text::kWaitingForPlayer);
        draw_label(-3, col, t + l.waiting_dy + 9.5f, kDuelColumnWidth, waiting.c_str(), kFaint, 11, kCentreMiddle,
                   false);
      }
    }
  }

  draw_label(-3, x + 12, y + l.vs_top + 15, 536, text::kVs, accent, 22, kCentreMiddle, true);

  const IntRect gold_button{x + kGoldButtonX, b, kButtonW, kButtonH};
  const IntRect ready_button{x + kReadyButtonX, b, kButtonW, kButtonH};
  const IntRect exit_button{x + kExitButtonX, b, kButtonW, kButtonH};
  const auto over = [&](const IntRect& rect) { return inside(mx, my, rect.x, rect.y, rect.width, rect.height); };
  // The three branches exclude each other, since duel_invited needs the forming phase. Each one
  // shows the buttons that click_duel_room accepts in that state.
  if (wagering) {
    draw_label(0, x + 12, b - 11, 536, tr(text::kDragHint), kDim, 10, kLeftMiddle, true);
    // One button opens the gold entry and then confirms it, so its caption follows
    // gold_input_active.
    draw_currency_button(game, gold_button.x, gold_button.y, gold_button.width, gold_button.height,
                         gold_input_active ? text::kConfirmGold : text::kBetGold, over(gold_button), true, false);
    // Ready stays greyed out until the player's own slot holds gold or an item.
    const bool can_ready = duel_wager_present(room);
    draw_skin_button(renderer, ready_button, text::kReady, can_ready && over(ready_button), can_ready, false);
    draw_skin_button(renderer, exit_button, text::kExit, over(exit_button), true, false);
  } else if (duel_invited(room)) {
    draw_label(0, x + 12, b - 11, 536, tr(text::kBeenInvited), kBright, 11, kLeftMiddle, true);
    // Accept and Reject take the places of Ready and Exit, so the click code must test for an
    // invitation before it reads those places as Ready and Exit.
    draw_skin_button(renderer, ready_button, arena_text::kAccept, over(ready_button), true, false);
    draw_skin_button(renderer, exit_button, arena_text::kReject, over(exit_button), true, false);
  } else {
    // Shown to an owner or an accepted member while forming, and in phases other than the two
    // handled here; leaving is then the one button offered.
    draw_label(0, x + 12, b + 12, 416, tr(owner ? text::kInviteOpponent : arena_text::kWaitingForOthers), kDim, 11,
               kLeftMiddle, true);
    draw_skin_button(renderer, exit_button, text::kExit, over(exit_button), true, false);
  }

  if (tooltip_item != nullptr && game != nullptr) {
    ItemTooltip tip;
    const CItem* definition = nullptr;
    // Nothing is drawn when the tooltip can't be built. The offset keeps it clear of the pointer.
    if (build_wager_item_tooltip(*game, *tooltip_item, tip, definition)) tip.draw(mx + 18, my + 14, renderer);
  }
}

// Every path returns true, including clicks that hit nothing. The tests run in order: spectator
// box, the owner's empty slots, the answer to an invitation, Exit, then the wagering buttons.
bool DialogBox_PvpArena::click_duel_room() {
  const DuelRoomLayout l = duel_room_layout(room.mode);
  const int P = l.pane_height;
  const int H = l.row_height;
  const int b = y + P - 36;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool owner = duel_owner(room);
  const bool forming = room.phase == kArenaPhaseForming;
  const bool wagering = room.phase == kArenaPhaseWagering;

  if (owner && (forming || wagering) &&
      inside(mx, my, x + kSpectatorBoxX, y + kSpectatorBoxY, kSpectatorBoxW, kSpectatorBoxH)) {
    // Asks for the opposite of the stored setting and leaves the record alone, so the checkbox
    // keeps its state until the record itself changes.
    send_command(kArenaOpSetSpectators, room.spectators_allowed != 0 ? 0 : 1);
    return true;
  }
  if (owner && forming) {
    // Walks the slots exactly as the drawing does. The row counter must also advance for occupied
    // slots, or the empty ones below would be looked for one row too high.
    const DuelColumns columns = duel_room_columns(room);
    for (int team = 0; team < 2; ++team) {
      const int col = x + kDuelColumnLeft[team];
      int k = 0;
      for (const int j : columns.slots[team]) {
        const int t = y + kDuelRowsTop + k * l.row_step;
        ++k;
        if (room.members[static_cast<std::size_t>(j)].occupied != 0) continue;
        if (!inside(mx, my, col, t, kDuelColumnWidth, H)) continue;
        // A click in the slot already being typed in keeps the text, and the name goes out when
        // the click is on the invite button. Without this case the code below would clear what was
        // typed.
        if (invite_input_active && invite_slot == j) {
          if (inside(mx, my, col + kInviteButtonDx, t + H / 2 - 5, kInviteButtonW, kInviteButtonH)) {
            commit_invite_input();
          }
          return true;
        }
        // A name typed for another slot goes out before this one is opened.
        if (invite_input_active) commit_invite_input();
        // The slot and the flag are what the drawing compares to highlight the row; the name is
        // cleared so that the entry starts empty.
        invite_slot = j;
        invite_input_active = true;
        invite_name.clear();
        text_input_manager::instance().start_input(col + 15, t + H / 2 - 1, kInviteCharacters, invite_name);
        return true;
      }
    }
  }
  const bool on_accept = inside(mx, my, x + kReadyButtonX, b, kButtonW, kButtonH);
  const bool on_exit = inside(mx, my, x + kExitButtonX, b, kButtonW, kButtonH);
  // Must come before the Exit test below: the same rectangle means Reject here and has to send an
  // answer instead of a leave command. Clicks elsewhere are swallowed while the invitation is
  // open.
  if (duel_invited(room)) {
    if (on_accept) {
      send_command(kArenaOpAnswerInvite, 1);
    } else if (on_exit) {
      send_command(kArenaOpAnswerInvite, 0);
      // Rejecting closes the window, while accepting leaves it open on the room.
      close();
    }
    return true;
  }
  // Works in every phase once no invitation is waiting for an answer.
  if (on_exit) {
    send_command(kArenaOpLeaveRoom);
    close();
    return true;
  }
  // The gold and ready buttons exist in the wagering phase alone; elsewhere their places are
  // inert.
  if (!wagering) return true;
  if (inside(mx, my, x + kGoldButtonX, b, kButtonW, kButtonH)) {
    // The second click on the button commits the amount that the first one opened the entry for.
    if (gold_input_active) {
      commit_gold_input();
    } else {
      // Both entries use the one text input manager, so a name still being typed is committed
      // before gold takes over.
      if (invite_input_active) commit_invite_input();
      gold_input_active = true;
      gold_text.clear();
      // Placed 20 pixels above the button row, since that row starts at P - 36.
      text_input_manager::instance().start_input(x + 12, y + P - 56, kGoldCharacters, gold_text, false,
                                                 text::kGoldDigits);
    }
    return true;
  }
  if (on_accept) {
    // Tested again because greying the button out when drawing does not stop a click on it.
    // Without a wager the player gets a message and no command is sent.
    if (duel_wager_present(room)) {
      send_command(kArenaOpReady, 1);
    } else {
      add_event_message(text::kMustWager, kEventColour, true);
    }
    // Played whether the click was accepted or refused.
    play_click();
  }
  return true;
}
