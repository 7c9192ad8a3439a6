/*
 * Shows the release notes window and turns the selected patch into positioned lines of text.
 * Opening it selects the first patch, scrolls to the top and marks the notes as seen. Each draw
 * paints the version rows, then has layout() bring `lines` and `content_height` up to date before
 * the wheel, the clipping and the scrollbar use them. A click only changes `selected` and
 * `scroll`; the next draw rebuilds the lines from that. Line positions count from the top of the
 * notes, so scrolling never needs a new layout.
 */
#include "client/windows/social/dialog_box_patch_notes.h"

#include <algorithm>
#include <cmath>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/social/patch_notes.h"
#include "client/windows/social/patch_notes_texts.h"

namespace {

using qm::shared::render::RgbaColor;

// Pixel positions here count from the window's top left corner; the drawing and click code adds
// the window's x and y.
constexpr int kHeaderH = 30;
constexpr int kLabelX = 14;
constexpr int kLabelY = 38;
constexpr int kRowX = 12;
constexpr int kRowTop = 56;
constexpr int kRowStep = 40;
constexpr int kRowW = 150;
constexpr int kRowH = 36;
constexpr int kRowTextX = 20;
// The badge box starts at this edge minus the text width and is 8 wider than the text, so it ends
// at 157, inside the row's right edge at 162.
constexpr int kBadgeRight = 149;
constexpr int kPanelX = 170;
constexpr int kPanelY = 38;
constexpr int kPanelW = 438;
constexpr int kPanelH = 420;
constexpr int kVisibleNotes = 390;
constexpr int kLineTopPad = 14;
constexpr int kNotesTextX = 186;
constexpr int kEntryIndent = 14;
constexpr int kBulletX = 189;
// Lines must fit between these two, which lie 2 pixels inside the panel (38 to 458), so no text
// touches its frame.
constexpr int kClipTop = 40;
constexpr int kClipBottom = 456;
constexpr int kTrackX = 601;
constexpr int kTrackY = 42;
constexpr int kTrackW = 4;
constexpr int kTrackH = 412;
// Track height times the visible height plus 10: 412 * 400. Divided by the content height plus 10
// it gives a thumb in proportion to the visible share, so it must change along with kTrackH or
// kVisibleNotes.
constexpr int kThumbArea = 164800;
constexpr int kMinThumb = 20;
constexpr int kWheelLines = 3;

constexpr RgbaColor kDim{140, 146, 156, 255};
constexpr RgbaColor kBright{242, 243, 245, 255};
constexpr RgbaColor kPlain{205, 208, 214, 255};
constexpr RgbaColor kRowFill{8, 10, 13, 220};
constexpr RgbaColor kRowSelected{226, 178, 86, 255};
constexpr RgbaColor kRowHover{160, 136, 90, 255};
constexpr RgbaColor kRowFrame{92, 78, 52, 230};
constexpr RgbaColor kBadge{72, 186, 110, 255};
constexpr RgbaColor kPanelFill{10, 12, 16, 184};
constexpr RgbaColor kPanelFrame{92, 78, 52, 153};
constexpr RgbaColor kTrack{255, 255, 255, 20};
constexpr RgbaColor kThumb{226, 178, 86, 190};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

int width_at(const std::string& text, int size, bool bold) {
  // The measurement comes back packed in one number; the low 32 bits are the part used as the
  // width.
  return static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), size, bold) & 0xFFFFFFFFu);
}

void draw(int x, int y, const std::string& text, int size, bool bold, const RgbaColor& colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  style.bold = bold ? 1 : 0;
  qm::shared::text::draw_text(0, x, y, text.c_str(), &style);
}

// Sizes derive from the body size g: with g = 12 a title is 17, a subtitle 11, a heading 13 and an
// entry 12. The subtitle never goes below 8.
int line_text_size(std::int32_t kind, int g) {
  switch (kind) {
    case PatchLine::kTitle:
      return g + 5;
    case PatchLine::kSubtitle:
      return std::max(g - 1, 8);
    case PatchLine::kHeading:
      return g + 1;
    default:
      return g;
  }
}

