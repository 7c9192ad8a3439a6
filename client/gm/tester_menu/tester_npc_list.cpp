// The NPCs tab's left panel: the server's NPC type catalogue, asked for again
// while it is empty, searched and filtered here, and the choice of a type
// when a new catalogue comes without the selected one.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/loading/sprite_keys.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/npc_texts.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/gm/tester_menu/npc_type_messages.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/ui/title_text.h"
#include "client/windows/bounties/lower_copy.h"

using namespace tester_menu;

namespace {

// Turns the server's type list into a scrolling, clickable panel. The catalogue is sorted by
// lower-case name once, when a reply arrives; each draw then builds a fresh list of indices that
// pass the search and the filter, so narrowing the view never disturbs the stored order. A row
// click and the automatic choice after a reply both go through select_npc_type, which clears the
// old type's views and asks for the new ones. Click callbacks run after the draw has ended, so
// they hold the dialog and copied values, not references to the frame's locals.
constexpr std::uint32_t kRetryMs = 3000;
constexpr std::uint8_t kRefusedColour = 40;
constexpr int kPanelWidth = 196;
constexpr int kFieldHeight = 17;
constexpr int kSearchMax = 20;
constexpr int kChipTop = 21;
constexpr int kChipHeight = 15;
constexpr int kChipGap = 3;
constexpr int kCountTop = 41;
constexpr int kListTop = 54;
constexpr int kRowHeight = 34;
constexpr int kRowWidth = 191;
constexpr int kWheelStep = 102;
constexpr int kIconSize = 30;
constexpr int kTextLeft = 36;
constexpr int kTiers = 12;
// Portraits exist from this sprite type on.
constexpr std::int32_t kFirstPortraitType = 10;
constexpr std::int32_t kPortraitInBlock = 4;

constexpr std::uint32_t kBossName = rgba(255, 210, 122, 255);
constexpr std::uint32_t kRowName = rgba(230, 220, 203, 255);

constexpr const char* kChipLabels[] = {npc_texts::kAll, npc_texts::kBosses, npc_texts::kWithDrops};

// Bytes compare as unsigned, so the order does not depend on whether char is signed: byte 0xE9
// counts as 233 and sorts after 'z' (122), where a signed char would make it -23 and put it before
// 'a'.
bool name_lower_less(const NpcTypeEntry& a, const NpcTypeEntry& b) {
  return std::lexicographical_compare(
      a.name_lower.begin(), a.name_lower.end(), b.name_lower.begin(), b.name_lower.end(),
      [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

// One number holds either a chip choice or a tier. Tier t is stored as kNpcFilterFirstTier - 1 +
// t, so kNpcFilterFirstTier itself means tier 1; draw_npcs writes and reads the filter with the
// same offset.
bool passes_filter(const NpcTypeEntry& e, std::int32_t filter) {
  if (filter == kNpcFilterBosses) return e.boss_level >= 1;
  if (filter == kNpcFilterDrops) return e.drop_table >= 1;
  if (filter >= kNpcFilterFirstTier) return e.tier == filter - (kNpcFilterFirstTier - 1);
  return true;
}

// Expects the search text in lower case already. A name matches on any part, an id only as a
// whole: "12" finds type 12 but not type 120, unless its name contains "12".
bool passes_search(const NpcTypeEntry& e, const std::string& lowered) {
  return lowered.empty() || e.name_lower.find(lowered) != std::string::npos ||
         std::to_string(e.type_id) == lowered;
}

std::string tier_option(int tier) { return npc_texts::kTierOption + std::to_string(tier); }

}  // namespace

void DialogBox_TesterMenu::request_npc_types() {
  const auto m = npc_messages::types_request();
  send_message(m.data(), m.size(), true);
  // draw_npcs measures its retry delay from this stamp, so it is set with each request sent.
  npcs.npc_types_requested_at = static_cast<std::uint32_t>(qm::shared::get_time_ms());
}

void DialogBox_TesterMenu::apply_npc_types(const std::uint8_t* message, std::size_t length) {
  auto reply = npc_messages::read_types_reply(message, length);
  if (!reply) return;
  // A refused request leaves the stored catalogue and the selection as they were.
  if (reply->status != 0) {
    show_line(npc_texts::kGmsOnly, kRefusedColour);
    return;
  }
  // Replacing the vector ends the life of the old entries, so a pointer from find_npc_type must
  // not be kept across a reply.
  npcs.npc_types = std::move(reply->entries);
  // Stable, so types that share a name keep the order in which the server sent them; the reverse
  // search below relies on that to pick the last of them.
  std::stable_sort(npcs.npc_types.begin(), npcs.npc_types.end(), name_lower_less);

  const auto& list = npcs.npc_types;
  // A selection that still exists is left alone, without a new request for its detail. Zero means
  // that nothing is selected yet.
  if (npcs.selected_npc_type != 0 && find_npc_type(npcs.selected_npc_type) != nullptr) return;
  if (list.empty()) return;
  const auto demon = std::find_if(list.rbegin(), list.rend(),
                                  [](const NpcTypeEntry& e) { return e.name_lower == "demon"; });
  if (demon != list.rend()) {
    select_npc_type(demon->type_id);
    return;
  }
  // Second choice is the first type in name order with a drop table, then simply the first type;
  // front() is valid because an empty list has already returned.
  const auto with_table = std::find_if(list.begin(), list.end(),
                                       [](const NpcTypeEntry& e) { return e.drop_table >= 1; });
  select_npc_type(with_table != list.end() ? with_table->type_id : list.front().type_id);
}

void DialogBox_TesterMenu::draw_npc_icon(std::int32_t sprite_type, const rect& box) {
  if (sprite_type < kFirstPortraitType || !is_inside_clip(box.x, box.y, box.w, box.h)) return;
  if (game == nullptr) return;
  const auto key =
      static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(sprite_type) + kPortraitInBlock);
  qm::shared::sprite::ISprite* sprite = game->sprites.get(key);
  if (sprite == nullptr || sprite->frame_count() <= 0) return;
  const auto frame = sprite->frame_rect(0);
  const int fw = frame.width;
  const int fh = frame.height;
  // Both sizes are divisors in the scale below.
  if (fw == 0 || fh == 0) return;
  // The smaller ratio keeps the proportions, and the cap of 1 stops small portraits from being
  // enlarged. A 60x40 frame in a 30x30 box gives min(0.5, 0.75, 1) = 0.5 and is drawn 30x20, 5
  // pixels below the top of the box.
  const float s = std::min({static_cast<float>(box.w) / static_cast<float>(fw),
                            static_cast<float>(box.h) / static_cast<float>(fh), 1.0f});
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = s;
  params.smooth = s < 1.0f;
  // The frame's own corner goes where the centring puts it.
  params.ignore_pivot = true;
  const int dx = box.x + (box.w - static_cast<int>(static_cast<float>(fw) * s)) / 2;
  const int dy = box.y + (box.h - static_cast<int>(static_cast<float>(fh) * s)) / 2;
  sprite->draw(dx, dy, 0, &params);
}

void DialogBox_TesterMenu::draw_npcs(const rect& r) {
  npcs_tab_state& s = npcs;
  // Unsigned, so a clock that wrapped past the stored time still retries.
  if (s.npc_types.empty() &&
      static_cast<std::uint32_t>(qm::shared::get_time_ms()) - s.npc_types_requested_at >
          kRetryMs) {
    request_npc_types();
  }

  field({r.x, r.y, kPanelWidth, kFieldHeight}, kNpcSearchFieldId, s.npc_search,
        npc_texts::kSearchNpc, kSearchMax, {});

  int cx = r.x;
  for (int i = 0; i < static_cast<int>(std::size(kChipLabels)); ++i) {
    // The index i is itself the filter value, so the order of kChipLabels must agree with the
    // constants that passes_filter tests. The returned value moves cx on, and the tier box later
    // takes the width that is left.
    cx += chip(cx, r.y + kChipTop, kChipLabels[i], s.npc_filter == i,
               [this, i] {
                 npcs.npc_filter = i;
                 // Another filter can make the list much shorter, so it starts again from the top.
                 npcs.npc_list_scroll = 0;
               },
               kChipHeight) +
          kChipGap;
  }

  const bool by_tier = s.npc_filter >= kNpcFilterFirstTier;
  const int tier_shown = s.npc_filter - (kNpcFilterFirstTier - 1);
  std::vector<std::string> options{ui_text(npc_texts::kTier)};
  for (int t = 1; t <= kTiers; ++t) options.push_back(tier_option(t));
  select_box({cx, r.y + kChipTop, r.x + kPanelWidth - cx, kChipHeight},
             by_tier ? tier_option(tier_shown) : ui_text(npc_texts::kTier), options,
             by_tier ? tier_shown : 0,
             [this](int i) {
               // Option 0 lifts the tier filter; option 5 stores kNpcFilterFirstTier + 4, which
               // passes_filter turns back into tier 5.
               npcs.npc_filter = i == 0 ? kNpcFilterAll : i + (kNpcFilterFirstTier - 1);
               npcs.npc_list_scroll = 0;
             },
             true);

  const std::string search = to_lower_copy(s.npc_search);
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < s.npc_types.size(); ++i) {
    const NpcTypeEntry& e = s.npc_types[i];
    if (passes_search(e, search) && passes_filter(e, s.npc_filter)) shown.push_back(i);
  }
  const int count = static_cast<int>(shown.size());
  draw_label(r.x, r.y + kCountTop, format_text(npc_texts::kTypeCount, {std::to_string(count)}),
             kMutedText, 8, -4);

  const rect list{r.x, r.y + kListTop, kPanelWidth, r.h - kListTop};
  const int content = count * kRowHeight;
  scroll_by_wheel(list, s.npc_list_scroll, content, kWheelStep);
  fill(list.x, list.y, list.w, list.h, kListFill);
  push_clip(list);
  // Only the rows in view are drawn and take clicks.
  const int first = std::max(s.npc_list_scroll / kRowHeight - 1, 0);
  // Starts one row early: at scroll 340, 340 / 34 - 1 gives row 9, whose bottom edge just touches
  // the top of the list. Rows run downwards, so the first one below the list ends the loop.
  for (int i = first; i < count; ++i) {
    const rect row{r.x, list.y + kRowHeight * i - s.npc_list_scroll, kRowWidth, kRowHeight};
    if (row.y > list.y + list.h) break;
    if (row.y + kRowHeight < list.y) continue;
    const NpcTypeEntry& e = s.npc_types[shown[static_cast<std::size_t>(i)]];
    const bool selected = e.type_id == s.selected_npc_type;
    if (selected) {
      fill(row.x, row.y, row.w, row.h, kPickedRow);
    } else if (is_hovered(row)) {
      fill(row.x, row.y, row.w, row.h, kRowHover);
    }
    fill(r.x, row.y + kRowHeight - 1, kRowWidth, 1, kRowRule);
    draw_npc_icon(e.sprite, {r.x + 2, row.y + 2, kIconSize, kIconSize});
    std::string name = to_upper_title(e.name.c_str());
    if (selected && npc_has_changes()) name += npc_texts::kChangedStar;
    draw_label(r.x + kTextLeft, row.y + 4, name, e.boss_level >= 1 ? kBossName : kRowName, 9, -3);
    const std::string second = npc_texts::kRowId + std::to_string(e.type_id) +
                               npc_texts::kRowTier + std::to_string(e.tier) + npc_texts::kRowHp +
                               format_signed_thousands(e.hp);
    draw_label(r.x + kTextLeft, row.y + 18, second, kMutedText, 8, 0);
    // The id is copied because e refers into the catalogue, which a reply may replace before the
    // click. A click on the selected row does nothing, since selecting it again would clear its
    // detail and ask for everything anew.
    add_hit(row, [this, id = e.type_id] {
      if (id != npcs.selected_npc_type) select_npc_type(id);
    });
  }
  pop_clip();
  draw_scrollbar(r.x + kRowWidth + 2, list.y, list.h, list.h, content, s.npc_list_scroll);
  // Tells a catalogue that has not arrived from one in which nothing passes the search and the
  // filter.
  if (s.npc_types.empty()) {
    draw_label(list.x + 6, list.y + 6, ui_text(texts::kWaitingForServer), kMutedText, 9, -4);
  } else if (count == 0) {
    draw_label(list.x + 6, list.y + 6, ui_text(npc_texts::kNoNpcHere), kMutedText, 9, -4);
  }

  draw_npc_detail(r);
}
