// The client never checks intelligence, gold or circle before a learn
// request: the server decides, and the learned marks change only when it
// updates the player's record.
#include "client/windows/npc/dialog_box_magic_shop.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/dialog_box_npc_talk.h"
#include "client/windows/npc/npc_commands.h"
#include "client/windows/npc/npc_talk_texts.h"
#include "client/windows/npc/spell_descriptions.h"
#include "client/windows/spells/spell_catalog.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;
namespace t = npc_talk_text;

constexpr int kMagicTable = 1;
constexpr int kMagicSkill = 4;
constexpr int kBitmapFont = 1;
constexpr int kTabSprite = 22;
constexpr int kShadow = 3;
// Added to the table index of a spell the catalog does not list, so such spells sort behind listed
// ones with smaller keys: spell 12 gets the key 100012.
constexpr int kUnlistedKey = 100000;
constexpr std::size_t kRowNameMax = 119;
constexpr std::size_t kTooltipNameMax = 63;
constexpr int kTipW = 240;
constexpr int kTipH = 60;

constexpr RgbaColor kTitle{68, 184, 204, 255};
constexpr RgbaColor kHeading{120, 130, 140, 200};
constexpr RgbaColor kLearned{180, 120, 220, 255};
constexpr RgbaColor kHovered{240, 240, 240, 255};
constexpr RgbaColor kIdle{100, 180, 240, 255};
constexpr RgbaColor kTabShown{58, 218, 88, 255};
constexpr RgbaColor kTabOther{100, 110, 120, 200};
constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kTipFill{5, 5, 5, 240};
constexpr RgbaColor kTipBorder{155, 125, 45, 220};
constexpr RgbaColor kTipText{200, 200, 210, 255};
constexpr RgbaColor kTipFormula{120, 220, 120, 255};
constexpr RgbaColor kVeil{0, 0, 0, 160};
constexpr RgbaColor kBoxFill{0, 0, 0, 220};
constexpr RgbaColor kBoxBorder{200, 168, 55, 220};
constexpr RgbaColor kSpellText{220, 220, 220, 255};
constexpr RgbaColor kWarning{220, 130, 130, 255};
constexpr RgbaColor kButtonFill{40, 30, 20, 230};
constexpr RgbaColor kButtonHover{90, 70, 30, 230};

// Dashes read as spaces on screen; the request keeps the definition's name.
std::string shown_name(const std::string& name, std::size_t limit) {
  std::string out = name.substr(0, std::min(name.size(), limit));
  std::replace(out.begin(), out.end(), '-', ' ');
  return out;
}

void text(int font, int x, int y, const std::string& line, const RgbaColor& colour, int effect = 0) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = effect;
  qm::shared::text::draw_text(font, x, y, line.c_str(), &style);
}

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

