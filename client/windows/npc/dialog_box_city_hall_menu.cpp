// Every page draws at the window's origin; the hero page is centred when it
// opens and the confirmation sits inside it. All hit tests read the mouse
// through the window-scale mapping.
#include "client/windows/chat/format_short.h"
#include "client/windows/npc/dialog_box_city_hall_menu.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/frontend/cash_shop.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/city_hall_heroes.h"
#include "client/windows/npc/npc_texts.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr int kMenuW = 240;
constexpr int kMenuH = 194;
constexpr int kPageW = 258;
constexpr int kPageH = 339;
constexpr int kHeroW = 320;
constexpr int kHeroH = 470;
constexpr int kHeaderH = 34;
constexpr std::uint16_t kCmdPrizeGold = 2576;
constexpr std::uint16_t kCmdHeroPiece = 2589;

constexpr RgbaColor kBody{220, 222, 226, 255};
constexpr RgbaColor kLabel{200, 200, 200, 255};
constexpr RgbaColor kDisabled{90, 90, 100, 255};
constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kMuted{120, 115, 100, 255};
constexpr RgbaColor kGreen{90, 210, 90, 255};
constexpr RgbaColor kRed{200, 80, 70, 255};
constexpr RgbaColor kRowHighlight{35, 30, 20, 180};
constexpr RgbaColor kRule{80, 60, 30, 200};
constexpr RgbaColor kBarBack{18, 16, 12, 220};
constexpr RgbaColor kBarFill{160, 130, 45, 255};
constexpr RgbaColor kDimOutline{60, 50, 25, 180};
constexpr RgbaColor kCardHover{35, 30, 20, 200};
constexpr RgbaColor kCardFill{10, 10, 15, 160};
constexpr RgbaColor kInnerFill{8, 8, 14, 200};

struct MenuRow {
  const char* label;
  RgbaColor colour;
};
// Row order is shared with row_enabled and the switch in click_menu, which both go by index;
// moving a row means changing all three.
constexpr std::array<MenuRow, DialogBox_CityHallMenu::kMenuRows> kRows = {{
    {npc_text::kWantedList, {220, 50, 50, 255}},
    {npc_text::kTakePrizeGold, kLabel},
    {npc_text::kHeroEquipment, kLabel},
    {npc_text::kTeleportList, kLabel},
    {npc_text::kOathmereStore, kGold},
    {npc_text::kItemStore, kLabel},
}};

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

qm::shared::text::TextStyle style(const RgbaColor& c, int effect = 3) {
  qm::shared::text::TextStyle s;
  s.color = c;
  s.effect = effect;
  return s;
}

void centred(int x, int y, int w, int h, const std::string& t, const RgbaColor& c, int effect = 3) {
  const auto s = style(c, effect);
  qm::shared::text::draw_text_in_rect(0, x, y, w, h, t.c_str(), &s, 1);
}

// Text beyond 95 characters is cut. Patterns may take one or two ints; a second value the pattern
// does not use is ignored.
std::string printf_text(const char* pattern, int a, int b = 0) {
  char out[96];
  std::snprintf(out, sizeof out, pattern, a, b);
  return out;
}

void fill(int x, int y, int w, int h, const RgbaColor& c) {
  if (auto* r = renderer()) r->fill_rect(x, y, w, h, &c);
}
void outline(int x, int y, int w, int h, const RgbaColor& c) {
  if (auto* r = renderer()) r->draw_rect(x, y, w, h, &c, 1);
}

// The close button's rectangle comes relative to the header's corner, so the origin is added
// before the test.
bool close_hovered(int x, int y, int w, int header) {
  const IntRect c = window_close_button_rect(static_cast<float>(w), static_cast<float>(header));
  return mouse_in_rect(x + c.x, y + c.y, c.width, c.height);
}

}  // namespace

void CGame::set_city_hall_page(std::uint8_t page) {
  DialogManager* dialogs = get_dialog_manager();
  // A missing window or one of another type is left alone. Only `page` changes: on_enable puts the
  // menu back, so the page has to be set after the window is enabled.
  auto* window = dialogs != nullptr ? dynamic_cast<DialogBox_CityHallMenu*>(dialogs->get_dialog(13)) : nullptr;
  if (window != nullptr) window->page = page;
}

