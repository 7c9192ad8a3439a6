// The NPCs tab's right panel for the selected type: its header, the field
// grids whose typed values go out one change each on "Apply live", and the
// detail and change answers that keep the typed texts and the list in step.
#include <iterator>
#include <string>

#include "client/core/game.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/npc_fields.h"
#include "client/gm/tester_menu/npc_texts.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/gm/tester_menu/npc_type_messages.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/render/backend.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/title_text.h"

using namespace tester_menu;

namespace {

// Keeps two versions of a type's fields: the server's values in npc_detail and the typed texts in
// npc_field_edits. A change is nothing more than a difference between the two, found by
// text_changed and used alike for the count, the highlighting and the sending. Detail replies
// update the values and refresh texts that were not touched, while change answers write the
// accepted value into the text. draw_npc_detail draws the header and sub-tabs, then passes the
// remaining area to the drop, magic or field grid drawing. Typed boxes are bound to strings in the
// edit map, so editing is ended before those strings are cleared, sent or reverted.
constexpr std::uint8_t kRefusedColour = 40;
constexpr std::uint8_t kSentColour = 5;
constexpr int kPanelGap = 208;
constexpr int kRuleFromLeft = 202;
constexpr int kDetailHeaderHeight = 52;
constexpr int kPortrait = 48;
constexpr int kNameLeft = 60;
constexpr int kTagTop = 18;
constexpr int kButtonTop = 34;
constexpr int kSubtabTop = 58;
constexpr int kSubtabHeight = 18;
constexpr int kSubtabRuleTop = 77;
constexpr int kContentTop = 84;
constexpr int kFieldRow = 30;
constexpr int kFieldColumnGap = 14;
constexpr int kInputWidth = 70;
constexpr int kInputHeight = 17;
// Ten characters hold the largest 32-bit value, 2147483647; a minus takes one of them and leaves
// nine digits.
constexpr int kInputMax = 10;
constexpr int kWheelStep = 60;
// Signed values: a leading minus is the only other character.
constexpr char kValueCharacters[] = "-0123456789";

constexpr std::uint32_t kPanelRule = rgba(160, 130, 70, 64);
constexpr std::uint32_t kHeaderFill = rgba(0, 0, 0, 90);
constexpr std::uint32_t kHeaderOutline = rgba(44, 46, 49, 255);
constexpr std::uint32_t kGoldText = rgba(255, 210, 122, 255);
constexpr std::uint32_t kHeaderName = rgba(239, 230, 210, 255);
constexpr std::uint32_t kTabCurrent = rgba(239, 230, 210, 255);
constexpr std::uint32_t kTabHovered = rgba(216, 208, 194, 255);
constexpr std::uint32_t kSubtabRule = rgba(160, 130, 70, 90);
constexpr std::uint32_t kFieldLabel = rgba(230, 220, 203, 255);

// The position is the sub-tab number: it is stored in npc_subtab, compared with kNpcSubtabDrops
// and kNpcSubtabMagic, and passed on as the field group. Reordering the labels alone would open
// the wrong content.
constexpr const char* kSubtabLabels[] = {npc_texts::kCore, npc_texts::kCombat, npc_texts::kAi,
                                         npc_texts::kDrops, npc_texts::kMagic};

bool slot_known(const NpcTypeDetail& d, std::int32_t field) {
  return field >= 0 && field < kNpcFieldSlots && d.known[static_cast<std::size_t>(field)];
}

// Has no range check of its own, so call it after slot_known has accepted the field.
std::int32_t slot_value(const NpcTypeDetail& d, std::int32_t field) {
  return d.values[static_cast<std::size_t>(field)];
}

// A text that sends nothing (emptied, or a lone "-") is no change, so it
// never enables "Apply live" nor marks the type; a stray "-" inside the
// digits is not part of the value.
bool text_changed(const NpcTypeDetail& d, std::int32_t field, const std::string& text) {
  // A field the server has not reported has nothing to differ from. With a server value of 120,
  // "150" is a change, while "120" and an empty text are not.
  if (!slot_known(d, field)) return false;
  if (!npc_messages::field_value_from_text(text)) return false;
  return npc_messages::normalised_field_text(text) != std::to_string(slot_value(d, field));
}

}  // namespace

void DialogBox_TesterMenu::clear_npc_detail() {
  // The typed string lives in the edit map: never leave the box bound to it.
  if (edit_field_id >= kNpcFieldInputBase) end_edit();
  npcs.npc_detail = NpcTypeDetail{};
  npcs.npc_field_edits.clear();
}

void DialogBox_TesterMenu::request_npc_detail(std::int32_t type_id) {
  const auto m = npc_messages::detail_request(type_id);
  send_message(m.data(), m.size(), true);
}