// Both ends count, so a span from row to row + 14 covers 15 pixel lines.
bool within(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

// Returns indices into the magic table, not positions on screen: the spells offered in the shop
// for one circle, in catalog order. Drawing and clicking each build the list anew, and row k means
// the same spell in both only because they use this one function with the same circle.
std::vector<int> build_magic_shop_list(const CGame& game, int circle) {
  SpellCatalog& catalog = SpellCatalog::instance();
  // Loaded on first use, and tried again at the next call while loaded() still says no.
  if (!catalog.loaded()) catalog.load(kSpellCatalogFile);
  std::vector<std::pair<int, int>> keyed;
  for (int i = 0; i < static_cast<int>(game.magic_table.size()); ++i) {
    const CMagic* magic = game.magic_table[static_cast<std::size_t>(i)].get();
    if (magic == nullptr || !magic->offered_in_shop) continue;
    const SpellEntry* entry = catalog.find(i);
    // A spell without a catalog entry gets its circle from its index in steps of ten: 0 to 9 give
    // circle 1, and 23 gives 23 / 10 + 1 = 3.
    const int spell_circle = entry != nullptr ? entry->circle : i / 10 + 1;
    // The argument counts from 0 and the spells' circles from 1, so circle 2 picks spells of
    // circle 3.
    if (spell_circle != circle + 1) continue;
    keyed.emplace_back(entry != nullptr ? entry->index : i + kUnlistedKey, i);
  }
  // The stable sort leaves spells with equal catalog keys in table order, so rows do not change
  // places between two calls.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

DialogBox_MagicShop::DialogBox_MagicShop(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(30, 30, kWidth, kHeight);
}

bool DialogBox_MagicShop::on_enable(int, std::int64_t, int, const char*) {
  // An open window keeps the circle it shows.
  if (enabled) return true;
  const CPlayer* p = player();
  // A missing player record is treated like a skill level of 0: the talk window opens with the
  // no-mastery text, and returning false refuses this one.
  if (p == nullptr || p->skill_levels[kMagicSkill] == 0) {
    enable_dialog(DialogBox_NpcTalk::kId, 0, kNoMasteryTalk, 0, nullptr);
    return false;
  }
  circle = 0;
  hovered = -1;
  return true;
}

// A missing record or an index outside spells_known counts as not learned, so a click on such a
// spell goes the way of a learn request.
bool DialogBox_MagicShop::learned(int spell) const {
  const CPlayer* p = player();
  return p != nullptr && spell >= 0 && spell < static_cast<int>(p->spells_known.size()) &&
         p->spells_known[static_cast<std::size_t>(spell)] != 0;
}

// k is the row's place in the built list. Drawing and clicking share this test, so the highlighted
// row is the one a click takes.
bool DialogBox_MagicShop::row_hit(int k, int mx, int my) const {
  const int row = y + kRowsTop + kRowPitch * k;
  return within(mx, x + 20, x + 300) && within(my, row, row + 14);
}

bool DialogBox_MagicShop::tab_hit(int i, int mx, int my) const {
  const Tab& tab = kTabs[i];
  return within(mx, x + tab.x, x + tab.x + tab.width) && within(my, y + kTabsTop, y + kTabsTop + 14);
}

// Puts the tooltip right of and below the mouse, and flips or lifts it at the edges; 258 is the
// offset 18 plus the width 240, and 72 is 12 plus the height 60. On an 800 by 600 screen with the
// mouse at 700, 580 it goes to 452, 536 and ends at 692, 596. The last clamp keeps it at least 4
// from the left and top.
std::pair<int, int> DialogBox_MagicShop::tooltip_origin(int mx, int my, int screen_w, int screen_h) {
  const int bx = screen_w < mx + 258 ? mx - 248 : mx + 18;
  const int by = screen_h < my + 72 ? screen_h - 64 : my + 12;
  return {std::max(bx, 4), std::max(by, 4)};
}

void DialogBox_MagicShop::on_draw() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  // Without the magic table nothing is drawn, since the list below is built from it.
  if (renderer == nullptr || game == nullptr || !game->ensure_config_table(kMagicTable)) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const qm::shared::render::IntRect close_button = window_close_button_rect(kWidth, kHeaderHeight);
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, t::kMagicShopTitle,
                     is_mouse_in(close_button.x, close_button.y, close_button.width, close_button.height),
                     kHeaderHeight, true, nullptr);
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const bool on_top = manager != nullptr && manager->get_top_dialog_id() == kId;
  // Only the topmost window reacts to the wheel. A positive turn goes to the previous circle and a
  // negative one to the next, wrapping at both ends: from circle 0 a positive turn leads to
  // kCircles - 1.
  if (input != nullptr && on_top && input->get_wheel() != 0) {
    circle = static_cast<std::int16_t>(circle + (input->get_wheel() > 0 ? -1 : 1));
    if (circle < 0) circle = kCircles - 1;
    if (circle >= kCircles) circle = 0;
    // Clears the turn so that it is not counted again on the next draw.
    input->reset_wheel();
  }
  draw_text_centered(x + 3, x + 317, y + 35, t::kCircleTitles[static_cast<std::size_t>(circle)], kTitle);
  draw_text_at(x + 24, y + 55, t::kSpellName, kHeading);
  draw_text_centered(x + 180, x + 220, y + 55, t::kInt, kHeading);
  draw_text_centered(x + 240, x + 290, y + 55, t::kCost, kHeading);
  // Must run before the tooltip, because it sets hovered for this frame.
  draw_spell_list(mx, my);
  draw_circle_tabs(mx, my);
  qm::shared::text::TextStyle gold;
  gold.color = kGold;
  qm::shared::text::draw_text_in_rect(0, x, y + 290, kWidth, 14, t::kSelectSpell, &gold, 5);
  // The tooltip comes after the list and tabs so that it covers them, and the unlearn question
  // comes last so that its veil covers the whole window.
  if (hovered >= 0) draw_spell_tooltip(mx, my);
  if (confirm >= 0) draw_unlearn_confirm();
}

