// How every typed box is drawn, in the game and on the front-end screens:
// an optional label, the shown text cut into plain runs and bracketed item
// links, the selection band, the chat line's scrolling and a pulsing caret.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/options/emoji_text.h"

namespace {

namespace text = qm::shared::text;
using qm::shared::render::RgbaColor;

constexpr int kLabelGap = 6;
constexpr int kCentredIndent = 6;
constexpr int kEmojiLabelGrowth = 2;
// A "[" starts an item link only when its "]" is at most this far on, the
// longest link a chat line carries.
constexpr std::size_t kLinkReach = 70;
constexpr int kCaretGap = 4;
constexpr int kScrollInset = 2;
constexpr std::uint32_t kPulseMs = 1200;
// The alpha runs from this floor up to floor plus span, 70 to 255; a larger sum would not fit the
// byte that draw_caret casts it to.
constexpr int kPulseFloor = 70;
constexpr int kPulseSpan = 185;
constexpr std::uint8_t kMiddle = 4;
constexpr int kShadowEffect = 3;
constexpr RgbaColor kSelection{80, 120, 200, 160};
constexpr RgbaColor kLinkColour{240, 200, 50, 255};

// The lowest byte is the first channel and the top byte is alpha: 0x80FF4020 gives 32, 64, 255 and
// 128.
RgbaColor unpack(std::uint32_t c) {
  return RgbaColor{static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                   static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>(c >> 24)};
}

// Measures and draws one way for the whole box: emoji-aware for the chat
// line, plainly otherwise.
struct Writer {
  int font = 0;
  bool emoji = false;
  int emoji_size = 0;

  int width(std::string_view s, const text::TextStyle& style) const {
    if (s.empty()) return 0;
    if (emoji) return qm::options::measure_text_with_emoji(font, s, style.size, emoji_size);
    // A view need not end in a null, so the C-string call gets its own copy.
    const std::string copy(s);
    return static_cast<int>(text::measure_text(font, copy.c_str(), style.size, style.bold != 0) &
                            0xFFFFFFFFu);
  }
  // The first n bytes; an emoji is never cut.
  int prefix(std::string_view s, std::size_t n, const text::TextStyle& style) const {
    // An offset past the end measures the whole text.
    n = std::min(n, s.size());
    if (emoji) return qm::options::measure_text_prefix_with_emoji(font, s, n, style.size, emoji_size);
    return width(s.substr(0, n), style);
  }
};

struct Run {
  std::size_t from = 0;
  std::size_t to = 0;
  bool link = false;
};

// Half-open byte ranges that cover the text in order without gaps: "ab[x]c" gives 0-2 plain, 2-5
// link and 5-6 plain. Empty text gives no runs.
std::vector<Run> runs_of(std::string_view t) {
  std::vector<Run> runs;
  std::size_t i = 0;
  while (i < t.size()) {
    if (t[i] == '[') {
      // The first "]" in reach closes the link even when another "[" lies between, so "[a[b]" is
      // one link.
      const std::size_t close = t.substr(i + 1, kLinkReach).find(']');
      if (close != std::string_view::npos) {
        const std::size_t end = i + 1 + close + 1;
        runs.push_back({i, end, true});
        i = end;
        continue;
      }
    }
    // The search starts past the current byte, so an unclosed "[" joins the plain run; starting at
    // i would give an empty run and the loop would not advance.
    std::size_t end = t.find('[', i + 1);
    if (end == std::string_view::npos) end = t.size();
    runs.push_back({i, end, false});
    i = end;
  }
  return runs;
}

// One sine wave per 1200 ms: alpha is 162 at 0 ms, 255 at 300 and 70 at 900.
int pulse_alpha(std::uint32_t now) {
  const double phase = static_cast<double>(now % kPulseMs) / kPulseMs;
  return static_cast<int>((std::sin(2.0 * std::numbers::pi * phase) * 0.5 + 0.5) * kPulseSpan +
                          kPulseFloor);
}

}  // namespace

