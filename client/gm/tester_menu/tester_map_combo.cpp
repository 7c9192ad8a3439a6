// The tester menu's map name combo: a field that completes a typed key or
// display name from the server's map list, its suggestion list, and a
// drop-down of every map. The caller keeps the chosen key and the shown text.
#include <algorithm>
#include <string>
#include <vector>

#include "client/gm/tester_menu/bots_config_texts.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/windows/bounties/lower_copy.h"

using namespace tester_menu;
namespace texts = tester_menu::bots_config_texts;

namespace {

constexpr int kComboMaxLength = 24;
constexpr int kMostSuggestions = 8;
constexpr int kSuggestionHeight = 17;
constexpr int kDropButtonWidth = 18;
constexpr std::uint8_t kLeft = 4;
constexpr std::uint8_t kRight = 6;
constexpr int kBodyFont = -4;
constexpr std::uint32_t kPopupFill = rgba(16, 18, 22, 245);

// Comparing sizes first spares two lowered copies when the lengths already differ.
bool same_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && to_lower_copy(a) == to_lower_copy(b);
}

}  // namespace

// Matches against both the key and the display name, ignoring case, and returns keys. Names that
// begin with the typed text come before those that merely contain it, each group in slot order:
// with "middleland" in slot 0 and "landing" in slot 1, both shown under their keys, "land" gives
// landing, then middleland. An empty text matches every map. Other methods take the front as the
// best match, so the order matters.
std::vector<std::string> DialogBox_TesterMenu::map_suggestions(const std::string& typed) const {
  const std::string q = to_lower_copy(typed);
  std::vector<std::string> starting;
  std::vector<std::string> containing;
  for (int i = 0; i < map_count; ++i) {
    std::string key = map_key_at(i);
    if (q.empty()) {
      starting.push_back(std::move(key));
      continue;
    }
    const std::string kl = to_lower_copy(key);
    const std::string dl = to_lower_copy(map_display_name(key));
    if (kl.starts_with(q) || dl.starts_with(q)) {
      starting.push_back(std::move(key));
    } else if (kl.find(q) != std::string::npos || dl.find(q) != std::string::npos) {
      containing.push_back(std::move(key));
    }
  }
  starting.insert(starting.end(), std::make_move_iterator(containing.begin()),
                  std::make_move_iterator(containing.end()));
  return starting;
}

// The current key is tested before the suggestions so that an unchanged field keeps its map. If
// "a1" and "a2" are both shown as "Arena" and the key is "a2", the text "Arena" stays a2, though
// map_suggestions would put a1 first. An empty text also keeps the key; an empty result means that
// nothing matched, or that both text and key were empty.
std::string DialogBox_TesterMenu::resolve_map(const std::string& text,
                                              const std::string& key) const {
  if (text.empty() || same_ignoring_case(text, key)) return key;
  if (!key.empty() && same_ignoring_case(text, map_display_name(key))) return key;
  const auto found = map_suggestions(text);
  return found.empty() ? std::string() : found.front();
}

// Text and key change together or not at all: when nothing resolves, both stay as they were and
// the empty return tells the caller.
std::string DialogBox_TesterMenu::commit_map(std::string& text, std::string& key) {
  std::string chosen = resolve_map(text, key);
  if (!chosen.empty()) {
    key = chosen;
    text = map_display_name(chosen);
  }
  return chosen;
}

void DialogBox_TesterMenu::accept_first_suggestion(int field_id) {
  std::string* text = nullptr;
  std::string* key = nullptr;
  if (field_id == kBotMapFieldId) {
    text = &bots.bot_map_text;
    key = &bots.bot_map_key;
  } else if (field_id == kRemoveMapFieldId) {
    text = &bots.remove_map_text;
    key = &bots.remove_map_key;
  } else {
    return;
  }
  const auto found = map_suggestions(*text);
  if (found.empty()) return;
  *key = found.front();
  *text = map_display_name(*key);
}