PatchLine single_segment_line(std::int32_t y, std::int32_t kind, std::string text, bool bold) {
  PatchLine line;
  line.y = y;
  line.kind = kind;
  line.segments.push_back({std::move(text), bold, 0});
  return line;
}

}  // namespace

// Splits at each "**" first, so a piece's index tells its style, then cuts the pieces into words
// at blanks. "fire**ball**s" gives "fire", a bold "ball" and "s", the last two glued to the word
// before them.
std::vector<PatchToken> tokenize_patch_entry(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t marker = text.find("**", start);
    if (marker == std::string_view::npos) {
      // The rest after the last marker is kept even when empty, so there is at least one piece and
      // the loop ends here.
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, marker - start));
    start = marker + 2;
  }
  std::vector<PatchToken> tokens;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i];
    // Pieces alternate, starting plain. Text that opens with "**" yields an empty piece 0, which
    // keeps the bold text at an odd index.
    const bool bold = i % 2 == 1;
    // A word is glued only if there is no blank on either side of the marker: "a**b**" glues b, "a
    // **b**" does not. This applies to the piece's first word alone; later words in it were
    // separated by blanks.
    const bool touches = i > 0 && !pieces[i - 1].empty() && !is_blank(pieces[i - 1].back()) && !piece.empty() &&
                         !is_blank(piece.front()) && !tokens.empty();
    bool first = true;
    for (std::size_t p = 0; p < piece.size();) {
      if (is_blank(piece[p])) {
        ++p;
        continue;
      }
      std::size_t end = p;
      while (end < piece.size() && !is_blank(piece[end])) ++end;
      tokens.push_back({std::string(piece.substr(p, end - p)), bold, first && touches});
      first = false;
      p = end;
    }
  }
  return tokens;
}

DialogBox_PatchNotes::DialogBox_PatchNotes(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(90, 36, kWidth, kHeight);
}

// With uiFontSize 14 the body is 12 and the labels 10; the clamps keep extreme settings from
// breaking the fixed row and panel sizes too far.
int DialogBox_PatchNotes::body_size() { return std::clamp(ConfigManager::get().display.uiFontSize - 2, 9, 28); }
int DialogBox_PatchNotes::label_size() { return std::clamp(ConfigManager::get().display.uiFontSize - 4, 8, 26); }

bool DialogBox_PatchNotes::on_enable(int, std::int64_t, int, const char*) {
  selected = 0;
  scroll = 0;
  patch_notes_mark_seen();
  return true;
}