// Settles the start x, scrolls it if asked, then places the band, text and caret from that one x
// so they move together. The box's caret and selection count from the start of its display text,
// so each is shifted by `cut` before it is used on `t`.
void text_input_manager::draw_input(const cc::text_input& box, std::uint32_t now,
                                    const text::TextStyle& style,
                                    const text::TextStyle& invalid_style, std::string_view label,
                                    std::uint32_t label_colour, int hidden,
                                    bool centre_vertically, bool emoji_text, bool scroll,
                                    int right_margin, bool centre_horizontally, int font) {
  const cc::rectangle r = box.screen_rect();
  const int line = text::get_line_height(font, style.size);
  const Writer writer{font, emoji_text, line};
  // `t` is a view into this string, which must outlive every measurement and draw below.
  const std::string shown = box.display_text();
  // Characters are hidden only behind a label; without one the caret and
  // the selection count from the first byte as well.
  const std::size_t cut =
      label.empty() ? 0 : std::min(shown.size(), static_cast<std::size_t>(std::max(hidden, 0)));
  const std::string_view t = std::string_view(shown).substr(cut);
  const int top = centre_vertically ? r.y + (r.h - line) / 2 : r.y;
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();

  int start_x = r.x;
  if (!label.empty()) {
    text::TextStyle label_style;
    label_style.color = unpack(label_colour);
    label_style.opacity = 1.0f;
    label_style.effect = kShadowEffect;
    label_style.size = style.size;
    const std::string copy(label);
    if (centre_vertically) {
      text::draw_text_in_rect(font, r.x, r.y, r.w, r.h, copy.c_str(), &label_style, kMiddle);
    } else if (emoji_text) {
      // A size of 0 is the font's own size, which stays as it is.
      if (label_style.size > 0) label_style.size += kEmojiLabelGrowth;
      qm::options::draw_text_with_emoji(font, r.x, top, copy, label_style, nullptr, line);
    } else {
      text::draw_text(font, r.x, top, copy.c_str(), &label_style);
    }
    // Measured in the label's own style, including any emoji growth: a label 40 wide at x 100
    // starts the text at 146.
    start_x = r.x + writer.width(copy, label_style) + kLabelGap;
  } else {
    const int indent = centre_vertically ? kCentredIndent : 0;
    start_x = r.x + indent;
    if (centre_horizontally) {
      const int w = writer.width(t, style);
      // Text is centred only when it fits between both indents: in a box 100 wide with indent 6,
      // text 40 wide starts at 30, while text 90 wide stays at 6.
      if (w < r.w - 2 * indent) start_x = r.x + (r.w - w) / 2;
    }
  }

  const auto* textbox = dynamic_cast<const cc::textbox*>(&box);
  const text::TextStyle& chosen = textbox != nullptr && !textbox->is_valid() ? invalid_style : style;
  const int shift = static_cast<int>(cut);
  // A caret inside the hidden characters clamps to the first shown byte.
  const std::size_t caret = static_cast<std::size_t>(std::max(0, box.caret() - shift));
  const bool focused = box.is_focused();
  // The text is parted around the caret only when the caret stands between two shown bytes; at
  // either end there is nothing to part.
  const bool gap = !emoji_text && focused && !box.has_selection() && box.caret() - shift >= 1 &&
                   caret < t.size();

  bool clipped = false;
  if (scroll) {
    const int room = r.x + r.w - start_x - right_margin;
    if (room > 0) {
      const int before_caret = writer.prefix(t, caret, style);
      const int old_start = start_x;
      // Slides the text left until the caret's position is 2 short of the right edge: with room
      // 140 and 150 before the caret, the start moves by 12.
      if (before_caret > room - kScrollInset) start_x -= before_caret - (room - kScrollInset);
      if (renderer != nullptr) {
        // The scissor is what text drawing honours here.
        renderer->push_scissor(old_start, r.y, room, r.h);
        // Remembers the push so that exactly one pop matches it, since scrolling may be asked for
        // with no room left.
        clipped = true;
      }
    }
  }

  if (renderer != nullptr && focused && box.has_selection()) {
    const std::size_t s = std::min(t.size(), static_cast<std::size_t>(std::max(0, box.selection_start() - shift)));
    const std::size_t e = std::min(t.size(), static_cast<std::size_t>(std::max(0, box.selection_end() - shift)));
    // Both ends clamp to the shown text, so a selection wholly inside the hidden part comes out
    // empty and draws no band.
    if (e > s) {
      const int from = writer.prefix(t, s, chosen);
      // Filled before the text so that the letters lie on top of the band.
      renderer->fill_rect(start_x + from, top, writer.prefix(t, e, chosen) - from, line, &kSelection);
    }
  }

  text::TextStyle link_style;
  link_style.color = kLinkColour;
  link_style.opacity = 1.0f;
  link_style.effect = kShadowEffect;
  link_style.size = chosen.size;
  int x = start_x;
  int gap_x = -1;
  const auto draw_piece = [&](std::string_view piece, const text::TextStyle& s) {
    if (piece.empty()) return;
    const std::string copy(piece);
    const int w = writer.width(copy, s);
    if (emoji_text) {
      qm::options::draw_text_with_emoji(font, x, top, copy, s, nullptr, line);
    } else if (centre_vertically) {
      text::draw_text_in_rect(font, x, r.y, w, r.h, copy.c_str(), &s, kMiddle);
    } else {
      text::draw_text(font, x, top, copy.c_str(), &s);
    }
    // Pieces are laid end to end by measured width, so the next one starts where this one stops.
    x += w;
  };
  for (const Run& run : runs_of(t)) {
    const text::TextStyle& s = run.link ? link_style : chosen;
    // A caret on a boundary belongs to the run on its left, so one run at most is split: with runs
    // 0-2 and 2-5, caret 2 matches only the first. Both halves keep the run's style.
    if (gap && run.from < caret && caret <= run.to) {
      draw_piece(t.substr(run.from, caret - run.from), s);
      // Noted before the gap is added: the caret bar starts 1 past this x and is 2 wide, leaving 1
      // free on each side of the 4.
      gap_x = x;
      x += kCaretGap;
      draw_piece(t.substr(caret, run.to - caret), s);
    } else {
      draw_piece(t.substr(run.from, run.to - run.from), s);
    }
  }

  if (renderer != nullptr && focused) {
    draw_caret(gap_x >= 0 ? gap_x : start_x + writer.prefix(t, caret, chosen), top, line, now);
  }
  // Popped after the caret, which is clipped along with the text.
  if (clipped) renderer->pop_scissor();
}

void text_input_manager::draw_caret(int x, int top, int line_height, std::uint32_t now) {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const RgbaColor white{255, 255, 255, static_cast<std::uint8_t>(pulse_alpha(now))};
  renderer->fill_rect(x + 1, top + 2, 2, line_height - 4, &white);
}