void CGame::set_player_town_flags(std::uint8_t side, std::uint8_t citizen, std::uint8_t civilian) {
  if (player == nullptr) return;
  // This flag also feeds variant_index, so it decides which ids the hero page shows and buys.
  player->is_vuzariv = side;
  player->is_citizen = citizen;
  player->is_hunter = civilian;
}

DialogBox_CityHallMenu::DialogBox_CityHallMenu(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(497, 57, kPageW, kPageH);
}

// Each enabling starts at the menu, while the chosen set tab is kept from before.
bool DialogBox_CityHallMenu::on_enable(int, std::int64_t, int, const char*) {
  page = kMenu;
  return true;
}

int DialogBox_CityHallMenu::variant() const {
  const CPlayer* p = player();
  return p != nullptr ? city_hall::variant_index(p->is_vuzariv, p->appearance_type) : 0;
}

// Shared by draw_menu and click_menu, so a greyed row is also a row that does nothing. The hero
// row opens at 100 EK, the lowest price in kHeroPieces.
bool DialogBox_CityHallMenu::row_enabled(int row) const {
  const CPlayer* p = player();
  if (row == 1) return p != nullptr && p->prize_gold > 0;
  if (row == 2) return p != nullptr && p->enemy_kills >= 100;
  return true;
}

void DialogBox_CityHallMenu::sound() const { AudioManager::instance().play_sound(2, 14, 5, 0); }

void DialogBox_CityHallMenu::draw_frame(const char* heading) {
  // Uses the live `w` and `h`, so on_draw sets the rectangle before calling this.
  draw_window_body(renderer(), x, y, w, h, true);
  draw_window_header(renderer(), x, y, w, heading, close_hovered(x, y, w, kHeaderH), kHeaderH, true, nullptr);
}

// Menu, prize and citizenship pages get their size here, at their current corner, because clicks
// and set_city_hall_page may change `page` alone. The hero page and the confirmation are not
// resized: enter_hero_page sets their rectangle beforehand.
void DialogBox_CityHallMenu::on_draw() {
  switch (page) {
    case kMenu:
      if (w != kMenuW) set_rect(x, y, kMenuW, 310);
      set_rect(x, y, kMenuW, kMenuH);
      draw_menu();
      break;
    case kPrizeGold:
    case kCitizenshipAcquired:
    case kCitizenshipFailed:
      if (w != kPageW) set_rect(x, y, kPageW, kPageH);
      draw_frame(npc_text::kCityHallTitle);
      if (page == kPrizeGold) {
        draw_prize_gold();
      } else {
        draw_citizenship();
      }
      break;
    case kHeroEquipment:
      draw_hero_page();
      break;
    case kConfirmation:
      draw_confirmation();
      break;
    default:
      break;
  }
}

void DialogBox_CityHallMenu::draw_menu() {
  draw_frame(npc_text::kCityHallTitle);
  for (int i = 0; i < kMenuRows; ++i) {
    // Rows are 24 apart and 22 high, leaving a 2-pixel gap; row 3 starts at y + 112. click_menu
    // repeats this geometry, so both must change together.
    const int row_y = y + 40 + 24 * i;
    const bool enabled_row = row_enabled(i);
    const bool hovered = mouse_in_rect(x + 10, row_y, 220, 22);
    if (enabled_row && hovered) fill(x + 1, row_y, 238, 22, kRowHighlight);
    // Hover takes precedence over a row's own colour, but a disabled row stays grey even under the
    // mouse.
    const RgbaColor& c = hovered && enabled_row ? kLabel : !enabled_row ? kDisabled : kRows[static_cast<std::size_t>(i)].colour;
    centred(x, row_y + 4, kMenuW, 13, kRows[static_cast<std::size_t>(i)].label, c);
  }
}