void DialogBox_PatchNotes::layout(int width, int g) {
  // Runs on each draw, so unchanged input must return early. layout_selected starts at -1, which
  // no row index matches, and so the first call builds.
  if (layout_selected == selected && layout_width == width && layout_font == g) return;
  layout_selected = selected;
  layout_width = width;
  layout_font = g;
  lines.clear();
  const PatchNotes& list = patch_notes_list();
  // Without a valid patch the lines stay empty and the height 0, which also means no scrolling and
  // no thumb.
  if (selected < 0 || static_cast<std::size_t>(selected) >= list.size()) {
    content_height = 0;
    return;
  }
  const PatchEntry& patch = list[static_cast<std::size_t>(selected)];
  // Worked through for g = 12: step 18, subtitle at 27, first heading at 52, its first entry at
  // 76. If that entry wraps once, its second line is at 94 and the next entry at 114.
  const int step = static_cast<int>(std::lround(1.5 * g));
  lines.push_back(single_segment_line(0, PatchLine::kTitle, format_fields(patch_notes_text::kHeading, {patch.ver}), true));
  lines.push_back(single_segment_line(g + 15, PatchLine::kSubtitle,
                                      format_fields(patch_notes_text::kSubtitle, {patch.date, patch.title}), false));
  int y = 2 * g + 28;
  for (const PatchSection& section : patch.sections) {
    lines.push_back(single_segment_line(y, PatchLine::kHeading, section.title, true));
    y += static_cast<int>(std::lround(2.0 * g));
    for (const std::string& item : section.items) {
      const std::vector<PatchToken> tokens = tokenize_patch_entry(item);
      // Wrapping gets the width left after the entry indent: 400 - 14 = 386. draw_notes shifts
      // entries by the same indent, so they end at 586, before the track at 601.
      std::vector<qm::shared::text::StyledLine> laid =
          qm::shared::text::lay_out_styled_words(tokens, 0, g, width - kEntryIndent);
      for (std::size_t i = 0; i < laid.size(); ++i) {
        // Only the wrapped lines advance y here; the step for an entry's last line is added after
        // the loop, with 2 pixels of space between entries.
        if (i > 0) y += step;
        PatchLine line;
        line.y = y;
        line.bullet = i == 0;
        line.segments = std::move(laid[i]);
        lines.push_back(std::move(line));
      }
      y += step + 2;
    }
    y += static_cast<int>(std::lround(1.3 * g));
  }
  // Includes the gap after the last section, so the end of the text can scroll clear of the lower
  // edge.
  content_height = y;
}

int DialogBox_PatchNotes::largest_scroll() const { return std::max(content_height - kVisibleNotes, 0); }

int DialogBox_PatchNotes::thumb_height() const {
  // This test also keeps the division below away from small heights: a thumb exists only when the
  // content is higher than 390. At 1000 the thumb is 164800 / 1010 = 163.
  if (largest_scroll() < 1) return 0;
  return std::max(kThumbArea / (content_height + 10), kMinThumb);
}

void DialogBox_PatchNotes::draw_rows(int mx, int my, int g, int s) {
  const PatchNotes& list = patch_notes_list();
  draw(x + kLabelX, y + kLabelY, to_upper_title(patch_notes_text::kVersions), s, false, kDim);
  // on_click uses the same row limit and geometry; change them together or clicks land on the
  // wrong row.
  const int rows = std::min(static_cast<int>(list.size()), kMaxRows);
  for (int i = 0; i < rows; ++i) {
    const PatchEntry& patch = list[static_cast<std::size_t>(i)];
    const int top = y + kRowTop + kRowStep * i;
    const bool hover = mx >= x + kRowX && mx < x + kRowX + kRowW && my >= top && my < top + kRowH;
    service_draw::fill(x + kRowX, top, kRowW, kRowH, kRowFill);
    service_draw::frame(x + kRowX, top, kRowW, kRowH, i == selected ? kRowSelected : hover ? kRowHover : kRowFrame);
    draw(x + kRowTextX, top + 4, "v" + patch.ver, g, true, i == selected ? kBright : kPlain);
    draw(x + kRowTextX, top + g + 5, patch.date, s, false, kDim);
    // The badge belongs to the first patch in the list, whichever row is selected.
    if (i == 0) {
      const int f = std::max(s - 2, 8);
      const std::string badge = to_upper_title(patch_notes_text::kNew);
      const int w = width_at(badge, f, true);
      const int bx = x + kBadgeRight - w;
      service_draw::fill(bx, top + 5, w + 8, f + 4, kBadge);
      qm::shared::text::TextStyle style;
      style.color = kBright;
      style.size = f;
      style.bold = 1;
      qm::shared::text::draw_text_in_rect(0, bx, top + 5, w + 8, f + 4, badge.c_str(), &style, service_draw::kCentredBoth);
    }
  }
}

