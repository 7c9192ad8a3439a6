/*
 * Measures a tooltip, breaks its lines into rows and paints the box in one of several styles.
 * Drawing asks for the kept layout, which is computed again when the content, extra width or font
 * state has changed. The first draw of a layout records frame and lines as operations relative to
 * the top left corner, and later draws replay them at the new position. Sockets are painted
 * straight from the tooltip. One static memo serves every tooltip, so a reference to its layout
 * holds only until a differing one is measured or drawn.
 */
#include "client/windows/items/item_tooltip_layout.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "client/assets/frame_rect.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/prepared_text.h"
#include "client/render/text/styled_text.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/windows/options/ui_language.h"

namespace {

constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;
constexpr int kSubtitleFont = -5;
constexpr std::uint8_t kAlignLeft = 4;
constexpr std::uint8_t kAlignCentre = 5;
constexpr std::uint8_t kAlignRight = 6;

// The braces mark where the key name goes. hint_parts cuts the translated sentence there, so a
// translation can place the key wherever its grammar needs it.
constexpr const char* kHintText = "Hold {} for details";
constexpr const char* kHintKey = "Shift";

constexpr TooltipColour kClassicTop = rgba(0xF20D141Au);
constexpr TooltipColour kClassicBottom = rgba(0xF2080C10u);
constexpr TooltipColour kModernTop = rgba(0xF710161Cu);
constexpr TooltipColour kModernBottom = rgba(0xF7080A0Cu);
constexpr TooltipColour kBlack = rgba(0xFF000000u);
constexpr TooltipColour kModernFrame = rgba(0xFF31566Du);
constexpr TooltipColour kClassicOuter = rgba(0xFF38607Au);
constexpr TooltipColour kClassicMiddle = rgba(0xFF15202Au);
constexpr TooltipColour kClassicInner = rgba(0xFF223A4Au);
constexpr TooltipColour kGold = rgba(0xFF5AA3C9u);
constexpr TooltipColour kSubtitle = rgba(0xFF688A9Cu);
constexpr TooltipColour kSocketText = rgba(0xFF8BD393u);
constexpr TooltipColour kNoteGrey = rgba(0xFF8F8F8Fu);
constexpr TooltipColour kBetter = rgba(0xFF7AE05Fu);
constexpr TooltipColour kWorse = rgba(0xFF5A6AFFu);
constexpr TooltipColour kKeyFill = rgba(0xFF0C141Au);
constexpr TooltipColour kKeyOutline = rgba(0xFF304A5Au);
constexpr TooltipColour kKeyText = rgba(0xFF4AA6D4u);
constexpr TooltipColour kWhite = rgba(0xFFFFFFFFu);
constexpr TooltipColour kLabelGrey = rgba(0xFFC4C4C4u);
constexpr TooltipColour kCoin = rgba(0xFF2AA7E0u);
constexpr TooltipColour kCoinShine = rgba(0xFFB0F3FFu);
constexpr TooltipColour kGreen = rgba(0xFF8BD393u);

constexpr int kSeparatorPieces = 24;
constexpr int kIconBox = 16;
// Leaves 6 pixels between the 16 pixel icon box and the socket's text.
constexpr int kSocketTextOffset = 22;
constexpr int kPipSize = 8;
// An 8 pixel pip in a 10 pixel step leaves a gap of 2.
constexpr int kPipStep = 10;

// Alpha is ignored, so a translucent colour still matches its opaque form.
bool same_rgb(TooltipColour c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

// The single-precision products the sizes are defined by: with 1.15f,
// (12 - 2) * 1.15 + 0.5 reaches 12, where double precision stays below it.
int scaled(int value, float factor) {
  const float product = static_cast<float>(value) * factor;
  return static_cast<int>(product + 0.5f);
}

// The result may point into the argument's own buffer, so it must be used or copied before that
// string changes or goes away.
const char* translated(const std::string& text) {
  const char* shown = qm::shared::text::translate_text(text.c_str());
  return shown != nullptr ? shown : text.c_str();
}

// One shared line stands for the hint in every layout. Its address is its identity: it lies
// outside the tooltip's own lines, and kept() recognises it by comparing pointers.
const TooltipLine& hint_line() {
  static const TooltipLine line = [] {
    TooltipLine out;
    out.hint = true;
    return out;
  }();
  return line;
}

// The pointer test matters when the first line was filtered out, for example as a separator in a
// style that drops them: the first visible line is then an ordinary one and must not be set as a
// title. It also means the visible pointers must refer to this very tooltip's lines.
bool is_title(const TooltipLayout& l, const ItemTooltip& tip, std::size_t index) {
  return index == 0 && l.first_is_title && !tip.lines.empty() && l.visible[0] == &tip.lines[0];
}

// Whether the line is wrapped to the box instead of widening it.
bool wraps(const TooltipLayout& l, const TooltipLine& line) {
  // Classic boxes grow to fit their lines, and the hint is centred as one piece, so neither gets
  // rows.
  if (l.classic() || line.hint) return false;
  return line.wrapped || line.note_style || line.value_first ||
         (line.right.empty() && line.segments.empty() && line.pip_count == 0);
}

void draw_text_box(int font, int x, int y, int w, int h, const std::string& text,
                   TooltipColour colour, int size, std::uint8_t alignment) {
  if (text.empty()) return;
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  qm::shared::text::draw_text_in_rect(tooltip_font(font, text), x, y, w, h, text.c_str(), &style,
                                      alignment);
}

using OpKind = TooltipDrawOp::Kind;

// A text of the lines: written into the layout's record when one is being
// made, else drawn at once.
void paint_text(const TooltipLayout& l, int font, int x, int y, int w, int h,
                const std::string& text, TooltipColour colour, int size, std::uint8_t alignment) {
  if (l.recording == nullptr) {
    draw_text_box(font, x, y, w, h, text, colour, size, alignment);
    return;
  }
  if (text.empty()) return;
  TooltipDrawOp& op = l.recording->ops.emplace_back();
  op.kind = OpKind::kText;
  op.alignment = alignment;
  // The font is resolved once while recording, so replaying skips that work. The memo drops the
  // whole layout when the font generation changes, which keeps a prepared font from outliving its
  // table.
  op.font = qm::shared::text::prepare_font(tooltip_font(font, text));
  op.x = x;
  op.y = y;
  op.w = w;
  op.h = h;
  op.size = size;
  op.colour = colour;
  // An offset is stored, not a pointer, because the shared buffer may move as it grows. After a
  // first text "Iron" the next one starts at offset 5.
  op.text = static_cast<std::uint32_t>(l.recording->texts.size());
  // The extra byte copies the terminating zero, so the texts can be read as separate C strings
  // from one buffer.
  l.recording->texts.append(text.c_str(), text.size() + 1);
}

// A shape of the lines, recorded or drawn like their texts.
void paint_shape(const TooltipLayout& l, OpKind kind, int x, int y, int w, int h, int extra,
                 const TooltipColour& colour) {
  if (l.recording != nullptr) {
    TooltipDrawOp& op = l.recording->ops.emplace_back();
    op.kind = kind;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    op.size = extra;
    op.colour = colour;
    return;
  }
  qm::shared::render::IRenderer* renderer = l.renderer;
  if (renderer == nullptr) return;
  switch (kind) {
    case OpKind::kFillRect: renderer->fill_rect(x, y, w, h, &colour); break;
    case OpKind::kDrawRect: renderer->draw_rect(x, y, w, h, &colour, extra); break;
    case OpKind::kFillRoundRect: renderer->fill_round_rect(x, y, w, h, extra, &colour); break;
    default: break;
  }
}

// Replays a record made from the origin with its corner at x, y. The renderer must not be null,
// since the shape cases use it unchecked; draw() tests it first.
void draw_ops(const TooltipDrawList& list, int x, int y, qm::shared::render::IRenderer* renderer) {
  const char* texts = list.texts.data();
  for (const TooltipDrawOp& op : list.ops) {
    // Texts come in runs: tested first, they cost no jump through the table.
    if (op.kind == OpKind::kText) {
      qm::shared::text::draw_prepared_text_in_rect(op.font, x + op.x, y + op.y, op.w, op.h,
                                                   texts + op.text, op.colour, op.size,
                                                   op.alignment);
      continue;
    }
    switch (op.kind) {
      case OpKind::kFillRect:
        renderer->fill_rect(x + op.x, y + op.y, op.w, op.h, &op.colour);
        break;
      case OpKind::kDrawRect:
        renderer->draw_rect(x + op.x, y + op.y, op.w, op.h, &op.colour, op.size);
        break;
      case OpKind::kFillRoundRect:
        renderer->fill_round_rect(x + op.x, y + op.y, op.w, op.h, op.size, &op.colour);
        break;
      case OpKind::kSeparator:
        // A separator keeps its right end in the size field, so here the size is a coordinate and
        // is shifted by x like the left one. In the other kinds it is a plain number and stays
        // unshifted.
        draw_tooltip_separator(renderer, x + op.x, x + op.size, y + op.y);
        break;
      case OpKind::kText: break;
    }
  }
}

}  // namespace

TooltipLayout tooltip_metrics(std::uint8_t style, int font_size) {
  TooltipLayout l;
  l.style = style;
  const int f = font_size;
  if (style == 0) {
    l.body_size = std::clamp(f - 2, 9, 26);
    l.title_size = l.body_size;
    l.small_size = std::max(l.body_size - 2, 9);
    l.line_height = l.body_size + 2;
    l.title_line_height = l.body_size + 2;
    l.subtitle_height = l.body_size;
    l.separator_height = 5;
    l.small_line_height = l.small_size + 1;
    l.pad_x = 6;
    l.pad_top = 4;
    l.pad_bottom = 4;
  } else {
    l.body_size = std::clamp(f - 5, 9, 26);
    l.title_size = std::clamp(f - 3, 9, 28);
    l.small_size = std::max(l.body_size - 2, 9);
    l.line_height = scaled(l.body_size - 2, 1.25f);
    l.title_line_height = scaled(l.title_size - 2, 1.15f) + 1;
    l.subtitle_height = scaled(l.body_size - 2, 1.2f);
    // Adding this height is harmless where no separator is wanted, so compute_layout needs no test
    // for the style.
    l.separator_height = 0;
    l.small_line_height = scaled(l.small_size - 2, 1.25f);
    l.pad_x = 7;
    l.pad_top = 5;
    l.pad_bottom = 6;
  }
  // At least 17, so that the 16 pixel icon box fits even when the text is small.
  l.socket_row_height = std::max(l.line_height, 17);
  // The 3 extra pixels become the space above the hint when it is painted.
  l.hint_line_height = l.line_height + 3;
  return l;
}

// Picks font 0 for the whole string when its translation holds a byte above 0xE2. In UTF-8 such a
// lead byte starts characters from U+3000 on, so Chinese, Japanese and Korean text switches, while
// accented Latin letters and dashes keep the requested font.
int tooltip_font(int font, const std::string& text) {
  const char* shown = translate_ui_text(text.c_str());
  if (shown == nullptr) shown = text.c_str();
  for (const char* p = shown; *p != '\0'; ++p) {
    // The cast is needed because plain char may be signed, and bytes from 0x80 up would then
    // compare as negative.
    if (static_cast<unsigned char>(*p) > 0xE2) return 0;
  }
  return font;
}

// Goes through the same font choice as painting does, so a string that switches to font 0 is
// measured in the font it is drawn with.
int text_width(const std::string& text, int size, int font) {
  if (text.empty()) return 0;
  const std::uint64_t m =
      qm::shared::text::measure_text(tooltip_font(font, text), text.c_str(), size, false);
  // The measurement comes packed in 64 bits with the width in the low half; the upper half is
  // dropped.
  return static_cast<int>(static_cast<std::uint32_t>(m & 0xFFFFFFFFu));
}

// The 11 pixels hold the arrow that draw_line puts before the note. Without a note the result is
// 0, so callers can subtract it without a test.
int note_width(const TooltipLine& line, int size) {
  return line.note.empty() ? 0 : text_width(line.note, size) + 11;
}

// Translates first, then strips trailing spaces and colons for as long as one is found, so "Weight
// : " becomes "Weight". A text made of nothing else ends up empty.
std::string clean_label(const std::string& text) {
  std::string out = translated(text);
  for (;;) {
    if (!out.empty() && (out.back() == ' ' || out.back() == ':')) {
      // The full-width colon takes three bytes in UTF-8 and has to be removed as a unit, or a
      // broken character would remain.
      out.pop_back();
    } else if (out.size() >= 3 && out.compare(out.size() - 3, 3, "\xEF\xBC\x9A") == 0) {
      out.resize(out.size() - 3);
    } else {
      return out;
    }
  }
}

// "Add + 5" becomes "+5". A text that does not start with the exact prefix comes back unchanged.
std::string strip_add_prefix(const std::string& text) {
  static const std::string kAdd = "Add + ";
  if (text.compare(0, kAdd.size(), kAdd) == 0) return "+" + text.substr(kAdd.size());
  return text;
}

// Fills rows greedily, with a separate limit for the first row, which may share its space with a
// value or a note. Runs of spaces collapse to one. A single word wider than the limit keeps a row
// to itself and is not broken, so a row can exceed the limit. Empty text gives one empty row, so
// the result has at least one row and callers may divide by the count.
std::vector<std::string> wrap_words(const std::string& text, int size, int first_limit,
                                    int limit, int font) {
  std::vector<std::string> rows;
  std::string row;
  std::string candidate;  // reused: wrapping runs for every line of every frame
  const std::string_view all(text);
  std::size_t pos = 0;
  while (pos < all.size()) {
    if (all[pos] == ' ') {
      ++pos;
      continue;
    }
    // Without a further space find returns npos, and the minimum turns that into the end of the
    // text.
    const std::size_t end = std::min(all.find(' ', pos), all.size());
    const std::string_view word = all.substr(pos, end - pos);
    pos = end;
    if (row.empty()) {
      row.assign(word);
      continue;
    }
    candidate.assign(row);
    candidate += ' ';
    candidate.append(word);
    // With limits of 60 and 100, a candidate 80 wide breaks on the first row but fits on a later
    // one.
    const int room = rows.empty() ? first_limit : limit;
    if (text_width(candidate, size, font) <= room) {
      row.swap(candidate);
    } else {
      rows.push_back(std::move(row));
      // Moving from the row leaves its content unspecified; this assignment gives it a definite
      // value again.
      row.assign(word);
    }
  }
  rows.push_back(std::move(row));
  return rows;
}

bool is_green_colour(TooltipColour c) {
  return same_rgb(c, 0, 255, 50) || same_rgb(c, 0, 255, 0) || same_rgb(c, 130, 200, 130) ||
         same_rgb(c, 121, 194, 114);
}

// Translates the colours that callers add lines with into the palette of the current style. The
// grey 180, 180, 180 used for item facts becomes one tone in style 0 and another elsewhere. A
// colour that is not listed passes through, alpha included.
TooltipColour ItemTooltip::remap_colour(TooltipColour c) const {
  const bool classic = style == 0;
  if (same_rgb(c, 180, 180, 180)) return classic ? rgba(0xFF87A9BBu) : kLabelGrey;
  if (same_rgb(c, 150, 150, 150)) return classic ? rgba(0xFF688A9Cu) : kLabelGrey;
  if (same_rgb(c, 255, 255, 255)) return classic ? rgba(0xFFD2E8F2u) : kWhite;
  if (is_green_colour(c)) return kGreen;
  return c;
}

// "Hold {} for details" splits into "Hold ", the key and " for details". If the translation lost
// its braces, the whole sentence becomes the prefix, and the empty key has width 0, so no key box
// is painted.
HintParts hint_parts(int size, int key_size) {
  HintParts out;
  const std::string text = translated(translate_ui_text(kHintText) != nullptr
                                          ? std::string(translate_ui_text(kHintText))
                                          : std::string(kHintText));
  const std::size_t at = text.find("{}");
  if (at == std::string::npos) {
    out.prefix = text;
  } else {
    out.prefix = text.substr(0, at);
    out.key = kHintKey;
    out.suffix = text.substr(at + 2);
  }
  out.prefix_width = text_width(out.prefix, size, kSubtitleFont);
  out.suffix_width = text_width(out.suffix, size, kSubtitleFont);
  // The 8 pixels are the padding of the key box, 4 on either side of the centred name.
  out.key_width = out.key.empty() ? 0 : text_width(out.key, key_size, 0) + 8;
  return out;
}

// Brings both line forms to one shape. With segments, the first is the label, the second the value
// and the non-empty others follow; the line's own left and right texts are then ignored.
LabelledParts labelled_parts(const TooltipLine& line) {
  LabelledParts out;
  if (line.segments.empty()) {
    out.label = clean_label(line.left);
    out.value = line.right;
    return out;
  }
  out.label = clean_label(line.segments[0].text);
  if (line.segments.size() > 1) out.value = line.segments[1].text;
  for (std::size_t i = 2; i < line.segments.size(); ++i) {
    if (!line.segments[i].text.empty()) out.rest.push_back(line.segments[i]);
  }
  return out;
}

// Paints at once, even while a layout is being recorded. Mind the parameter order: width comes
// before y, unlike in draw_text_box.
void draw_text_fitted(int font, int x, int width, int y, int height, const std::string& text,
                      TooltipColour colour, int size, std::uint8_t alignment) {
  draw_text_box(font, x, y, width, height, text, colour, size, alignment);
}

void draw_tooltip_separator(qm::shared::render::IRenderer* renderer, int x1, int x2, int y) {
  if (renderer == nullptr) return;
  RecolorScope themed(true);
  const int span = x2 - x1;
  for (int i = 0; i < kSeparatorPieces; ++i) {
    // Both ends are computed from the full span, so pieces meet without gaps and rounding does not
    // add up. On a span below 24 pixels some pieces are empty and get skipped.
    const int from = x1 + i * span / kSeparatorPieces;
    const int to = x1 + (i + 1) * span / kSeparatorPieces;
    const float t = (static_cast<float>(i) + 0.5f) / kSeparatorPieces;
    // Opacity rises from the ends to the middle: the first piece gets 9, the two middle ones 220.
    const int alpha = static_cast<int>((1.0f - std::abs(t * 2.0f - 1.0f)) * 230.0f);
    const TooltipColour piece{138, 108, 60, static_cast<std::uint8_t>(alpha)};
    if (to > from) renderer->fill_rect(from, y, to - from, 1, &piece);
  }
  const int cx = x1 + span / 2;
  // Paints a small diamond in rows 1, 3, 5, 3 and 1 pixels wide. It reaches 2 pixels above and
  // below y.
  for (int r = -2; r <= 2; ++r) {
    const int half = 2 - std::abs(r);
    renderer->fill_rect(cx - half, y + r, 2 * half + 1, 1, &kGold);
  }
}

// Chooses the lines the style shows and, through the optional out parameter, whether sockets
// follow. The pointers refer into the tooltip's own vector and become stale when that is changed
// or copied elsewhere.
std::vector<const TooltipLine*> ItemTooltip::collect_visible_lines(bool* show_sockets) const {
  bool socket_filled = false;
  if (has_sockets) {
    for (const auto& s : sockets) socket_filled = socket_filled || s.item_id != 0;
  }
  // Style 1 hides filled sockets and announces them through the hint instead.
  if (show_sockets != nullptr) *show_sockets = socket_filled && style != 1;
  std::vector<const TooltipLine*> out;
  if (style == 0) {
    for (const auto& line : lines) out.push_back(&line);
    return out;
  }
  bool left_out = false;
  int group_one = 0;
  for (const auto& line : lines) {
    if (line.separator) continue;
    // Style 1 keeps group 0 and the first two lines of group 1. Groups 0, 1, 1, 1, 2 leave three
    // lines plus the hint. The counter advances for group 1 alone, because the earlier conditions
    // stop the evaluation.
    if (style == 2 || line.line_group == 0 || (line.line_group == 1 && group_one++ < 2)) {
      out.push_back(&line);
    } else {
      left_out = true;
    }
  }
  if (style == 1 && (left_out || socket_filled)) out.push_back(&hint_line());
  return out;
}

// Width of a line without special layout. Titled tooltips clean the label and reserve 10 pixels
// between it and a value; untitled ones run the texts together as they are.
int ItemTooltip::line_content_width(const TooltipLayout& l, const TooltipLine& line) const {
  const int size = l.body_size;
  if (!line.segments.empty()) {
    const int first = text_width(untitled ? line.segments[0].text
                                          : clean_label(line.segments[0].text),
                                 size);
    int rest = 0;
    for (std::size_t i = 1; i < line.segments.size(); ++i) {
      rest += text_width(line.segments[i].text, size);
    }
    return first + rest + (!untitled && line.segments.size() > 1 ? 10 : 0);
  }
  if (line.pip_count > 0) {
    // Matches the painted positions: the pips start 4 pixels after the left text and the right
    // text starts 2 pixels before the next pip would. Three pips therefore put 32 pixels between
    // the two texts.
    return text_width(line.left, size) + kPipStep * line.pip_count + 2 +
           text_width(line.right, size);
  }
  if (!line.has_right || line.right.empty()) return text_width(line.left, size);
  if (untitled) return text_width(line.left, size) + text_width(line.right, size);
  return text_width(clean_label(line.left), size) + text_width(line.right, size) + 10;
}

// Width of the line on a single row. The gaps added here must agree with the offsets in draw_line,
// or texts would overlap or leave the box.
int ItemTooltip::line_width(const TooltipLayout& l, const TooltipLine& line) const {
  const int n = l.detailed() ? note_width(line, l.small_size) : 0;
  const int size = l.body_size;
  if (line.hint) {
    const HintParts h = hint_parts(size - 1, l.small_size);
    return h.prefix_width + h.key_width + h.suffix_width;
  }
  if (line.note_style) return text_width(line.left, l.small_size) + 10;
  if (line.wrapped) return text_width(line.left, l.small_size);
  if (line.value_first) {
    return text_width(line.right, size) + text_width(clean_label(line.left), size) + n +
           (line.right.empty() ? 0 : 4);
  }
  if (line.labelled && l.detailed()) {
    const LabelledParts p = labelled_parts(line);
    int w = text_width(p.value, size) + 4 + text_width(p.label, size) + n;
    for (const auto& part : p.rest) w += text_width(part.text, size);
    return w;
  }
  if (line.price) {
    // The 20 pixels hold the coin, which starts 10 pixels left of the value, and a gap of 10
    // between it and the label.
    return text_width(line.right, size) + text_width(clean_label(line.left), size) + n + 20;
  }
  return n + line_content_width(l, line);
}

// Works in two passes, because rows can be wrapped only once the width is known: the first finds
// the width, the second wraps lines and adds up the height. The extra width widens the box without
// giving the lines more room.
TooltipLayout ItemTooltip::compute_layout(int extra_width, int font_size) const {
  TooltipLayout l = tooltip_metrics(style, font_size);
  l.untitled = untitled;
  l.visible = collect_visible_lines(&l.show_sockets);
  l.first_is_title = !untitled && !lines.empty();
  const std::size_t count = l.visible.size();
  const std::size_t first_content = l.first_is_title ? 1 : 0;
  for (std::size_t i = first_content; i < count; ++i) {
    if (!l.visible[i]->separator) l.content_after_title = true;
  }
  l.show_subtitle = !subtitle.empty() && l.classic();
  l.separator_after_title = l.classic() && (l.content_after_title || l.show_sockets);

  const std::string title =
      l.first_is_title ? to_upper_title(lines[0].left.c_str()) : std::string();
  int w = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const TooltipLine& line = *l.visible[i];
    if (is_title(l, *this, i)) {
      if (l.classic()) {
        // One more pixel because the title is painted twice, one pixel apart.
        w = std::max(w, text_width(title, l.title_size, kTitleFont) + 1);
        if (l.show_subtitle) w = std::max(w, text_width(subtitle, l.body_size, kSubtitleFont));
      }
      continue;
    }
    if (line.separator) continue;
    // Plain text does not widen these styles. It is wrapped to the width that the other lines and
    // the minimum below settle.
    if (!l.classic() && !line.hint && line.right.empty() && line.segments.empty() &&
        line.pip_count == 0) {
      continue;
    }
    w = std::max(w, line_width(l, line));
  }
  // Keeps the box at least 15 times the body size wide, padding included. Body size 9 gives 135,
  // so at least 121 for the content.
  if (!l.classic()) w = std::max(w, l.body_size * 150 / 10 - 2 * l.pad_x);

