// Lays an item tooltip out (sizes from the interface font size, word wrap,
// the lines each look shows) and draws it; the last layout is kept while
// nothing it was made from changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/text/prepared_text.h"
#include "client/windows/items/item_tooltip.h"

namespace qm::shared::render {
class IRenderer;
}

// One text or shape of a tooltip's lines, placed from the box's top left
// corner. A kept layout keeps them, so a tooltip drawn again frame after
// frame measures, cleans and translates nothing.
struct TooltipDrawOp {
  enum class Kind : std::uint8_t { kText, kFillRect, kDrawRect, kFillRoundRect, kSeparator };
  Kind kind = Kind::kText;
  std::uint8_t alignment = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int size = 0;  // text size; corner radius; outline thickness; a separator's right end
  TooltipColour colour{};
  // Where the text starts in its list's `texts`: the ops stay small and
  // their texts side by side.
  std::uint32_t text = 0;
  qm::shared::text::PreparedFont font;  // already chosen for the text
};

struct TooltipDrawList {
  std::vector<TooltipDrawOp> ops;
  std::string texts;  // the ops' texts, each ended by a NUL

  void clear() {
    ops.clear();
    texts.clear();
  }
};

struct TooltipLayout {
  std::uint8_t style = 0;
  bool untitled = false;
  int body_size = 0;
  int title_size = 0;
  int small_size = 0;
  int line_height = 0;
  int title_line_height = 0;
  int subtitle_height = 0;
  int separator_height = 0;
  int socket_row_height = 0;
  int small_line_height = 0;
  int hint_line_height = 0;
  int pad_x = 0;
  int pad_top = 0;
  int pad_bottom = 0;
  int width = 0;
  int height = 0;
  std::vector<const TooltipLine*> visible;
  std::vector<int> row_heights;
  std::vector<std::vector<std::string>> wrapped_rows;
  std::vector<std::string> title_rows;
  bool show_sockets = false;
  bool first_is_title = false;
  bool content_after_title = false;
  bool show_subtitle = false;
  bool separator_after_title = false;
  // Whether separator `i` of `visible` takes space; false for other lines.
  std::vector<bool> separator_counts;
  // Set by `draw` for the shapes its lines draw.
  qm::shared::render::IRenderer* renderer = nullptr;
  // The box's bands and frame and the lines' texts and shapes as `draw`
  // first made them, and where the lines end below the top; while
  // `recording` is set, lines are written there instead of drawn.
  TooltipDrawList frame;
  TooltipDrawList ops;
  bool ops_recorded = false;
  int lines_bottom = 0;
  TooltipDrawList* recording = nullptr;

  bool detailed() const { return style == 2; }
  bool classic() const { return style == 0; }
};

// The sizes of one look at interface font size `font_size` (no lines yet).
TooltipLayout tooltip_metrics(std::uint8_t style, int font_size);

// Font 0 for texts holding characters from U+3000 on (the numbered fonts lack
// them), else `font`.
int tooltip_font(int font, const std::string& text);
int text_width(const std::string& text, int size, int font = -4);
int note_width(const TooltipLine& line, int size);
std::string clean_label(const std::string& text);
std::string strip_add_prefix(const std::string& text);
// Greedy rows at blanks; a word wider than the limit gets its own row and an
// empty text gives one empty row.
std::vector<std::string> wrap_words(const std::string& text, int size, int first_limit,
                                    int limit, int font);
bool is_green_colour(TooltipColour colour);

struct HintParts {
  std::string prefix;
  std::string key;
  std::string suffix;
  int prefix_width = 0;
  int key_width = 0;
  int suffix_width = 0;
};
HintParts hint_parts(int size, int key_size);

struct LabelledParts {
  std::string label;
  std::string value;
  std::vector<TooltipSegment> rest;
};
LabelledParts labelled_parts(const TooltipLine& line);

void draw_tooltip_separator(qm::shared::render::IRenderer* renderer, int x1, int x2, int y);
void draw_text_fitted(int font, int x, int width, int y, int height, const std::string& text,
                      TooltipColour colour, int size, std::uint8_t alignment);

// The interface font size the tooltips follow.
int tooltip_font_size();