void DialogBox_TesterMenu::map_combo(const rect& r, int field_id, std::string& text,
                                     std::string& key, Action change) {
  request_map_list();
  const bool editing = edit_field_id == field_id;
  // Fills in the name of an already chosen key, but not during editing, or a field the user has
  // just cleared would refill itself.
  if (!editing && text.empty() && !key.empty()) text = map_display_name(key);
  field(r, field_id, text, texts::kTypeAMap, kComboMaxLength, {});

  if (editing && !text.empty()) {
    const auto found = map_suggestions(text);
    if (!found.empty()) {
      const std::string& first = found.front();
      const std::string typed = to_lower_copy(text);
      const std::string name = map_display_name(first);
      std::string completion;
      // The key is tried before the display name, and just the untyped tail is kept: "mid" against
      // "middleland" leaves "dleland". A match in the middle leaves the completion empty, so
      // nothing is drawn.
      if (to_lower_copy(first).starts_with(typed)) {
        completion = first.substr(text.size());
      } else if (to_lower_copy(name).starts_with(typed)) {
        completion = name.substr(text.size());
      }
      const int cx = r.x + text_width(text, 10, 0) + 4;
      // The tail is drawn only if it ends more than 4 pixels short of the field's right edge.
      if (!completion.empty() && cx + text_width(completion, 10, 0) < r.x + r.w - 4) {
        draw_label_in_rect({cx, r.y, r.x + r.w - cx - 4, r.h}, completion, kMutedText, 10, 0,
                           kLeft);
      }
    }
  }

  std::vector<std::string> options;
  int selected = -1;
  // A negative count cast to size_t would ask for a huge reserve, hence the floor at 0.
  options.reserve(static_cast<std::size_t>(std::max(map_count, 0)));
  // Options are pushed in slot order without gaps, so an option's index is also the slot that the
  // pick handler passes to map_key_at.
  for (int i = 0; i < map_count; ++i) {
    const std::string k = map_key_at(i);
    const std::string name = map_display_name(k);
    options.push_back(name == k ? k : name + "  (" + k + ")");
    if (selected < 0 && k == key) selected = i;
  }
  select_box({r.x + r.w + 2, r.y, kDropButtonWidth, r.h}, std::string(), options, selected,
             [this, &text, &key, change](int i) {
               // The index is checked against map_count as it stands at the pick, which may differ
               // from the count the options were built with.
               if (i < 0 || i >= map_count) return;
               key = map_key_at(i);
               text = map_display_name(key);
               if (change) change();
             },
             map_count > 0);
}

void DialogBox_TesterMenu::map_combo_suggestions(const rect& r, int field_id, std::string& text,
                                                 std::string& key, Action change) {
  if (edit_field_id != field_id || text.empty()) return;
  const auto found = map_suggestions(text);
  const int n = std::min(static_cast<int>(found.size()), kMostSuggestions);
  // The extra 20 spans the 2 pixel gap and the 18 pixel drop button beside the field. Three
  // matches give a height of 51; none still gives one row of 17 for the message.
  const rect popup{r.x, r.y + r.h + 1, r.w + 20, std::max(n, 1) * kSuggestionHeight};
  overflow_rect = popup;
  fill(popup.x, popup.y, popup.w, popup.h, kPopupFill);
  outline(popup.x, popup.y, popup.w, popup.h, accent());
  if (n == 0) {
    draw_label_in_rect({r.x + 6, popup.y, r.w + 12, popup.h}, ui_text(texts::kNoMaps), kMutedText,
                       9, kBodyFont, kLeft);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const std::string& k = found[static_cast<std::size_t>(i)];
    const rect row{r.x + 1, popup.y + kSuggestionHeight * i, r.w + 18, kSuggestionHeight};
    const bool hovered = is_hovered(row);
    if (hovered) {
      fill(row.x, row.y, row.w, row.h, with_alpha(accent(), 60));
    } else if (i == 0) {
      // The first row is tinted even without the mouse, as it is the one accept_first_suggestion
      // takes.
      fill(row.x, row.y, row.w, row.h, with_alpha(accent(), 30));
    }
    const std::uint32_t colour = i == 0 ? kHighlight : (hovered ? kBrightText : kListText);
    draw_label_in_rect({row.x + 4, row.y, row.w - 80, kSuggestionHeight}, map_display_name(k),
                       colour, 9, 0, kLeft);
    draw_label_in_rect({row.x, row.y, row.w - 4, kSuggestionHeight}, k, kMutedText, 8, 0, kRight);
    // The key is captured by copy because found ends with this call. The text and key strings are
    // captured by reference, so the caller's strings must outlive the hit.
    add_hit(row, [this, &text, &key, k, change] {
      key = k;
      text = map_display_name(k);
      if (change) change();
      end_edit();
    });
  }
}