void DialogBox_TesterMenu::apply_npc_detail(const std::uint8_t* message, std::size_t length) {
  const auto reply = npc_messages::read_detail_reply(message, length);
  // An answer can arrive after another type was selected; it must not fill the panel of the new
  // one.
  if (!reply || reply->type_id != npcs.selected_npc_type) return;
  if (reply->status != 0) {
    show_line(npc_texts::kTypeGone, kRefusedColour);
    return;
  }
  NpcTypeDetail& d = npcs.npc_detail;
  d.loaded = true;
  d.type_id = reply->type_id;
  d.sprite = reply->sprite;
  d.on_map = reply->on_map;
  d.name = reply->name;
  // Pairs are merged into the slots, so a field the reply leaves out keeps its earlier value and
  // stays known.
  for (const npc_messages::DetailPair& pair : reply->pairs) {
    const std::int32_t f = pair.field_id;
    if (f < 0 || f >= kNpcFieldSlots) continue;
    const auto slot = static_cast<std::size_t>(f);
    const bool was_known = d.known[slot];
    // Taken before the slot is overwritten, because it is what tells an untouched text from a
    // typed one. If the value goes from 100 to 120, a text of "100" follows to "120", while "150"
    // stays and still counts as a change.
    const std::string old_text = std::to_string(d.values[slot]);
    d.values[slot] = pair.value;
    d.known[slot] = true;
    const auto edit = npcs.npc_field_edits.find(f);
    if (edit == npcs.npc_field_edits.end()) {
      npcs.npc_field_edits[f] = std::to_string(pair.value);
      continue;
    }
    // The box being typed in is left alone even when its server value moves; the new value is
    // already in the slot, so the comparison stays right.
    if (edit_field_id == f + kNpcFieldInputBase) continue;
    // A text the game master changed and has not sent yet stays.
    if (!was_known || edit->second.empty() || edit->second == old_text) {
      edit->second = std::to_string(pair.value);
    }
  }

  for (NpcTypeEntry& e : npcs.npc_types) {
    if (e.type_id != reply->type_id) continue;
    // The list row keeps its own copies of these values and the header reads tier and boss level
    // from it, so both follow the reply. Slots not yet known must not overwrite the row.
    if (d.known[kFieldHp]) e.hp = d.values[kFieldHp];
    if (d.known[kFieldBossLevel]) e.boss_level = d.values[kFieldBossLevel];
    if (d.known[kFieldTier]) e.tier = d.values[kFieldTier];
    e.on_map = reply->on_map;
    // Another table makes the shown drops stale, so the view is emptied first and then given its
    // new ids. An id below 1 means there is no table to ask for: the view is marked loaded at
    // once, or the Drops sub-tab would wait for a reply that was never requested.
    if (d.known[kFieldDropTable] && d.values[kFieldDropTable] != e.drop_table) {
      e.drop_table = d.values[kFieldDropTable];
      const std::int32_t scroll = npcs.drop_list_scroll;
      reset_drop_view();
      npcs.drop_list_scroll = scroll;
      npcs.npc_drop_view.npc_type = e.type_id;
      npcs.npc_drop_view.table_id = e.drop_table;
      if (e.drop_table >= 1) {
        fetch_drop_table(e.drop_table);
      } else {
        npcs.npc_drop_view.loaded = true;
      }
    }
  }
}

void DialogBox_TesterMenu::apply_npc_field_answer(const std::uint8_t* message,
                                                  std::size_t length) {
  const auto answer = npc_messages::read_field_answer(message, length);
  if (!answer) return;
  // Tested before the general refusal, which would otherwise catch this status too and blame a
  // single field.
  if (answer->status == npc_messages::kAnswerNotGameMaster) {
    show_line(npc_texts::kGmsOnly, kRefusedColour);
    return;
  }
  if (answer->status != 0) {
    show_line(format_text(npc_texts::kFieldRefused, {std::to_string(answer->field_id)}),
              kRefusedColour);
    return;
  }
  if (answer->type_id != npcs.selected_npc_type) return;
  // Writes the typed text and leaves npc_detail alone. After 100 is changed to 150, the field
  // still counts as changed until a detail reply brings 150 into the slot as well.
  npcs.npc_field_edits[answer->field_id] = std::to_string(answer->value);
}

int DialogBox_TesterMenu::npc_change_count() const {
  int n = 0;
  for (const auto& [field, text] : npcs.npc_field_edits) {
    // Uses the same two tests as apply_npc_changes, so the number shown is the number of messages
    // a click sends.
    if (is_group_field(field) && text_changed(npcs.npc_detail, field, text)) ++n;
  }
  return n;
}

// Unlike the count, this does not ask for a group field, so a differing text outside the groups is
// reported here although "Apply live" would not send it.
bool DialogBox_TesterMenu::npc_has_changes() const {
  for (const auto& [field, text] : npcs.npc_field_edits) {
    if (text_changed(npcs.npc_detail, field, text)) return true;
  }
  return false;
}