  // These vectors run parallel to the visible lines. Titles and separators keep a row height of 0,
  // because their space is added separately.
  l.row_heights.assign(count, 0);
  l.wrapped_rows.assign(count, {});
  l.separator_counts.assign(count, false);
  int h = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const TooltipLine& line = *l.visible[i];
    if (line.separator) {
      bool later = false;
      for (std::size_t j = i + 1; j < count; ++j) later = later || !l.visible[j]->separator;
      // A separator takes space only between two pieces of content: not at the top, not right
      // after the title, not after another separator and not at the end. Of two in a row, the
      // first one counts.
      const bool counts = i > 0 && !l.visible[i - 1]->separator && !is_title(l, *this, i - 1) &&
                          later;
      l.separator_counts[i] = counts;
      if (counts) h += l.separator_height;
      continue;
    }
    if (is_title(l, *this, i)) {
      // Classic keeps its title on one row, since the box was widened for it. Elsewhere it wraps,
      // one pixel short to leave room for the second painting.
      l.title_rows = l.classic() ? std::vector<std::string>{title}
                                 : wrap_words(title, l.title_size, w - 1, w - 1, kTitleFont);
      if (l.show_subtitle) h += l.subtitle_height;
      h += static_cast<int>(l.title_rows.size()) * l.title_line_height;
      if (l.separator_after_title) h += l.separator_height;
      continue;
    }
    int base = l.line_height;
    if (line.hint) base = l.hint_line_height;
    if (line.note_style || line.wrapped) base = l.small_line_height;
    int rows = 1;
    if (wraps(l, line)) {
      const int n = l.detailed() ? note_width(line, l.small_size) : 0;
      std::vector<std::string>& out = l.wrapped_rows[i];
      if (line.wrapped) {
        out = wrap_words(translated(line.left), l.small_size, w, w, kBodyFont);
      } else if (line.note_style) {
        out = wrap_words(translated(line.left), l.small_size, w - 10, w - 10, kBodyFont);
      } else if (line.value_first) {
        const int j = line.right.empty() ? 0 : text_width(line.right, l.body_size) + 4;
        // The first row gives up room to the value and the note. With 200 pixels, a value 40 wide
        // and a note of 31, it gets 200 - 44 - 31 = 125, and later rows get the full 200.
        out = wrap_words(clean_label(line.left), l.body_size, w - j - n, w, kBodyFont);
      } else {
        out = wrap_words(translated(line.left), l.body_size, w - n, w, kBodyFont);
      }
      rows = static_cast<int>(out.size());
    }
    l.row_heights[i] = base * rows;
    h += l.row_heights[i];
  }
  if (l.show_sockets) {
    if (l.content_after_title) h += l.separator_height;
    for (const auto& s : sockets) {
      if (s.item_id == 0) continue;
      // Socket texts can still widen the box here, after the rows were made; those rows keep the
      // breaks of the narrower width.
      w = std::max(w, text_width(strip_add_prefix(s.text), l.body_size) + kSocketTextOffset);
      h += l.socket_row_height;
    }
  }
  l.width = w + extra_width + 2 * l.pad_x;
  l.height = h + l.pad_top + l.pad_bottom;
  return l;
}