void DialogBox_CityHallMenu::draw_prize_gold() {
  const int gold = player() != nullptr ? player()->prize_gold : 0;
  const std::string line2 = format_fields(npc_text::kPrizeLine2, {gold});
  centred(x, y + 125, w, 15, npc_text::kPrizeLine1, kBody, 0);
  centred(x, y + 140, w, 15, line2, kBody, 0);
  centred(x, y + 155, w, 15, npc_text::kPrizeLine3, kBody, 0);
  // on_click tests Yes at x + 30 and No at x + 154 by these same numbers.
  draw_skin_button(renderer(), {x + 30, y + 292, 74, 20}, npc_text::kYes, mouse_in_rect(x + 30, y + 292, 74, 20), true, false);
  draw_skin_button(renderer(), {x + 154, y + 292, 74, 20}, npc_text::kNo, mouse_in_rect(x + 154, y + 292, 74, 20), true, false);
}

// Any page other than kCitizenshipAcquired takes the failure text. The OK button stands where the
// prize page has No, and on_click tests it with the same numbers.
void DialogBox_CityHallMenu::draw_citizenship() {
  if (page == kCitizenshipAcquired) {
    centred(x, y + 140, w, 15, npc_text::kCitizenshipAcquired, kBody, 0);
  } else {
    centred(x, y + 80, w, 15, npc_text::kCitizenshipFailed1, kBody, 0);
    centred(x, y + 100, w, 15, npc_text::kCitizenshipFailed2, kBody, 0);
    centred(x, y + 115, w, 15, npc_text::kCitizenshipFailed3, kBody, 0);
  }
  draw_skin_button(renderer(), {x + 154, y + 292, 74, 20}, npc_text::kOk, mouse_in_rect(x + 154, y + 292, 74, 20), true, false);
}