void DialogBox_MagicShop::draw_spell_list(int mx, int my) {
  // Found anew on each draw, so hovered is -1 whenever the mouse is on no row.
  hovered = -1;
  const std::vector<int> list = build_magic_shop_list(*game, circle);
  for (std::size_t k = 0; k < list.size(); ++k) {
    const int spell = list[k];
    // No null check is needed: build_magic_shop_list leaves out empty table entries.
    const CMagic& magic = *game->magic_table[static_cast<std::size_t>(spell)];
    const int row = y + kRowsTop + kRowPitch * static_cast<int>(k);
    const bool over = row_hit(static_cast<int>(k), mx, my);
    if (over) hovered = static_cast<std::int16_t>(spell);
    // The learned colour wins over the hover colour, so a learned spell looks the same under the
    // mouse.
    const RgbaColor& colour = learned(spell) ? kLearned : (over ? kHovered : kIdle);
    text(kBitmapFont, x + 24, row, shown_name(magic.name, kRowNameMax), colour);
    char number[16];
    std::snprintf(number, sizeof number, "%3d", magic.required_intelligence);
    text(kBitmapFont, x + 195, row, number, colour);
    std::snprintf(number, sizeof number, "%3d", magic.mana_cost);
    text(kBitmapFont, x + 253, row, number, colour);
  }
}

void DialogBox_MagicShop::draw_circle_tabs(int mx, int my) {
  qm::shared::sprite::ISprite* tabs = game->sprites.get(kTabSprite);
  for (int i = 0; i < kCircles; ++i) {
    const Tab& tab = kTabs[i];
    const bool over = tab_hit(i, mx, my);
    // The picture is centred in its tab and marked as shown, hovered or idle by its opacity alone.
    // Without the sprite, text labels stand in, and these differ only between shown and other.
    if (tabs != nullptr) {
      qm::shared::sprite::SpriteDrawParams params;
      params.alpha = i == circle ? 1.0f : (over ? 0.75f : 0.45f);
      tabs->draw(x + tab.x + (tab.width - tab.frame_width) / 2, y + 257, 20 + i, &params);
    } else {
      draw_text_centered(x + tab.x, x + tab.x + tab.width, y + kTabsTop, t::kCircleTabs[static_cast<std::size_t>(i)],
                         i == circle ? kTabShown : kTabOther);
    }
  }
}

void DialogBox_MagicShop::draw_spell_tooltip(int mx, int my) {
  // The caller has checked that hovered is not negative, so only the upper bound and an empty
  // entry are left to test.
  const CMagic* magic = hovered < static_cast<int>(game->magic_table.size())
                            ? game->magic_table[static_cast<std::size_t>(hovered)].get()
                            : nullptr;
  if (magic == nullptr) return;
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  const auto [bx, by] = tooltip_origin(mx, my, renderer->get_width(), renderer->get_height());
  renderer->fill_rect(bx, by, kTipW, kTipH, &kTipFill);
  renderer->draw_rect(bx, by, kTipW, kTipH, &kTipBorder, 1);
  text(0, bx + 6, by + 4, shown_name(magic->name, kRowNameMax), kGold, kShadow);
  char line[128];
  // Descriptions are looked up under the name as shown, with spaces for dashes and at most 63
  // characters, so the keys must be written that way. A spell without one gets the general text
  // with its own numbers.
  if (const SpellDescription* d = find_spell_description(shown_name(magic->name, kTooltipNameMax))) {
    text(0, bx + 6, by + 22, d->description, kTipText);
    std::snprintf(line, sizeof line, t::kFormula, d->formula);
  } else {
    text(0, bx + 6, by + 22, t::kGenericDescription, kTipText);
    std::snprintf(line, sizeof line, t::kGenericNumbers, magic->required_intelligence, magic->mana_cost);
  }
  text(0, bx + 6, by + 38, line, kTipFormula);
}

