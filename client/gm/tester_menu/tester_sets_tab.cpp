// The Sets tab: the armour sets found in the item names as a grid of cards,
// each adding with one click the pieces that suit the chosen gender to the
// selection shared with the Create Items tab.
#include <string>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/item_sets.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/ui/text_fit.h"
#include "client/ui/title_text.h"

using namespace tester_menu;

namespace {

// Draws a searchable two-column grid of set cards beside the shared selection panel and turns a
// click on a card into additions to that selection. Each drawing filters the derived catalog by
// the search text and asks pieces_for_gender which pieces a card shows. add_set_to_selection asks
// again at the click, so the card and the click follow the same rule. The chosen gender, the
// search text and the scroll position live in the tab's state; nothing is drawn beyond a loading
// label until the catalog is ready.
constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;
constexpr int kSearchWidth = 140;
constexpr int kSearchMax = 30;
constexpr int kTopRowHeight = 17;
constexpr int kChipHeight = 15;
constexpr int kChipGap = 3;
constexpr int kGridTop = 23;
constexpr int kGridWidth = 342;
// Two columns of 166 pixels at a pitch of 170 end at 336, which leaves the scrollbar at 339 clear
// of the cards.
constexpr int kCardPitchX = 170;
constexpr int kCardPitchY = 62;
constexpr int kCardWidth = 166;
constexpr int kCardHeight = 58;
constexpr int kCardNameWidth = 156;
// Room for eight icons in a card's row.
constexpr std::size_t kCardIcons = 8;
constexpr int kIconSize = 18;
constexpr int kIconPitch = 20;
constexpr int kPanelOffset = 358;
constexpr std::uint8_t kResultLine = 1;
constexpr std::uint8_t kAlignLeft = 4;
constexpr std::uint8_t kAlignRight = 6;

constexpr std::uint32_t kCardFill = rgba(0, 0, 0, 82);
constexpr std::uint32_t kCardHoverBorder = rgba(107, 96, 74, 255);
constexpr std::uint32_t kCardBorder = rgba(44, 46, 49, 255);
constexpr std::uint32_t kCardName = rgba(230, 220, 203, 255);

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlaps(const rect& a, const rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// Counts only the pieces add_to_selection accepted, so the line can report fewer than the card
// shows, or 0.
void DialogBox_TesterMenu::add_set_to_selection(const item_set& set) {
  int added = 0;
  for (const std::int16_t id : pieces_for_gender(catalog.item_catalog, set, sets.set_gender)) {
    if (add_to_selection(picked, id)) ++added;
  }
  show_line(format_text(texts::kSetPiecesAdded, {std::to_string(added), set.name}), kResultLine);
}

void DialogBox_TesterMenu::draw_sets(const rect& content) {
  const int X = content.x;
  const int Y = content.y;
  build_item_catalog();
  if (!catalog.catalog_ready) {
    draw_label(X, Y + 4, ui_text(texts::kLoadingItems), kMutedText, 10, kBodyFont);
    return;
  }
  sets_tab_state& s = sets;

  field({X, Y, kSearchWidth, kTopRowHeight}, kSetSearchFieldId, s.set_search, texts::kSearchSet,
        kSearchMax, {});
  const std::string gender = to_upper_title(texts::kGender);
  draw_label_in_rect({X + 148, Y, 50, kTopRowHeight}, gender, kDimLabel, 8, kTitleFont,
                     kAlignLeft);
  const int g = text_width(gender, 8, kTitleFont);
  const int male_width = chip(X + g + 154, Y + 1, texts::kMale, s.set_gender == 1,
                              [this] { sets.set_gender = 1; }, kChipHeight);
  chip(X + g + 154 + male_width + kChipGap, Y + 1, texts::kFemale, s.set_gender == 2,
       [this] { sets.set_gender = 2; }, kChipHeight);

  const std::vector<std::size_t> listed = sets_matching(catalog.item_sets, s.set_search);
  const int n = static_cast<int>(listed.size());
  draw_label_in_rect({X, Y, kGridWidth, kTopRowHeight},
                     format_text(texts::kSetCount, {std::to_string(n)}), kMutedText, 8, kBodyFont,
                     kAlignRight);

  const rect grid{X, Y + kGridTop, kGridWidth, content.h - kGridTop};
  // Rounds up to whole rows: 5 sets need 3 rows, 186 pixels. An odd last card still gets its full
  // row.
  const int total = (n + 1) / 2 * kCardPitchY;
  scroll_by_wheel(grid, s.sets_scroll, total, kCardPitchY);
  push_clip(grid);
  for (int k = 0; k < n; ++k) {
    const rect card{X + (k % 2) * kCardPitchX, grid.y + (k / 2) * kCardPitchY - s.sets_scroll,
                    kCardWidth, kCardHeight};
    // A card scrolled out of the grid gets neither drawing nor click area; otherwise it could be
    // clicked outside the grid.
    if (!overlaps(card, grid)) continue;
    // k counts within the search result, while index is the place in catalog.item_sets. If the
    // search leaves sets 4 and 9, the second card has k = 1 and index 9. The click handler must
    // keep index, since listed is gone when it runs.
    const std::size_t index = listed[static_cast<std::size_t>(k)];
    const item_set& set = catalog.item_sets[index];
    fill(card.x, card.y, card.w, card.h, kCardFill);
    outline(card.x, card.y, card.w, card.h, is_hovered(card) ? kCardHoverBorder : kCardBorder);
    // Measured with the same size and font as the label below; changing one alone would make the
    // cut miss the card's edge.
    const std::string name = cut_to_width_with_ellipsis(
        ui_text(to_upper_title(set.name.c_str()).c_str()), kCardNameWidth, 0,
        [this](const std::string& t) { return text_width(t, 9, kTitleFont); });
    draw_label_in_rect({card.x + 5, card.y + 3, kCardNameWidth, 14}, name, kCardName, 9,
                       kTitleFont, kAlignLeft);
    const std::vector<std::int16_t> pieces =
        pieces_for_gender(catalog.item_catalog, set, s.set_gender);
    // Only the icons stop at eight; the number below counts all pieces of the set for this gender.
    for (std::size_t m = 0; m < pieces.size() && m < kCardIcons; ++m) {
      draw_item_icon(pieces[m], card.x + 5 + kIconPitch * static_cast<int>(m), card.y + 19,
                     kIconSize, nullptr, 0, 0);
    }
    draw_label(card.x + 5, card.y + 41,
               format_text(texts::kSetPieces, {std::to_string(pieces.size())}), kMutedText, 8,
               kBodyFont);
    // The sets never change once derived, so the position stays valid.
    add_hit(card, [this, index] { add_set_to_selection(catalog.item_sets[index]); });
  }
  pop_clip();
  draw_scrollbar(X + kGridWidth - 3, grid.y, grid.h, grid.h, total, s.sets_scroll);

  draw_selection({X + kPanelOffset, Y, content.w - kPanelOffset, content.h});
}
