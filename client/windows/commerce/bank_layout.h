// Where the warehouse window puts its parts, relative to its corner: the
// drawing and the hit tests read the same numbers.
#pragma once

namespace bank_layout {

// A rectangle relative to the window corner. The left and top edges belong to it, the right and
// bottom ones do not, so boxes that touch never both hold the same pixel.
struct Box {
  int x;
  int y;
  int w;
  int h;
  bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

inline constexpr int kHeader = 30;
inline constexpr int kInfoX = 8;
inline constexpr int kInfoY = 34;
inline constexpr Box kSearch{8, 56, 232, 18};
inline constexpr int kSearchTextX = 12;
inline constexpr int kSearchTextY = 58;
inline constexpr Box kListButton{244, 56, 18, 18};
inline constexpr Box kGridButton{264, 56, 18, 18};
inline constexpr Box kSortButton{286, 56, 44, 18};
inline constexpr Box kSortMenu{286, 76, 80, 104};
inline constexpr int kMenuRowTop = 78;
inline constexpr int kMenuRowHeight = 20;
inline constexpr int kMenuTextX = 292;
inline constexpr int kMenuTextY = 81;
// Five rows of 20 px from y = 78 end at 178, inside the menu box, which ends at 180.
inline constexpr int kMenuRows = 5;
// The last menu row switches grouping; the rows before it are sort modes, so a new mode has to go
// above it and move this index.
inline constexpr int kGroupRow = 4;
inline constexpr int kGroupMarkX = 354;
inline constexpr int kGroupMarkY = 161;
inline constexpr int kSeparatorY = 92;
inline constexpr int kContentTop = 96;
// Holds exactly 17 list rows of 16 px, or five grid rows of 52 px with 12 px left over.
inline constexpr int kContentHeight = 272;
inline constexpr int kRowHeight = 16;
inline constexpr int kRowTextY = 97;
inline constexpr int kListLeft = 8;
inline constexpr int kListRight = 316;
inline constexpr int kNameX = 12;
inline constexpr int kCountX = 288;
inline constexpr int kCellSide = 50;
// Cell side plus the 2-px gap. slot_at uses the remainder by this pitch to tell a cell from a gap,
// so it must stay larger than kCellSide.
inline constexpr int kCellPitch = 52;
inline constexpr int kGridLeft = 8;
inline constexpr Box kScrollTrack{322, 96, 8, 272};
// The press column is a little wider than the track.
inline constexpr Box kScrollColumn{322, 96, 10, 272};
inline constexpr int kMinThumb = 20;
inline constexpr int kTabLeft = 8;
inline constexpr int kTabTop = 376;
// One pixel more than the tab width, so a click on the line between two tabs hits neither.
inline constexpr int kTabPitch = 32;
inline constexpr int kTabWidth = 31;
inline constexpr int kTabHeight = 18;
inline constexpr int kNumeralSpriteY = 380;
inline constexpr int kNumeralTextY = 379;
inline constexpr int kLoadingX = 130;
inline constexpr int kLoadingY = 190;

// The index is not checked, so callers keep it within the tab count. tab_box(2) starts at x = 8 +
// 64 = 72.
inline constexpr Box tab_box(int i) { return {kTabLeft + kTabPitch * i, kTabTop, kTabWidth, kTabHeight}; }
// Rows span the full menu width but start 2 px below its top edge; row 4 starts at y = 158.
inline constexpr Box menu_row(int i) { return {kSortMenu.x, kMenuRowTop + kMenuRowHeight * i, kSortMenu.w, kMenuRowHeight}; }

}  // namespace bank_layout