void DialogBox_TesterMenu::apply_npc_changes() {
  end_edit();
  int sent = 0;
  for (const auto& [field, text] : npcs.npc_field_edits) {
    if (!is_group_field(field) || !text_changed(npcs.npc_detail, field, text)) continue;
    const auto value = npc_messages::field_value_from_text(text);
    // The value is dereferenced unchecked because text_changed has already turned away texts that
    // give none. The typed texts are not reset here; the answers do that, so a refused change
    // remains visible.
    const auto m = npc_messages::field_change(npcs.selected_npc_type, field, *value);
    send_message(m.data(), m.size(), true);
    ++sent;
  }
  if (sent > 0) {
    const std::string& name = npcs.npc_detail.name;
    show_line(format_text(npc_texts::kChangesSent, {name, std::to_string(sent), name}),
              kSentColour);
  }
}

void DialogBox_TesterMenu::revert_npc_changes() {
  end_edit();
  for (auto& [field, text] : npcs.npc_field_edits) {
    // The known test also keeps slot_value inside its range, since the map may hold ids that have
    // no slot.
    if (slot_known(npcs.npc_detail, field)) text = std::to_string(slot_value(npcs.npc_detail, field));
  }
}

void DialogBox_TesterMenu::draw_npc_detail(const rect& tab) {
  const NpcTypeDetail& d = npcs.npc_detail;
  fill(tab.x + kRuleFromLeft, tab.y, 1, tab.h, kPanelRule);
  const int x0 = tab.x + kPanelGap;
  const int w0 = tab.w - kPanelGap;
  const int y = tab.y;
  const NpcTypeEntry* e = find_npc_type(npcs.selected_npc_type);
  // Two different waits: no type is selected, or one is selected and its detail has not arrived.
  if (e == nullptr || !d.loaded) {
    draw_label(x0, y + 4, ui_text(e == nullptr ? npc_texts::kPickAnNpc : texts::kWaitingForServer),
               kMutedText, 10, -4);
    return;
  }
  const bool boss = e->boss_level >= 1;
  const std::int32_t tier = e->tier;
  const std::int32_t boss_level = e->boss_level;

  fill(x0, y, w0, kDetailHeaderHeight, kHeaderFill);
  outline(x0, y, w0, kDetailHeaderHeight, kHeaderOutline);
  draw_npc_icon(d.sprite, {x0 + 2, y + 2, kPortrait, kPortrait});
  draw_label(x0 + kNameLeft, y, to_upper_title(d.name.c_str()), boss ? kGoldText : kHeaderName, 12,
             -3);

  int px = x0 + kNameLeft;
  // Moves px past each tag it draws, so a tag that is left out leaves no hole in the row.
  const auto tag = [&](const std::string& text, std::uint32_t colour) {
    draw_pill(px, y + kTagTop, text, colour);
    px += text_width(text, 8, 0) + 14;
  };
  tag(ui_text(npc_texts::kIdTag) + std::to_string(d.type_id), kListText);
  tag(ui_text(npc_texts::kTierTag) + std::to_string(tier), kListText);
  if (boss) tag(format_text(npc_texts::kBossTag, {std::to_string(boss_level)}), kGoldText);
  tag(format_text(npc_texts::kOnMapTag, {std::to_string(d.on_map)}), kListText);
  const NpcDropView& drops = npcs.npc_drop_view;
  if (drops.loaded && drops.table_id >= 1 && !drops.name.empty()) tag(drops.name, kListText);

  const int right = x0 + w0;
  const int changes = npc_change_count();
  button({right - 100, y + kButtonTop, 100, 19}, npc_texts::kApplyLive,
         [this] { apply_npc_changes(); }, changes > 0, 1);
  if (changes > 0) {
    button({right - 168, y + kButtonTop, 62, 19}, npc_texts::kRevert,
           [this] { revert_npc_changes(); }, true, 0);
    const std::string t = format_text(npc_texts::kChangeCount, {std::to_string(changes)});
    // The text ends 186 from the right edge, 18 short of the Revert button at 168, whatever its
    // width: 40 wide text starts at 226.
    draw_pill(right - text_width(t, 8, 0) - 186, y + 37, t, kGoldText);
  }

  int tx = x0;
  int arrow_x = x0;
  for (int i = 0; i < static_cast<int>(std::size(kSubtabLabels)); ++i) {
    std::string label = to_upper_title(kSubtabLabels[i]);
    if (i == kNpcSubtabDrops && drops.loaded) {
      label += " (" + std::to_string(drops.entries.size()) + ")";
    }
    if (i == kNpcSubtabMagic && npcs.npc_spells.loaded) {
      label += " (" + std::to_string(npcs.npc_spells.spells.size()) + ")";
    }
    // Measured after the count was appended, so the tab grows with it. A 40 wide label gives a 58
    // wide click area centred at 29, and the next tab starts 60 further on.
    const int tw = text_width(label, 9, -3);
    const rect t{tx, y + kSubtabTop, tw + 18, kSubtabHeight};
    const bool current = i == npcs.npc_subtab;
    const bool hovered = is_hovered(t);
    const int centre = tx + (tw + 18) / 2;
    if (current) arrow_x = centre;
    if (current || hovered) {
      draw_tab_glow(qm::shared::render::get_renderer(), static_cast<float>(centre),
                    static_cast<float>(tw), static_cast<float>(y + kSubtabTop),
                    static_cast<float>(kSubtabHeight), hovered && !current);
    }
    draw_label_in_rect(t, label, current ? kTabCurrent : hovered ? kTabHovered : kDimLabel, 9, -3,
                       5);
    // The open drop cell is committed first, while its row is still current, so leaving the
    // sub-tab sends the typed number. Clearing armed_key makes a half-confirmed removal start
    // over.
    add_hit(t, [this, i] {
      commit_drop_cell();
      npcs.npc_subtab = i;
      npcs.npc_fields_scroll = 0;
      armed_key.clear();
    });
    tx += tw + 20;
  }
  fill(x0, y + kSubtabRuleTop, w0, 1, kSubtabRule);
  draw_tab_arrow(qm::shared::render::get_renderer(), static_cast<float>(arrow_x),
                 static_cast<float>(y + kSubtabTop), static_cast<float>(kSubtabHeight));

  const rect content{x0, y + kContentTop, w0, tab.h - kContentTop};
  if (npcs.npc_subtab == kNpcSubtabDrops) {
    draw_drops(content);
  } else if (npcs.npc_subtab == kNpcSubtabMagic) {
    draw_npc_magic(content);
  } else {
    draw_npc_field_group(content, npcs.npc_subtab);
  }

  if (d.known[kFieldMagicLevel]) npcs.npc_spells.magic_level = d.values[kFieldMagicLevel];
  if (d.known[kFieldMaxMana]) npcs.npc_spells.max_mana = d.values[kFieldMaxMana];
}

