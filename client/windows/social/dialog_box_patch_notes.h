// Window 126: the release notes. Up to ten versions on the left, the notes of
// the selected one on the right with bold spans, bullets and word wrapping,
// scrolled with the wheel. Opening it counts the newest notes as seen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/render/text/styled_runs.h"
#include "client/ui/dialogs/dialog_box.h"

// One word of an entry; glued words follow the previous one with no space.
using PatchToken = qm::shared::text::StyledWord;
// x counts from the start of the line's text.
using PatchSegment = qm::shared::text::StyledSegment;

struct PatchLine {
  enum Kind : std::int32_t { kEntry = 0, kTitle = 1, kSubtitle = 2, kHeading = 3 };
  std::int32_t y = 0;  // from the top of the notes
  std::int32_t kind = kEntry;
  bool bullet = false;  // the first line of an entry
  std::vector<PatchSegment> segments;
};

// "**" switches bold on and off; an odd one leaves the rest bold.
std::vector<PatchToken> tokenize_patch_entry(std::string_view text);

class DialogBox_PatchNotes : public IDialogBox {
 public:
  static constexpr int kId = 126;
  static constexpr int kWidth = 620;
  static constexpr int kHeight = 470;
  static constexpr int kMaxRows = 10;
  static constexpr int kNotesWidth = 400;

  explicit DialogBox_PatchNotes(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;

  // Rebuilds `lines` for the selected patch when it, the width or the font
  // size changed since the last build.
  void layout(int width, int font_size);

  // The two sizes follow uiFontSize.
  static int body_size();
  static int label_size();
  int largest_scroll() const;
  // 0 without a scrollbar.
  int thumb_height() const;

  std::int32_t selected = 0;
  std::int32_t scroll = 0;
  std::vector<PatchLine> lines;
  std::int32_t content_height = 0;
  std::int32_t layout_selected = -1;
  std::int32_t layout_width = 0;
  std::int32_t layout_font = 0;

 private:
  void draw_rows(int mx, int my, int g, int s);
  void draw_notes(int mx, int my, int g);
};
