// The NPCs tab's Magic sub-tab: the spells the selected type may cast from
// its own list, next to every spell of the game's magic table it does not
// have yet. Every change is a request; the server's answer brings the list.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/npc_drop_messages.h"
#include "client/gm/tester_menu/npc_drop_texts.h"
#include "client/gm/tester_menu/npc_texts.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/options/ellipsize_text.h"

using namespace tester_menu;

namespace {

// Shows two columns from one stored view, npcs.npc_spells: the selected type's spells with a
// remove mark, and the spells that can be added. Clicks only send a request through
// send_npc_spell_op; the view changes when apply_npc_spells stores a reply for the type that is
// still selected, and the next draw rebuilds both columns from it. Adding takes one click, while
// removing takes two, linked by armed_key and previous_key. Until a reply marks the view as
// loaded, the draw stops at a waiting line.
constexpr int kBodyFont = -4;
constexpr std::uint8_t kLeft = 4;
constexpr std::uint8_t kCentred = 5;
constexpr std::uint8_t kRight = 6;

constexpr std::uint8_t kDoneLineColour = 1;
constexpr std::uint8_t kHintLineColour = 16;
constexpr std::uint8_t kFailedLineColour = 40;

constexpr int kMagicTable = 1;
constexpr int kSearchMaxLength = 24;
constexpr int kRowHeight = 20;
constexpr int kWheelStep = 60;
constexpr char kRemoveKeyPrefix[] = "magic";
constexpr char kReplyLog[] = "[gm] spell list reply too short: ";

constexpr std::uint32_t kWarnRed = rgba(255, 138, 120, 255);
constexpr std::uint32_t kWarnGold = rgba(255, 210, 122, 255);
constexpr std::uint32_t kAddHover = rgba(159, 232, 154, 255);

}  // namespace

// select_npc_type calls this before it asks for the new list, so the previous type's spells do not
// stay on screen under the new name.
void DialogBox_TesterMenu::reset_spell_view() { npcs.npc_spells = {}; }

// The request names the type selected at this moment, so a caller that changes the selection must
// do so first. select_npc_type passes operation 0 and value 0 after storing the new type.
void DialogBox_TesterMenu::send_npc_spell_op(int operation, int value) {
  const auto m = npc_spell_request(npcs.selected_npc_type, operation, value);
  send_message(m.data(), m.size(), true);
}

void DialogBox_TesterMenu::add_npc_spell(int spell_id) {
  // Counts the spells of the last stored reply, as sending a request does not change the list. A
  // full list is refused here with a line and nothing is sent.
  if (npcs.npc_spells.spells.size() >= static_cast<std::size_t>(kMaxNpcSpells)) {
    show_line(drop_texts::kTooManySpells, kFailedLineColour);
    return;
  }
  send_npc_spell_op(kSpellAdd, spell_id);
}

// The first click arms the key and shows a hint; a click sends the removal only when its key
// equals previous_key. This method writes armed_key but never previous_key, so the dialog must
// carry the one over to the other between clicks. The key contains the spell id, so arming
// "magic12" cannot confirm the removal of spell 13.
void DialogBox_TesterMenu::remove_spell_clicked(int spell_id, const std::string& key) {
  if (key == previous_key) {
    send_npc_spell_op(kSpellRemove, spell_id);
    return;
  }
  armed_key = key;
  show_line(drop_texts::kClickXAgainSpell, kHintLineColour);
}

void DialogBox_TesterMenu::apply_npc_spells(const std::uint8_t* message, std::size_t length) {
  const auto reply = read_npc_spell_reply(message, length);
  if (!reply) {
    qm::logger::write(0, qm::logger::error, kReplyLog + std::to_string(message ? length : 0));
    return;
  }
  if (reply->status == kReplyNotGameMaster) {
    show_line(npc_texts::kGmsOnly, kFailedLineColour);
    return;
  }
  // Shown before the type check below, so the outcome of a change is still reported after the user
  // has moved on to another type.
  if (reply->show_message && !reply->message.empty()) {
    std::string text = ui_text(reply->message.c_str());
    // The count of NPCs on the map is added only to a success, and only when it is not zero.
    if (reply->status == kReplyOk && reply->on_map != 0) {
      text += " " + format_text(drop_texts::kOnTheMap, {std::to_string(reply->on_map)});
    }
    show_line(text, reply->status == kReplyOk ? kDoneLineColour : kFailedLineColour);
  }
  // Drops a late answer for a type selected earlier. Storing it would list that type's spells
  // while add and remove requests already name the new one.
  if (reply->npc_type != npcs.selected_npc_type) return;
  NpcSpellView& view = npcs.npc_spells;
  // A pending status puts the tab back to its waiting line. Any other status that gets here, a
  // failure included, counts as loaded and stores the list that came with it.
  view.loaded = reply->status != kSpellReplyPending;
  view.npc_type = reply->npc_type;
  view.magic_level = reply->magic_level;
  view.max_mana = reply->max_mana;
  view.spells = reply->spells;
}