void DialogBox_TesterMenu::draw_npc_field_group(const rect& r, int group) {
  const auto defs = npc_field_group(group);
  const int n = static_cast<int>(defs.size());
  // Two columns and the 14 gap end 6 before the right edge, which leaves room for the scrollbar.
  // At a width of 420, columns are 200 wide, the second starts at 214 and ends at 414, and the bar
  // sits at 417.
  const int cw = (r.w - 20) / 2;
  // Rounds up to whole rows: seven fields take four rows, 120 high.
  const int content = ((n + 1) / 2) * kFieldRow;
  scroll_by_wheel(r, npcs.npc_fields_scroll, content, kWheelStep);
  push_clip(r);
  const NpcTypeDetail& d = npcs.npc_detail;
  for (int k = 0; k < n; ++k) {
    const NpcFieldDef& def = defs[static_cast<std::size_t>(k)];
    const int fx = r.x + (cw + kFieldColumnGap) * (k % 2);
    const int fy = r.y + kFieldRow * (k / 2) - npcs.npc_fields_scroll;
    // Positions come from k, so an unknown field leaves its place empty and the others do not
    // shift. The test must stay ahead of the map access below, which would create an entry for a
    // missing id.
    if (fy + kFieldRow < r.y || fy > r.y + r.h || !slot_known(d, def.id)) continue;
    std::string& text = npcs.npc_field_edits[def.id];
    const std::string sv = std::to_string(slot_value(d, def.id));
    const bool changed = text_changed(d, def.id, text);
    draw_label(fx, fy + 2, to_upper_title(def.label), kFieldLabel, 9, -3);
    // The old value, an arrow and the typed text take the place of the hint, which uses the same
    // line.
    if (changed) {
      const std::string p = sv + npc_texts::kChangeArrow;
      draw_label(fx, fy + 15, p, kMutedText, 8, 0);
      draw_label(fx + text_width(p, 8, 0), fy + 15, text, kGoldText, 8, 0);
    } else if (def.hint[0] != '\0') {
      draw_label(fx, fy + 15, ui_text(def.hint), kMutedText, 8, -4);
    }
    const rect input{fx + cw - kInputWidth, fy + 4, kInputWidth, kInputHeight};
    field(input, def.id + kNpcFieldInputBase, text, nullptr, kInputMax, kValueCharacters);
    // Drawn after the box, so the gold border lies over the box's own.
    if (changed) outline(input.x, input.y, input.w, input.h, kSectionGold);
    fill(fx, fy + 28, cw, 1, kRowRule);
  }
  pop_clip();
  draw_scrollbar(r.x + r.w - 3, r.y, r.h, r.h, content, npcs.npc_fields_scroll);
}