void DialogBox_CityHallMenu::draw_hero_page() {
  const CPlayer* p = player();
  // Without a player nothing at all is drawn, not even the frame.
  if (p == nullptr) return;
  auto* r = renderer();
  draw_window_body(r, x, y, kHeroW, kHeroH, true);
  draw_window_header(r, x, y, kHeroW, npc_text::kHeroEquipment, close_hovered(x, y, kHeroW, kHeaderH), kHeaderH, true,
                     nullptr);
  const auto body = style(kLabel);
  draw_currency_text_centered(game, 0, x, y + 38, kHeroW,
                              printf_text(npc_text::kEkAndContribution, p->enemy_kills, p->contribution).c_str(), body);
  if (r != nullptr) r->draw_line(x + 14, y + 56, x + 306, y + 56, &kRule, false);
  // The stored tab is only normalised for use; an out-of-range member shows as tab 0.
  const int tab = city_hall::set_tab(set_tab);
  for (int i = 0; i < city_hall::kSets; ++i) {
    const int tx = x + 14 + 99 * i;
    const bool hovered = mouse_in_rect(tx, y + 62, 93, 22);
    const char* label = city_hall::kSetLabels[static_cast<std::size_t>(i)];
    if (i == tab || hovered) {
      const char* shown = qm::shared::text::translate_text(label);
      // The glow is fitted to the translated label, or to the label itself when no translation
      // pointer comes back. The low 32 bits of the measurement serve as the width.
      const int lw = static_cast<int>(qm::shared::text::measure_text(0, shown != nullptr ? shown : label, 0, false) & 0xFFFFFFFFu);
      draw_tab_glow(r, static_cast<float>(tx + 46), static_cast<float>(lw), static_cast<float>(y + 62), 22.0f, i != tab);
    }
    centred(tx, y + 67, 93, 12, label, i == tab ? kGold : hovered ? kLabel : kMuted);
  }
  // 60 is the tab's left margin of 14 plus half its width of 93, so the arrow points at the middle
  // of the chosen tab: x + 159 for tab 1.
  draw_tab_arrow(r, static_cast<float>(x + 99 * tab + 60), static_cast<float>(y + 62), 22.0f);

  const int var = variant();
  const auto& pieces = city_hall::kSetPieces[static_cast<std::size_t>(tab)];
  int owned_count = 0;
  int remaining = 0;
  // Ownership is worked out once per draw and reused by the cards below, sparing a second
  // inventory search.
  std::array<bool, city_hall::kSetSize> owns{};
  for (int j = 0; j < city_hall::kSetSize; ++j) {
    const auto& piece = city_hall::kHeroPieces[static_cast<std::size_t>(pieces[static_cast<std::size_t>(j)])];
    owns[static_cast<std::size_t>(j)] = city_hall::owned(*p, piece, var);
    if (owns[static_cast<std::size_t>(j)]) {
      ++owned_count;
    } else {
      // Full price of what is missing, regardless of the EK the player holds.
      remaining += piece.ek_cost;
    }
  }
  const auto count_style = style(kLabel);
  qm::shared::text::draw_text_in_rect(0, x + 14, y + 90, 292, 12,
                                      printf_text(npc_text::kPiecesOwned, owned_count, city_hall::kSetSize).c_str(),
                                      &count_style, 0);
  // Every piece costs at least 100, so zero remaining means that the whole set is owned.
  if (remaining < 1) {
    draw_currency_text_right(game, 0, x + 306, y + 90, npc_text::kSetComplete, style(kGreen));
  } else {
    draw_currency_text_right(game, 0, x + 306, y + 90, printf_text(npc_text::kRemaining, remaining).c_str(), style(kMuted));
  }
  fill(x + 14, y + 106, 292, 8, kBarBack);
  // Multiplying before dividing loses the least to rounding: 1 of 6 gives 48 pixels and 6 of 6 the
  // full 292, where 292 / 6 first would stop at 288.
  if (owned_count > 0) fill(x + 14, y + 106, owned_count * 292 / city_hall::kSetSize, 8, kBarFill);
  outline(x + 14, y + 106, 292, 8, kDimOutline);

  for (int j = 0; j < city_hall::kSetSize; ++j) {
    const int p_index = pieces[static_cast<std::size_t>(j)];
    const auto& piece = city_hall::kHeroPieces[static_cast<std::size_t>(p_index)];
    // Two columns and three rows: card 3 sits at x + 166, y + 226. click_hero_page uses the same
    // numbers.
    const int cx = x + 14 + (j % 2) * 152;
    const int cy = y + 122 + (j / 2) * 104;
    const bool hovered = mouse_in_rect(cx, cy, 140, 96);
    const bool own = owns[static_cast<std::size_t>(j)];
    // Each card is judged alone against the whole EK, so several can be green although the EK buys
    // only one of them.
    const bool can = city_hall::affordable(piece, p->enemy_kills, p->contribution);
    fill(cx, cy, 140, 96, hovered ? kCardHover : kCardFill);
    outline(cx, cy, 140, 96, own || (hovered && can) ? kRule : kDimOutline);
    fill(cx + 2, cy + 2, 136, 56, kInnerFill);
    outline(cx + 2, cy + 2, 136, 56, kDimOutline);
    std::int16_t display = piece.display_ids[static_cast<std::size_t>(var)];
    // The catalyst's picture follows its item definition when that has a display id of 1 or more;
    // otherwise the table's id stands.
    if (p_index == city_hall::kCatalystPiece && game != nullptr) {
      if (const CItem* catalyst = game->get_item_config(city_hall::kCatalystItem); catalyst != nullptr && catalyst->display_id >= 1) {
        display = catalyst->display_id;
      }
    }
    if (game != nullptr) {
      const ItemDraw draw = game->get_item_draw(display, 2, p->appearance_type > 3 ? 1 : 0);
      if (draw.sprite != nullptr) {
        // The clip keeps a large sprite inside the card's inner frame. Push and pop hang on the
        // same renderer check and must stay paired, or later drawing would be clipped too.
        if (r != nullptr) r->push_scissor(cx + 3, cy + 3, 134, 54);
        qm::shared::sprite::SpriteDrawParams params;
        params.alpha = can || own ? 1.0f : 0.4f;
        draw.sprite->draw(cx + 70, cy + 36, draw.frame, &params);
        if (r != nullptr) r->pop_scissor();
      }
    }
    centred(cx, cy + 64, 140, 12, piece.name, can || own ? kGold : kMuted);
    if (own) {
      draw_currency_text_centered(game, 0, cx, cy + 80, 140, npc_text::kObtained, style(kGold));
    } else {
      draw_currency_text_centered(game, 0, cx, cy + 80, 140, printf_text(npc_text::kEkPrice, piece.ek_cost).c_str(),
                                  style(can ? kGreen : kRed));
    }
  }
  // Recomputed each draw, so the button follows the current EK and inventory. For tab 0 with
  // nothing owned and 450 EK it offers 3 pieces for 400.
  const city_hall::Plan plan = city_hall::purchase_plan(*p, tab, var);
  const int count = static_cast<int>(plan.item_ids.size());
  // An empty plan has two readings: the set is complete, or no missing piece can be bought.
  const std::string label = count >= 1 ? printf_text(npc_text::kBuyPlan, count, plan.total)
                                       : owned_count == city_hall::kSetSize ? std::string(npc_text::kSetComplete)
                                                                            : std::string(npc_text::kNotEnoughEk);
  draw_currency_button(game, x + 14, y + 434, 186, 24, label.c_str(), mouse_in_rect(x + 14, y + 434, 186, 24), count >= 1, false);
  draw_skin_button(r, {x + 210, y + 434, 96, 24}, npc_text::kBack, mouse_in_rect(x + 210, y + 434, 96, 24), true, false);
}