void DialogBox_MagicShop::draw_unlearn_confirm() {
  const CMagic* magic = confirm < static_cast<int>(game->magic_table.size())
                            ? game->magic_table[static_cast<std::size_t>(confirm)].get()
                            : nullptr;
  if (magic == nullptr) {
    // Dropping the question matters here: on_click sends every click to it while confirm is 0 or
    // more, and would go on doing so for a box that is not drawn.
    confirm = -1;
    return;
  }
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  renderer->fill_rect(x, y, kWidth, kHeight, &kVeil);
  renderer->fill_rect(x + 20, y + 80, 280, 120, &kBoxFill);
  renderer->draw_rect(x + 20, y + 80, 280, 120, &kBoxBorder, 1);
  draw_text_centered(x + 20, x + 300, y + 92, t::kUnlearnQuestion, kTitle);
  draw_text_centered(x + 20, x + 300, y + 118, magic->name.c_str(), kSpellText);
  draw_text_centered(x + 20, x + 300, y + 138, t::kNoRefund, kWarning);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // The two buttons start at 50 and 180, are 90 wide and run from 165 to 189.
  // click_unlearn_confirm repeats these numbers, so both places must change together.
  for (const auto& [left, label] : {std::pair{50, t::kYesUnlearn}, std::pair{180, t::kCancel}}) {
    const bool over = within(mx, x + left, x + left + 90) && within(my, y + 165, y + 189);
    renderer->fill_rect(x + left, y + 165, 90, 24, over ? &kButtonHover : &kButtonFill);
    renderer->draw_rect(x + left, y + 165, 90, 24, &kBoxBorder, 1);
    draw_text_centered(x + left, x + left + 90, y + 169, label, over ? kHovered : kSpellText);
  }
}

bool DialogBox_MagicShop::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // While the question is open it gets every click first, even one on the window's close button.
  if (confirm >= 0) return click_unlearn_confirm(mx, my);
  const qm::shared::render::IntRect close_button = window_close_button_rect(kWidth, kHeaderHeight);
  if (is_mouse_in(close_button.x, close_button.y, close_button.width, close_button.height)) {
    play_click();
    close();
    return true;
  }
  if (game == nullptr) return false;
  if (click_spell_list(mx, my)) return true;
  for (int i = 0; i < kCircles; ++i) {
    if (tab_hit(i, mx, my)) {
      circle = static_cast<std::int16_t>(i);
      return false;
    }
  }
  return false;
}

// Returns true wherever the click fell, so nothing behind the question reacts. A click beside both
// buttons leaves it open.
bool DialogBox_MagicShop::click_unlearn_confirm(int mx, int my) {
  if (!within(my, y + 165, y + 189)) return true;
  if (within(mx, x + 50, x + 140)) {
    // Sent before confirm is reset, since confirm holds the spell to unlearn.
    send_npc_command(*this, kCmdUnlearn, confirm);
    play_click();
    confirm = -1;
  } else if (within(mx, x + 180, x + 270)) {
    confirm = -1;
  }
  return true;
}

// An unlearned spell is requested with one click. A learned one needs two clicks, and those only
// open the unlearn question; nothing is sent for it from here.
bool DialogBox_MagicShop::click_spell_list(int mx, int my) {
  const std::vector<int> list = build_magic_shop_list(*game, circle);
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!row_hit(static_cast<int>(k), mx, my)) continue;
    const int spell = list[k];
    if (learned(spell)) {
      const std::uint32_t now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
      // A click on another spell, or one that comes too late, counts as a new first click: spell
      // 5, then 7, then 5 opens nothing. The unsigned difference stays right when the 32-bit clock
      // wraps: from 4294967290 to 10 is 16 ms.
      if (spell != last_click || now - last_click_ms > kDoubleClickMs) {
        last_click = static_cast<std::int16_t>(spell);
        last_click_ms = now;
      } else {
        confirm = static_cast<std::int16_t>(spell);
        // Forgets the pair, so that after the question is cancelled the next click is a first one
        // again.
        last_click = -1;
        last_click_ms = 0;
        play_click();
      }
      return true;
    }
    const CPlayer* p = player();
    std::array<std::uint8_t, qm::shared::net::kLongCommandSize> message{};
    // The spell is named by its text and not by its index, so the name goes out as defined, dashes
    // included. Without a player record the position is sent as 0, 0.
    make_long_common_command(message.data(), kCmdLearn, p != nullptr ? p->tile_x : std::int16_t{0},
                             p != nullptr ? p->tile_y : std::int16_t{0}, 0, 0, 0, 0,
                             game->magic_table[static_cast<std::size_t>(spell)]->name, 0);
    send_message(message.data(), message.size(), true);
    play_click();
    return true;
  }
  return false;
}