namespace {

std::uint64_t load8(const char* p) {
  // Copying through memcpy allows addresses that are not aligned, which a cast pointer would not.
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint32_t load4(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Compared in place: a tooltip's texts are mostly a few bytes or none, and
// a call to memcmp for each cost more than the comparison itself.
[[gnu::always_inline]] inline bool same_bytes(const char* p, const char* q, std::size_t n) {
  if (n >= 8) {
    // The loop stops before the last block, which is compared from the end and may overlap. For 20
    // bytes the blocks start at 0, 8 and then 12, so no leftover bytes need a loop of their own.
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (load8(p + i) != load8(q + i)) return false;
    }
    return load8(p + n - 8) == load8(q + n - 8);
  }
  // Two overlapping blocks cover 4 to 7 bytes; for 6 they start at 0 and 2.
  if (n >= 4) return load4(p) == load4(q) && load4(p + n - 4) == load4(q + n - 4);
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] != q[i]) return false;
  }
  return true;
}

// The sizes are compared first, as same_bytes reads the same number of bytes from both sides.
inline bool same_text(const std::string& a, const std::string& b) {
  return a.size() == b.size() && (a.empty() || same_bytes(a.data(), b.data(), a.size()));
}

// Includes alpha, unlike same_rgb. The cast compiles only while the colour is exactly 4 bytes.
std::uint32_t colour_bits(TooltipColour c) { return std::bit_cast<std::uint32_t>(c); }