void DialogBox_CityHallMenu::draw_confirmation() {
  auto* r = renderer();
  // The 240 by 80 box is centred in the 320 by 470 hero rectangle: (320 - 240) / 2 = 40 and (470 -
  // 80) / 2 = 195. `title` and `pieces_flag` were set by the click that opened it.
  const int bx = x + 40;
  const int by = y + 195;
  draw_window_body(r, bx, by, 240, 80, true);
  draw_window_header(r, bx, by, 240, title.c_str(), close_hovered(bx, by, 240, 26), 26, true, nullptr);
  centred(bx, y + 221, 240, 13, pieces_flag ? npc_text::kAcquirePieces : npc_text::kAcquireItem, kLabel);
  draw_skin_button(r, {x + 74, y + 243, 80, 22}, npc_text::kAccept, mouse_in_rect(x + 74, y + 243, 80, 22), true, false);
  draw_skin_button(r, {x + 166, y + 243, 80, 22}, npc_text::kCancel, mouse_in_rect(x + 166, y + 243, 80, 22), true, false);
}

// The menu, hero and confirmation handlers take every click, returning true even where nothing is
// hit. The prize and citizenship pages handled here return false for a click outside their
// buttons.
bool DialogBox_CityHallMenu::on_click() {
  switch (page) {
    case kMenu:
      return click_menu();
    case kHeroEquipment:
      return click_hero_page();
    case kConfirmation:
      return click_confirmation();
    default:
      break;
  }
  if (close_hovered(x, y, w, kHeaderH)) {
    disable_dialog(kId);
    return true;
  }
  if (page == kPrizeGold) {
    if (mouse_in_rect(x + 30, y + 292, 74, 20)) {
      // The player's prize gold is not touched here; the request goes out and the page returns to
      // the menu without waiting for an answer.
      send_command(kCmdPrizeGold, 0);
      page = kMenu;
      sound();
      return true;
    }
    if (mouse_in_rect(x + 154, y + 292, 74, 20)) {
      page = kMenu;
      sound();
      return true;
    }
    return false;
  }
  if (mouse_in_rect(x + 154, y + 292, 74, 20)) {
    page = kMenu;
    sound();
    return true;
  }
  return false;
}

// Centred on the logical screen: on 800 by 600 the corner is (240, 65).
void DialogBox_CityHallMenu::enter_hero_page() {
  pieces_flag = false;
  const auto& screen = qm::shared::render::get_screen_layout();
  set_rect(static_cast<std::int16_t>((screen.logical_width - kHeroW) / 2),
           static_cast<std::int16_t>((screen.logical_height - kHeroH) / 2), kHeroW, kHeroH);
  page = kHeroEquipment;
}

bool DialogBox_CityHallMenu::click_menu() {
  if (close_hovered(x, y, w, kHeaderH)) {
    disable_dialog(kId);
    return true;
  }
  for (int i = 0; i < kMenuRows; ++i) {
    if (!mouse_in_rect(x + 10, y + 40 + 24 * i, 220, 22)) continue;
    // A disabled row still consumes the click.
    if (!row_enabled(i)) return true;
    switch (i) {
      case 0:
        close();
        enable_dialog(67, 0, 0, 0, nullptr);
        sound();
        break;
      case 1:
        page = kPrizeGold;
        sound();
        break;
      case 2:
        enter_hero_page();
        sound();
        break;
      case 3:
        close();
        enable_dialog(51, 1, 0, 0, nullptr);
        sound();
        break;
      case 4:
        close();
        sound();
        qm::client::frontend::open_cash_shop(game);
        break;
      case 5:
        close();
        enable_dialog(110, 0, 0, 0, nullptr);
        sound();
        break;
      default:
        break;
    }
    return true;
  }
  return true;
}