void DialogBox_TesterMenu::draw_npc_magic(const rect& r) {
  const int x = r.x;
  const int y = r.y;
  const int w = r.w;
  const NpcSpellView& view = npcs.npc_spells;
  if (!view.loaded) {
    draw_label(x, y + 4, ui_text(texts::kWaitingForServer), kMutedText, 10, kBodyFont);
    return;
  }
  // Never waits: an empty table is asked for and the names come on a later
  // frame; meanwhile the spells show by id.
  if (game != nullptr) game->ensure_config_table(kMagicTable);
  // Gives null without a game, for an id outside the table and for a slot not filled yet, so
  // callers must check it. The pointer is only borrowed for this frame; the click callbacks keep
  // the id instead.
  const auto spell = [this](int id) -> const CMagic* {
    if (game == nullptr || id < 0 || id >= kMagicSlots) return nullptr;
    return game->magic_table[static_cast<std::size_t>(id)].get();
  };

  const std::string mana =
      format_text(drop_texts::kMaxMana, {format_signed_thousands(view.max_mana)});
  draw_pill(x, y, mana, view.max_mana > 0 ? kListText : kWarnRed);
  draw_pill(x + text_width(mana, 8, 0) + 14, y,
            format_text(drop_texts::kMagicLevel, {std::to_string(view.magic_level)}),
            view.magic_level != 0 ? kWarnGold : kListText);
  draw_label(x, y + 16, ui_text(drop_texts::kCastRule), kMutedText, 8, kBodyFont);
  // ty is the running top of both columns, and each warning pushes it down by 12: with both shown
  // it goes from y + 28 to y + 40 to y + 52, and the left list starts at y + 72.
  int ty = y + 28;
  if (!view.spells.empty() && view.max_mana < 1) {
    draw_label(x, ty, ui_text(drop_texts::kNoManaWarning), kWarnRed, 8, kBodyFont);
    ty = y + 40;
  }
  if (view.magic_level != 0) {
    draw_label(x, ty, ui_text(drop_texts::kMagicLevelWarning), kWarnGold, 8, kBodyFont);
    ty += 12;
  }

  const int cw = (w - 12) / 2;
  const int rx = x + cw + 12;
  // The right column takes the odd pixel: a width of 401 gives 194 + 12 + 195.
  const int rw = w - cw - 12;
  const auto visible = [](const rect& row, const rect& area) {
    return row.y + kRowHeight >= area.y && row.y <= area.y + area.h;
  };

  const int count = static_cast<int>(view.spells.size());
  const std::string casts = ui_text(drop_texts::kCasts) + " (" + std::to_string(count) + ")";
  section_title(x, ty + 6, cw, casts.c_str());
  const rect list{x, ty + 20, cw, y + r.h - ty - 20};
  scroll_by_wheel(list, npcs.npc_spells_scroll, kRowHeight * count, kWheelStep);
  fill(list.x, list.y, list.w, list.h, kListFill);
  push_clip(list);
  for (int k = 0; k < count; ++k) {
    const int s = view.spells[static_cast<std::size_t>(k)];
    const rect row{x, list.y + kRowHeight * k - npcs.npc_spells_scroll, cw - 5, kRowHeight};
    // Skipping a row also skips its add_hit, so a row scrolled out of the list cannot take clicks
    // meant for the controls above or below it.
    if (!visible(row, list)) continue;
    if (is_hovered(row)) fill(row.x, row.y, row.w, row.h, kRowHover);
    fill(x, row.y + 19, row.w, 1, kRowRule);
    const CMagic* d = spell(s);
    // Costs read as 0 until the table has the spell, so such a row is not marked as too expensive.
    const std::int32_t cost = d != nullptr ? d->mana_cost : 0;
    // With a maximum of 50 mana a cost of 60 is marked and a cost of 50 is not. With no mana at
    // all no row is marked, because the warning above already speaks for the whole list.
    const bool costly = view.max_mana >= 1 && cost > view.max_mana;
    const std::string name = d != nullptr && !d->name.empty()
                                 ? d->name
                                 : format_text(drop_texts::kUnknownSpell, {std::to_string(s)});
    draw_label_in_rect({row.x + 4, row.y, row.w - 90, kRowHeight},
                       ellipsize_text(name, 0, 9, row.w - 94), costly ? kMutedText : kListText, 9,
                       0, kLeft);
    draw_label_in_rect({row.x, row.y, row.w - 22, kRowHeight},
                       format_text(drop_texts::kManaCost, {std::to_string(cost)}),
                       costly ? kWarnRed : kHighlight, 8, 0, kRight);
    const std::string key = kRemoveKeyPrefix + std::to_string(s);
    const rect remove{row.x + row.w - 18, row.y + 3, 14, 14};
    std::uint32_t colour = is_hovered(remove) ? kBrightText : kDimLabel;
    // Only the armed key confirms at the next click: the spent one no longer looks armed.
    if (key == armed_key) colour = kWarnRed;
    draw_label_in_rect(remove, drop_texts::kRemoveMark, colour, 9, 0, kCentred);
    // Captures copies, as s and key are gone by the time the click is handled.
    add_hit(remove, [this, s, key] { remove_spell_clicked(s, key); });
  }
  pop_clip();
  draw_scrollbar(x + cw - 3, list.y, list.h, list.h, kRowHeight * count, npcs.npc_spells_scroll);
  if (count == 0) {
    draw_label(x + 6, list.y + 6,
               ui_text(view.magic_level != 0 ? drop_texts::kOnlyFixedSpells
                                             : drop_texts::kCastsNoSpells),
               kMutedText, 9, kBodyFont);
  }

  field({rx, ty + 4, rw, 17}, kSpellSearchFieldId, npcs.spell_search, drop_texts::kSearchSpell,
        kSearchMaxLength, {});
  const std::string search = to_lower_copy(npcs.spell_search);
  std::vector<int> candidates;
  // Rebuilt on each draw, so an added spell leaves this column as soon as a reply lists it among
  // the type's own, and a removed one comes back the same way.
  for (int id = 0; id < kMagicSlots; ++id) {
    const CMagic* d = spell(id);
    if (d == nullptr || d->name.empty()) continue;
    if (std::find(view.spells.begin(), view.spells.end(), id) != view.spells.end()) continue;
    if (!search.empty() && to_lower_copy(d->name).find(search) == std::string::npos) continue;
    candidates.push_back(id);
  }
  const int offered = static_cast<int>(candidates.size());
  const rect box{rx, ty + 25, rw, y + r.h - ty - 25};
  scroll_by_wheel(box, npcs.spell_candidates_scroll, kRowHeight * offered, kWheelStep);
  fill(box.x, box.y, box.w, box.h, kListFill);
  push_clip(box);
  for (int k = 0; k < offered; ++k) {
    const int s = candidates[static_cast<std::size_t>(k)];
    const CMagic* d = spell(s);
    const rect row{rx, box.y + kRowHeight * k - npcs.spell_candidates_scroll, rw - 5, kRowHeight};
    if (!visible(row, box)) continue;
    const bool hovered = is_hovered(row);
    if (hovered) fill(row.x, row.y, row.w, row.h, kRowHover);
    fill(rx, row.y + 19, row.w, 1, kRowRule);
    draw_label_in_rect({row.x + 4, row.y, 14, kRowHeight}, drop_texts::kAddMark,
                       hovered ? kAddHover : kDimLabel, 9, 0, kLeft);
    const char* translated = qm::shared::text::translate_text(d->name.c_str());
    std::string name = translated != nullptr ? translated : d->name;
    if (text_width(name, 9, 0) > row.w - 74) {
      // The width of the ellipsis is taken off first, so the shortened name still fits once it is
      // appended.
      const int fits = qm::shared::text::fit_text(
          0, name.c_str(), row.w - 74 - text_width(drop_texts::kEllipsis, 9, 0), 9);
      // The clamp comes before the cast: a negative result would otherwise turn into a huge size.
      std::size_t n =
          static_cast<std::size_t>(std::clamp<int>(fits, 0, static_cast<int>(name.size())));
      // Whole characters only.
      while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
      // The loop above has moved n off any UTF-8 continuation byte. If the cut fell between the
      // two bytes of "é" (C3 A9), n steps back to C3 and the whole letter goes.
      name.resize(n);
      name += drop_texts::kEllipsis;
    }
    draw_label_in_rect({row.x + 16, row.y, row.w - 70, kRowHeight}, name,
                       hovered ? kBrightText : kListText, 9, 0, kLeft);
    draw_label_in_rect({row.x, row.y, row.w - 4, kRowHeight},
                       format_text(drop_texts::kManaCost, {std::to_string(d->mana_cost)}),
                       kMutedText, 8, 0, kRight);
    // The whole row is the button, and one click sends the request.
    add_hit(row, [this, s] { add_npc_spell(s); });
  }
  pop_clip();
  draw_scrollbar(rx + rw - 3, box.y, box.h, box.h, kRowHeight * offered,
                 npcs.spell_candidates_scroll);
  if (offered == 0) {
    draw_label(rx + 6, box.y + 6, ui_text(drop_texts::kNoSpellWithThatName), kMutedText, 9,
               kBodyFont);
  }
}