// Compares raw bytes, so a new field in the look is covered without a change here. It must stay
// trivially comparable: a string or pointer to owned data belongs in same_line.
bool same_look(const TooltipLineLook& a, const TooltipLineLook& b) {
  return std::memcmp(&a, &b, sizeof(TooltipLineLook)) == 0;
}

bool same_line(const TooltipLine& a, const TooltipLine& b) {
  if (!same_look(a, b) || a.segments.size() != b.segments.size() ||
      !same_text(a.left, b.left) || !same_text(a.right, b.right) || !same_text(a.note, b.note)) {
    return false;
  }
  for (std::size_t i = 0; i < a.segments.size(); ++i) {
    if (colour_bits(a.segments[i].colour) != colour_bits(b.segments[i].colour) ||
        !same_text(a.segments[i].text, b.segments[i].text)) {
      return false;
    }
  }
  return true;
}

// What a layout reads of its tooltip: every line, the subtitle, the look
// and the socket texts.
bool same_content(const ItemTooltip& a, const ItemTooltip& b) {
  if (a.style != b.style || a.untitled != b.untitled || a.has_sockets != b.has_sockets ||
      !same_text(a.subtitle, b.subtitle) || a.lines.size() != b.lines.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.sockets.size(); ++i) {
    if (a.sockets[i].item_id != b.sockets[i].item_id ||
        !same_text(a.sockets[i].text, b.sockets[i].text)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    if (!same_line(a.lines[i], b.lines[i])) return false;
  }
  return true;
}

// The tooltip under the cursor is built and drawn again every frame, mostly
// unchanged: its last layout is kept with a copy of what it was made from
// and used again while that, the font size, the fonts and the extra width
// stay the same. Its lines are found again in the tooltip being drawn.
struct LayoutMemo {
  bool filled = false;
  ItemTooltip source;
  int extra_width = 0;
  int font_size = 0;
  std::uint64_t font_generation = 0;
  TooltipLayout layout;
  std::vector<std::ptrdiff_t> visible;  // into the lines; -1 the hint line
  const TooltipLine* pointed_at = nullptr;  // the lines `layout.visible` points into
};

// A single entry for all tooltips: two different ones drawn in turn replace each other's layout.
LayoutMemo& layout_memo() {
  static LayoutMemo memo;
  return memo;
}

// Returns the shared layout with its line pointers valid for this tooltip. The caller may change
// it, and draw() does so to store its recordings in it.
TooltipLayout& kept(const ItemTooltip& tip, int extra_width) {
  const std::vector<TooltipLine>& lines = tip.lines;
  LayoutMemo& memo = layout_memo();
  const int font_size = tooltip_font_size();
  const std::uint64_t generation = qm::shared::text::font_generation();
  if (!memo.filled || memo.extra_width != extra_width || memo.font_size != font_size ||
      memo.font_generation != generation || !same_content(memo.source, tip)) {
    // Cleared before the work starts, so an exception halfway makes the next call compute again
    // and not trust a half-filled entry.
    memo.filled = false;
    memo.layout = tip.compute_layout(extra_width, font_size);
    memo.pointed_at = lines.data();
    memo.visible.clear();
    for (const TooltipLine* line : memo.layout.visible) {
      // Positions outlive the tooltip they were taken from, so the pointers can be rebuilt for an
      // equal one at another address.
      memo.visible.push_back(line == &hint_line() ? -1 : line - lines.data());
    }
    memo.source.lines = lines;
    memo.source.subtitle = tip.subtitle;
    memo.source.untitled = tip.untitled;
    memo.source.style = tip.style;
    memo.source.has_sockets = tip.has_sockets;
    memo.source.sockets = tip.sockets;
    memo.extra_width = extra_width;
    memo.font_size = font_size;
    memo.font_generation = generation;
    memo.filled = true;
  }
  // Equal content at a different address: the layout stays good, but its pointers still lead into
  // the earlier tooltip's lines, which may be gone.
  if (memo.pointed_at != lines.data()) {
    for (std::size_t i = 0; i < memo.visible.size(); ++i) {
      const std::ptrdiff_t at = memo.visible[i];
      memo.layout.visible[i] = at < 0 ? &hint_line() : &lines[static_cast<std::size_t>(at)];
    }
    memo.pointed_at = lines.data();
  }
  // No renderer is carried over from an earlier draw; draw() sets its own right after this call.
  memo.layout.renderer = nullptr;
  return memo.layout;
}

}  // namespace