bool DialogBox_CityHallMenu::click_hero_page() {
  if (close_hovered(x, y, kHeroW, kHeaderH)) {
    disable_dialog(kId);
    return true;
  }
  const CPlayer* p = player();
  if (p == nullptr) return true;
  const int tab = city_hall::set_tab(set_tab);
  for (int i = 0; i < city_hall::kSets; ++i) {
    if (!mouse_in_rect(x + 14 + 99 * i, y + 62, 93, 22)) continue;
    // Choosing the tab already shown is silent but still takes the click.
    if (i != set_tab) sound();
    set_tab = i;
    return true;
  }
  const int var = variant();
  for (int j = 0; j < city_hall::kSetSize; ++j) {
    if (!mouse_in_rect(x + 14 + (j % 2) * 152, y + 122 + (j / 2) * 104, 140, 96)) continue;
    const auto& piece =
        city_hall::kHeroPieces[static_cast<std::size_t>(city_hall::kSetPieces[static_cast<std::size_t>(tab)][static_cast<std::size_t>(j)])];
    if (!city_hall::affordable(piece, p->enemy_kills, p->contribution)) return true;
    // What the confirmation needs is stored before the page changes: the title to draw and, with
    // the flag clear, the one item id to send.
    pieces_flag = false;
    title = piece.confirmation_title;
    item_id = piece.item_ids[static_cast<std::size_t>(var)];
    page = kConfirmation;
    sound();
    return true;
  }
  if (mouse_in_rect(x + 14, y + 434, 186, 24)) {
    const city_hall::Plan plan = city_hall::purchase_plan(*p, tab, var);
    // Only the title and the flag are kept; the plan itself is worked out again on Accept.
    if (!plan.item_ids.empty()) {
      title = printf_text(npc_text::kPlanTitle, static_cast<int>(plan.item_ids.size()), plan.total);
      pieces_flag = true;
      page = kConfirmation;
      sound();
    }
    return true;
  }
  if (mouse_in_rect(x + 210, y + 434, 96, 24)) {
    page = kMenu;
    set_rect(x, y, kMenuW, 310);
    sound();
  }
  return true;
}

bool DialogBox_CityHallMenu::click_confirmation() {
  if (close_hovered(x + 40, y + 195, 240, 26)) {
    disable_dialog(kId);
    return true;
  }
  const bool accept = mouse_in_rect(x + 74, y + 243, 80, 22);
  const bool cancel = mouse_in_rect(x + 166, y + 243, 80, 22);
  // Clicks off both buttons are swallowed, so the box stays until it is answered or closed.
  if (!accept && !cancel) return true;
  if (accept && player() != nullptr) {
    if (pieces_flag) {
      // Uses the EK and inventory of this moment rather than those at the click that opened the
      // box. One message goes out per piece, cheapest first.
      const city_hall::Plan plan = city_hall::purchase_plan(*player(), set_tab, variant());
      for (const std::int16_t id : plan.item_ids) send_command(kCmdHeroPiece, id);
    } else {
      send_command(kCmdHeroPiece, item_id);
    }
  }
  // Accept and Cancel both end on the hero page, at the window's current corner.
  pieces_flag = false;
  page = kHeroEquipment;
  set_rect(x, y, kHeroW, kHeroH);
  sound();
  return true;
}

void DialogBox_CityHallMenu::send_command(std::uint16_t command, std::int32_t value1) {
  const CPlayer* p = player();
  if (p == nullptr) return;
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  make_common_command(message.data(), command, p->tile_x, p->tile_y, 0);
  // Written after the common fields, over a buffer zeroed at the start, so bytes neither call
  // fills go out as zero. The buffer has to hold at least 15 bytes for these four at offset 11.
  qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(value1));
  send_message(message.data(), message.size(), true);
}