void DialogBox_PatchNotes::draw_notes(int mx, int my, int g) {
  service_draw::fill(x + kPanelX, y + kPanelY, kPanelW, kPanelH, kPanelFill);
  service_draw::frame(x + kPanelX, y + kPanelY, kPanelW, kPanelH, kPanelFrame);
  if (patch_notes_list().empty()) {
    qm::shared::text::TextStyle style;
    style.color = kDim;
    style.size = g;
    qm::shared::text::draw_text_in_rect(0, x + kPanelX, y + kPanelY, kPanelW, kPanelH, patch_notes_text::kEmpty, &style,
                                        service_draw::kCentredBoth);
    return;
  }
  // Has to come before largest_scroll(), which reads the content height set here.
  layout(kNotesWidth, g);
  const int largest = largest_scroll();
  auto* input = qm::shared::render::get_input();
  const bool in_panel =
      mx >= x + kPanelX && mx < x + kPanelX + kPanelW && my >= y + kPanelY && my < y + kPanelY + kPanelH;
  if (input != nullptr && input->get_wheel() != 0 && in_panel) {
    // Only the wheel's direction counts, not its amount. With g = 12 a turn moves 18 * 3 = 54
    // pixels.
    const int step = static_cast<int>(std::lround(1.5 * g)) * kWheelLines;
    scroll += input->get_wheel() < 0 ? step : -step;
  }
  // Done on every draw, not just after a wheel turn, because a smaller font can shrink the content
  // below the current scroll.
  scroll = std::clamp(scroll, 0, largest);
  for (const PatchLine& line : lines) {
    const int size = line_text_size(line.kind, g);
    // Unscrolled, the first line sits at y + 52. At the largest scroll the content's end is at y +
    // 442, above the clip edge at 456.
    const int p = line.y + y + kPanelY - scroll + kLineTopPad;
    // Lines appear and vanish whole while scrolling.
    if (p < y + kClipTop || p + size + 4 > y + kClipBottom) continue;
    if (line.bullet) service_draw::fill(x + kBulletX, p + size / 2 + 1, 3, 3, kPlain);
    const bool strong_kind = line.kind == PatchLine::kTitle || line.kind == PatchLine::kHeading;
    const int left = x + kNotesTextX + (line.kind == PatchLine::kEntry ? kEntryIndent : 0);
    for (const PatchSegment& segment : line.segments) {
      const bool bold = segment.bold || strong_kind;
      const RgbaColor& colour = line.kind == PatchLine::kSubtitle ? kDim : (segment.bold || strong_kind) ? kBright : kPlain;
      draw(left + segment.x, p, segment.text, size, bold, colour);
    }
  }
  if (largest >= 1) {
    const int thumb = thumb_height();
    service_draw::fill(x + kTrackX, y + kTrackY, kTrackW, kTrackH, kTrack);
    // The thumb travels over the track height it does not fill: with a thumb of 163 and a largest
    // scroll of 610, the full scroll gives 249, and 249 + 163 reaches the track's end. The
    // surrounding test rules out a zero divisor.
    service_draw::fill(x + kTrackX, y + kTrackY + (kTrackH - thumb) * scroll / largest, kTrackW, thumb, kThumb);
  }
}

void DialogBox_PatchNotes::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int g = body_size();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, patch_notes_text::kTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my), kHeaderH, true,
                     nullptr);
  draw_rows(mx, my, g, label_size());
  draw_notes(mx, my, g);
}

bool DialogBox_PatchNotes::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // The header height matches the one given to the drawn close button, so the lit area and the
  // clickable one agree.
  if (service_draw::close_button_clicked(*this, kHeaderH, mx, my)) return true;
  const int rows = std::min(static_cast<int>(patch_notes_list().size()), kMaxRows);
  for (int i = 0; i < rows; ++i) {
    const int top = y + kRowTop + kRowStep * i;
    if (mx < x + kRowX || mx >= x + kRowX + kRowW || my < top || my >= top + kRowH) continue;
    // A click on the row already selected is still consumed, but keeps the scroll position and
    // makes no sound.
    if (i != selected) {
      selected = i;
      scroll = 0;
      service_draw::click_sound();
    }
    return true;
  }
  return false;
}