// The reference leads into the shared memo, and a call for a differing tooltip overwrites it. Use
// layout() for a copy.
const TooltipLayout& ItemTooltip::kept_layout(int extra_width) const { return kept(*this, extra_width); }

TooltipLayout ItemTooltip::layout(int extra_width) const { return kept_layout(extra_width); }

std::pair<int, int> ItemTooltip::measure(int extra_width) const {
  const TooltipLayout& l = kept_layout(extra_width);
  return {l.width, l.height};
}

// The indent widens the box and moves the text right by the same amount, leaving a free strip at
// the left. Call measure() with the same number to get the painted size and to reuse the layout.
void ItemTooltip::draw(int x, int y, qm::shared::render::IRenderer* renderer, int indent) const {
  if (renderer == nullptr || lines.empty()) return;
  TooltipLayout& l = kept(*this, indent);
  l.renderer = renderer;
  const int width = l.width;
  const int height = l.height;
  if (!l.ops_recorded) {
    // The box's bands and frame, from its top left corner.
    l.frame.clear();
    l.recording = &l.frame;
    const TooltipColour top = l.classic() ? kClassicTop : kModernTop;
    const TooltipColour bottom = l.classic() ? kClassicBottom : kModernBottom;
    for (int i = 0; i < 8; ++i) {
      // Samples the gradient at the middle of each of the 8 bands: 0.0625 for the first, 0.9375
      // for the last.
      const float t = (static_cast<float>(i) + 0.5f) * 0.125f;
      auto mix = [t](int a, int b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) + static_cast<float>(b - a) * t);
      };
      const TooltipColour band{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                               top.a};
      // Neighbouring bands share their edge: at height 100 they run from 0 to 12, 12 to 25 and so
      // on, ending exactly at 100.
      const int from = i * height / 8;
      const int to = (i + 1) * height / 8;
      if (to > from) paint_shape(l, OpKind::kFillRect, 0, from, width, to - from, 0, band);
    }
    if (l.classic()) {
      paint_shape(l, OpKind::kDrawRect, 0, 0, width, height, 1, kClassicOuter);
      paint_shape(l, OpKind::kDrawRect, 1, 1, width - 2, height - 2, 1, kClassicMiddle);
      paint_shape(l, OpKind::kDrawRect, 2, 2, width - 4, height - 4, 1, kClassicInner);
      // The corner brackets lie 2 pixels outside the box, so a classic tooltip paints slightly
      // beyond its measured size.
      paint_shape(l, OpKind::kFillRect, -2, -2, 9, 2, 0, kGold);
      paint_shape(l, OpKind::kFillRect, -2, -2, 2, 9, 0, kGold);
      paint_shape(l, OpKind::kFillRect, width - 7, -2, 9, 2, 0, kGold);
      paint_shape(l, OpKind::kFillRect, width, -2, 2, 9, 0, kGold);
      paint_shape(l, OpKind::kFillRect, -2, height, 9, 2, 0, kGold);
      paint_shape(l, OpKind::kFillRect, -2, height - 7, 2, 9, 0, kGold);
      paint_shape(l, OpKind::kFillRect, width - 7, height, 9, 2, 0, kGold);
      paint_shape(l, OpKind::kFillRect, width, height - 7, 2, 9, 0, kGold);
    } else {
      paint_shape(l, OpKind::kDrawRect, -1, -1, width + 2, height + 2, 1, kBlack);
      paint_shape(l, OpKind::kDrawRect, 0, 0, width, height, 1, kModernFrame);
    }
    // From here painting goes to the screen again, and no pointer into the record stays behind in
    // the layout.
    l.recording = nullptr;
  }
  {
    // Recolouring covers the frame alone; the inner block ends it before the text. Separators
    // among the lines open a scope of their own.
    RecolorScope themed(true);
    draw_ops(l.frame, x, y, renderer);
  }
  RecolorScope plain(false);
  if (!l.ops_recorded) {
    // Made once from the top left corner; every later frame only moves it.
    l.ops.clear();
    l.recording = &l.ops;
    const int left = indent + l.pad_x;
    const int right = width - l.pad_x;
    int pen = l.pad_top;
    auto separator = [&] {
      TooltipDrawOp& op = l.ops.ops.emplace_back();
      op.kind = OpKind::kSeparator;
      op.x = left - 3;
      // The right end, not a length; draw_ops relies on this. The separator reaches 3 pixels past
      // the text on both sides.
      op.size = right + 3;
      op.y = pen + l.separator_height / 2;
      pen += l.separator_height;
    };
    for (std::size_t i = 0; i < l.visible.size(); ++i) {
      const TooltipLine& line = *l.visible[i];
      if (line.separator) {
        if (l.separator_counts[i]) separator();
        continue;
      }
      if (is_title(l, *this, i)) {
        for (const auto& row : l.title_rows) {
          // Painting the title twice, one pixel apart, makes its strokes heavier.
          for (int dx = 0; dx < 2; ++dx) {
            paint_text(l, kTitleFont, left + dx, pen, right - left, l.title_line_height, row,
                       line.left_colour, l.title_size, l.classic() ? kAlignCentre : kAlignLeft);
          }
          pen += l.title_line_height;
        }
        if (l.show_subtitle) {
          paint_text(l, kSubtitleFont, left, pen - 1, right - left, l.subtitle_height, subtitle,
                     kSubtitle, l.body_size, kAlignCentre);
          pen += l.subtitle_height;
        }
        if (l.separator_after_title) separator();
        continue;
      }
      // The height comes from the layout, so the pen moves exactly as the measured height assumed.
      draw_line(l, line, left, right, pen, l.row_heights[i], l.wrapped_rows[i]);
      pen += l.row_heights[i];
    }
    l.recording = nullptr;
    // Relative to the top of the box, so later frames know where the sockets start without walking
    // the lines.
    l.lines_bottom = pen;
    // Set after both records are complete. The frame block above tests the same flag, so setting
    // it earlier would leave one of them unmade.
    l.ops_recorded = true;
  }
  draw_ops(l.ops, x, y, renderer);
  // The sockets are painted at once, so from here on positions are absolute.
  const int left = x + indent + l.pad_x;
  const int right = x + width - l.pad_x;
  int pen = y + l.lines_bottom;
  auto separator = [&] {
    draw_tooltip_separator(renderer, left - 3, right + 3, pen + l.separator_height / 2);
    pen += l.separator_height;
  };
  if (!l.show_sockets) return;
  // Without content the classic title has already added its own separator, and a second one would
  // take space that was not measured.
  if (l.content_after_title && l.separator_height > 0) separator();
  for (const auto& s : sockets) {
    if (s.item_id == 0) continue;
    const int box_top = pen + (l.socket_row_height - kIconBox) / 2;
    if (s.icon != nullptr) {
      const auto frame = s.icon->frame_rect(s.frame);
      const int fw = frame.width;
      const int fh = frame.height;
      float scale = 1.0f;
      // An empty frame keeps scale 1 and avoids a division by zero. The cap at 1 prevents
      // enlarging: 32 by 24 shrinks by half to 16 by 12 and is centred with 2 pixels above, while
      // 10 by 10 stays as it is.
      if (fw > 0 && fh > 0) {
        scale = std::min({static_cast<float>(kIconBox) / static_cast<float>(fw),
                          static_cast<float>(kIconBox) / static_cast<float>(fh), 1.0f});
      }
      qm::shared::sprite::SpriteDrawParams params;
      params.scale = scale;
      s.icon->draw(left + (kIconBox - static_cast<int>(static_cast<float>(fw) * scale)) / 2,
                   box_top + (kIconBox - static_cast<int>(static_cast<float>(fh) * scale)) / 2,
                   s.frame, &params);
    } else {
      // Without an icon, a 12 pixel spot in the socket's colour takes its place, centred in the 16
      // pixel box.
      renderer->fill_round_rect(left + 2, box_top + 2, 12, 12, 6, &s.colour);
    }
    draw_text_box(kBodyFont, left + kSocketTextOffset, pen, right - left - kSocketTextOffset,
                  l.socket_row_height, strip_add_prefix(s.text), kSocketText, l.body_size,
                  kAlignLeft);
    pen += l.socket_row_height;
  }
}

// Paints one visible line at the pen, in the record or on the screen. The branches are tried in
// order and the first match returns, so a line with several flags follows the earliest. Positions
// here have their counterpart in line_width and line_content_width.
void ItemTooltip::draw_line(const TooltipLayout& l, const TooltipLine& line, int left, int right,
                            int pen, int row_height, const std::vector<std::string>& rows) const {
  // Gives the height of a single row. It divides evenly, because the layout made the total as a
  // multiple of the row count.
  const int d = rows.empty() ? row_height : row_height / static_cast<int>(rows.size());
  const int body = l.body_size;
  // The right edge left for the content; a note moves it inward.
  int c = right;
  if (l.detailed() && !line.note.empty()) {
    const int w = note_width(line, l.small_size);
    c = right - w;
    const TooltipColour colour = line.note_better ? kBetter : kWorse;
    const int m = pen + d / 2;
    // The three rows form an arrow: 1, 3, 5 points up for better and 5, 3, 1 points down for
    // worse.
    const int widths[3] = {line.note_better ? 1 : 5, 3, line.note_better ? 5 : 1};
    for (int r = 0; r < 3; ++r) {
      paint_shape(l, OpKind::kFillRect, c + 6 - widths[r] / 2, m - 1 + r, widths[r], 1, 0, colour);
    }
    // The note's width includes 11 pixels for the arrow, so subtracting 9 leaves the text its own
    // width plus 2 to spare.
    paint_text(l, kBodyFont, c + 11, pen, w - 9, d, line.note, colour, l.small_size, kAlignLeft);
  }
  const int u = c - left;

  if (!rows.empty()) {
    int size = body;
    TooltipColour colour = remap_colour(line.left_colour);
    int indent = 0;
    if (line.note_style) {
      size = l.small_size;
      colour = kNoteGrey;
      indent = 10;
    } else if (line.wrapped) {
      size = l.small_size;
    }
    int offset = 0;
    if (line.value_first && !line.right.empty()) {
      const int vw = text_width(line.right, body);
      paint_text(l, kBodyFont, left, pen, vw + 2, d, line.right, line.right_colour, body,
                    kAlignLeft);
      offset = vw + 4;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Only the first row starts after the value; the later ones return to the left edge.
      const int rx = left + indent + (i == 0 ? offset : 0);
      paint_text(l, kBodyFont, rx, pen + static_cast<int>(i) * d, c - rx + 2, d, rows[i], colour,
                    size, kAlignLeft);
    }
    return;
  }

  if (line.hint) {
    const HintParts h = hint_parts(body - 1, l.small_size);
    // Centres prefix, key and suffix as one group.
    int px = left + (u - h.prefix_width - h.key_width - h.suffix_width) / 2;
    const int rh = d - 3;
    paint_text(l, kSubtitleFont, px, pen + 3, h.prefix_width + 2, rh, h.prefix, kNoteGrey,
                  body - 1, kAlignLeft);
    px += h.prefix_width;
    if (!h.key.empty()) {
      // The key box is no taller than the row, so it stays inside when the small text nearly fills
      // it.
      const int e = std::min(rh, l.small_size + 2);
      const int ky = pen + (rh - e) / 2 + 3;
      paint_shape(l, OpKind::kFillRect, px, ky, h.key_width, e, 0, kKeyFill);
      paint_shape(l, OpKind::kDrawRect, px, ky, h.key_width, e, 1, kKeyOutline);
      paint_text(l, 0, px, ky, h.key_width, e, h.key, kKeyText, l.small_size, kAlignCentre);
      px += h.key_width;
    }
    paint_text(l, kSubtitleFont, px, pen + 3, h.suffix_width + 2, rh, h.suffix, kNoteGrey,
                  body - 1, kAlignLeft);
    return;
  }
  // This branch and the next two serve classic alone: in the other styles such lines were given
  // rows and have returned above.
  if (line.wrapped) {
    paint_text(l, kBodyFont, left, pen, u, d, line.left, line.left_colour, l.small_size,
                  kAlignLeft);
    return;
  }
  if (line.note_style) {
    paint_text(l, kBodyFont, left + 10, pen, u - 10, d, line.left, kNoteGrey, l.small_size,
                  kAlignLeft);
    return;
  }
  if (line.value_first) {
    const std::string label = clean_label(line.left);
    if (line.right.empty()) {
      paint_text(l, kBodyFont, left, pen, u, d, label, line.left_colour, body, kAlignLeft);
      return;
    }
    const int vw = text_width(line.right, body);
    paint_text(l, kBodyFont, left, pen, vw + 2, d, line.right, line.right_colour, body,
                  kAlignLeft);
    paint_text(l, kBodyFont, left + vw + 4, pen, u - vw - 4, d, label, line.left_colour, body,
                  kAlignLeft);
    return;
  }
  if (line.labelled && l.detailed()) {
    const LabelledParts p = labelled_parts(line);
    const int vw = text_width(p.value, body);
    // The value comes first and in white, then the label in grey; the line's own colours apply
    // only to the parts after them.
    paint_text(l, kBodyFont, left, pen, vw + 2, d, p.value, kWhite, body, kAlignLeft);
    int px = left + vw + 4;
    paint_text(l, kBodyFont, px, pen, c - px, d, p.label, kLabelGrey, body, kAlignLeft);
    px += text_width(p.label, body);
    for (const auto& part : p.rest) {
      const int pw = text_width(part.text, body);
      paint_text(l, kBodyFont, px, pen, pw + 2, d, part.text, remap_colour(part.colour), body,
                    kAlignLeft);
      px += pw;
    }
    return;
  }
  if (line.price) {
    const int vw = text_width(line.right, body);
    paint_text(l, kBodyFont, left, pen, u, d, clean_label(line.left),
                  remap_colour(line.left_colour), body, kAlignLeft);
    paint_text(l, kBodyFont, left, pen, u, d, line.right, remap_colour(line.right_colour), body,
                  kAlignRight);
    const int coin_y = pen + (d - 7) / 2;
    // The value ends at the right edge, so the coin is placed from its measured width. It is 7
    // pixels wide and leaves 3 before the value.
    paint_shape(l, OpKind::kFillRoundRect, c - vw - 10, coin_y, 7, 7, 3, kCoin);
    paint_shape(l, OpKind::kFillRect, c - vw - 8, coin_y + 2, 2, 2, 0, kCoinShine);
    return;
  }
  if (!line.segments.empty()) {
    if (untitled) {
      int px = left;
      for (const auto& s : line.segments) {
        if (s.text.empty()) continue;
        const int sw = text_width(s.text, body);
        paint_text(l, kBodyFont, px, pen, sw + 2, d, s.text, remap_colour(s.colour), body,
                      kAlignLeft);
        px += sw;
      }
      return;
    }
    paint_text(l, kBodyFont, left, pen, u, d, clean_label(line.segments[0].text),
                  remap_colour(line.segments[0].colour), body, kAlignLeft);
    int total = 0;
    for (std::size_t i = 1; i < line.segments.size(); ++i) {
      total += text_width(line.segments[i].text, body);
    }
    // The label stays at the left, and the other segments are packed against the right edge in
    // their original order.
    int px = c - total;
    for (std::size_t i = 1; i < line.segments.size(); ++i) {
      const auto& s = line.segments[i];
      if (s.text.empty()) continue;
      const int sw = text_width(s.text, body);
      paint_text(l, kBodyFont, px, pen, sw + 2, d, s.text, remap_colour(s.colour), body,
                    kAlignLeft);
      px += sw;
    }
    return;
  }
  if (line.pip_count > 0) {
    const TooltipColour colour = remap_colour(line.left_colour);
    const int lw = text_width(line.left, body);
    paint_text(l, kBodyFont, left, pen, lw + 2, d, line.left, colour, body, kAlignLeft);
    int px = left + lw + 4;
    const int pip_y = pen + (d - kPipSize) / 2;
    for (int i = 0; i < line.pip_count; ++i) {
      paint_shape(l, OpKind::kFillRoundRect, px, pip_y, kPipSize, kPipSize, 4,
                  i < line.pips_filled ? line.pip_on_colour : line.pip_off_colour);
      px += kPipStep;
    }
    // Steps back over the gap after the last pip, so the text starts at that pip's right edge.
    const int rx = px - 2;
    // At least as wide as the text needs, even when little room is left in the line.
    paint_text(l, kBodyFont, rx, pen, std::max(c - rx, text_width(line.right, body) + 2), d,
                  line.right, colour, body, kAlignLeft);
    return;
  }
  if (line.has_right && !line.right.empty() && !untitled) {
    // A grey label with a green value is painted green throughout, so a bonus reads as one piece.
    const bool green_pair =
        same_rgb(line.left_colour, 180, 180, 180) && is_green_colour(line.right_colour);
    paint_text(l, kBodyFont, left, pen, u, d, clean_label(line.left),
                  green_pair ? kGreen : remap_colour(line.left_colour), body, kAlignLeft);
    paint_text(l, kBodyFont, left, pen, u, d, line.right, remap_colour(line.right_colour), body,
                  kAlignRight);
    return;
  }
  paint_text(l, kBodyFont, left, pen, u, d, line.left, remap_colour(line.left_colour), body,
                kAlignLeft);
  // In untitled tooltips the right text follows the left one directly, with no gap, just as it was
  // measured.
  if (untitled && !line.right.empty()) {
    const int lw = text_width(line.left, body);
    paint_text(l, kBodyFont, left + lw, pen, std::max(u - lw, 0), d, line.right,
                  remap_colour(line.right_colour), body, kAlignLeft);
  }
}
