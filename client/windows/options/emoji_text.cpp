/*
 * Splits text into plain runs, emoji and colour codes; one-line measuring and drawing walk the
 * same pieces, so their widths agree. Names are looked up in an index built once from the emoji
 * table. The wrapped functions do not use the pieces: they hand the whole text to the text
 * library's wrapping and drawing in font 0.
 */
#include "client/windows/options/emoji_text.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/windows/chat/emoji_table.h"
#include "client/windows/options/emoji_sprite.h"

namespace qm::options {
namespace {

// Bytes that pick a text colour in chat; they are never drawn.
constexpr unsigned char kFirstColourCode = 3;
constexpr unsigned char kLastColourCode = 6;

// The keys are views into the table's own shortcodes, so the table must outlive the index.
struct ShortcodeIndex {
  std::unordered_map<std::string_view, int> rows;
  std::size_t longest = 0;

  ShortcodeIndex() {
    const EmojiEntry* table = emoji_table();
    for (int i = 0; i < kEmojiCount; ++i) {
      // The first row of a name wins, as a walk of the table would find it.
      rows.emplace(table[i].shortcode, i);
      longest = std::max(longest, table[i].shortcode.size());
    }
  }
};

// Built on the first call and kept until the program ends.
const ShortcodeIndex& shortcodes() {
  static const ShortcodeIndex index;
  return index;
}

int row_of(std::string_view code) {
  const ShortcodeIndex& index = shortcodes();
  // A stretch between two distant colons is turned away by its length, before it is hashed.
  if (code.empty() || code.size() > index.longest) return -1;
  const auto it = index.rows.find(code);
  return it == index.rows.end() ? -1 : it->second;
}

bool is_colour_code(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= kFirstColourCode && byte <= kLastColourCode;
}

// One stretch of a text: plain text, one emoji or one colour code.
struct Piece {
  // `begin` and `end` are byte offsets into the text, `end` exclusive; `emoji` is a table row, -1
  // for the other kinds.
  enum Kind { kText, kEmoji, kColourCode } kind = kText;
  std::size_t begin = 0;
  std::size_t end = 0;
  int emoji = -1;
};

// The emoji whose shortcode opens at `at` (a colon), with the end of its
// token; -1 when the colon opens none.
int emoji_at(std::string_view text, std::size_t at, std::size_t& end) {
  // Only the nearest following colon can close the token. In "10:30:00" the name looked up is
  // "30"; when no row has it, `end` is left as it was.
  const std::size_t close = text.find(':', at + 1);
  if (close == std::string_view::npos) return -1;
  const int row = row_of(text.substr(at + 1, close - at - 1));
  if (row >= 0) end = close + 1;
  return row;
}

// Visits the pieces in text order and without gaps. `run` is where the plain text not yet reported
// begins, and flush reports it before a code or an emoji, skipping an empty one. With "x" a known
// name, "a:x:b" gives text 0-1, emoji 1-4 and text 4-5.
template <typename Visit>
void for_each_piece(std::string_view text, Visit visit) {
  std::size_t run = 0;
  std::size_t i = 0;
  const auto flush = [&](std::size_t upto) {
    if (upto > run) visit(Piece{Piece::kText, run, upto, -1});
  };
  while (i < text.size()) {
    if (is_colour_code(text[i])) {
      flush(i);
      visit(Piece{Piece::kColourCode, i, i + 1, -1});
      run = ++i;
      continue;
    }
    if (text[i] == ':') {
      std::size_t end = 0;
      const int emoji = emoji_at(text, i, end);
      if (emoji >= 0) {
        flush(i);
        visit(Piece{Piece::kEmoji, i, end, emoji});
        run = i = end;
        continue;
      }
    }
    // A colon that opens no emoji stays in the plain run. Only one byte is passed, so the colon
    // that ended the failed name can still open the next one.
    ++i;
  }
  flush(text.size());
}

int text_width(int font, std::string_view text, int size) {
  // The measuring call needs a terminated string, which a view does not promise.
  const std::string copy(text);
  return static_cast<int>(qm::shared::text::measure_text(font, copy.c_str(), size, false) & 0xFFFFFFFFu);
}

// A negative size counts as 0, so each emoji moves the pen by at least the one-pixel gap.
int emoji_advance(int emoji_size) { return std::max(emoji_size, 0) + 1; }

std::vector<std::string> wrapped(std::string_view text, int width) {
  std::vector<std::string> lines;
  qm::shared::text::wrap_text_lines(0, std::string(text).c_str(), width, lines);
  // An empty text still takes up one line.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace

bool has_emoji(std::string_view text) {
  bool found = false;
  for_each_piece(text, [&found](const Piece& piece) { found = found || piece.kind == Piece::kEmoji; });
  return found;
}

int single_emoji_index(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return -1;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // Two colons around a single byte make the shortest possible shortcode.
  if (text.size() < 3 || text.front() != ':' || text.back() != ':') return -1;
  const std::string_view code = text.substr(1, text.size() - 2);
  // An inner colon means more than one token, as in ":a::b:".
  if (code.find(':') != std::string_view::npos) return -1;
  return row_of(code);
}

int measure_text_with_emoji(int font, std::string_view text, int size, int emoji_size) {
  int width = 0;
  for_each_piece(text, [&](const Piece& piece) {
    if (piece.kind == Piece::kText) {
      width += text_width(font, text.substr(piece.begin, piece.end - piece.begin), size);
    } else if (piece.kind == Piece::kEmoji) {
      width += emoji_advance(emoji_size);
    }
  });
  return width;
}

int measure_text_prefix_with_emoji(int font, std::string_view text, std::size_t bytes, int size,
                                   int emoji_size) {
  std::size_t cut = std::min(bytes, text.size());
  for_each_piece(text, [&cut](const Piece& piece) {
    // Only a cut strictly inside the token moves: for an emoji at 1-4, cuts 2 and 3 become 1,
    // while 1 and 4 stand.
    if (piece.kind == Piece::kEmoji && piece.begin < cut && cut < piece.end) cut = piece.begin;
  });
  // Continuation bytes of a UTF-8 character.
  while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
  return measure_text_with_emoji(font, text.substr(0, cut), size, emoji_size);
}

int draw_text_with_emoji(int font, int x, int y, std::string_view text, const qm::shared::text::TextStyle& style,
                         const qm::shared::render::IntRect* clip, int emoji_size) {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  qm::shared::render::IntRect previous{};
  const bool clipped = clip != nullptr && renderer != nullptr;
  if (clipped) {
    // The clip rectangle bounds pixel drawing, the scissor the sprite batches.
    previous = renderer->get_clip_rect();
    renderer->set_clip_rect(clip->x, clip->y, clip->width, clip->height);
    renderer->push_scissor(clip->x, clip->y, clip->width, clip->height);
  }
  const int line_height = qm::shared::text::get_line_height(font, style.size);
  // A picture taller than the line sticks out on both sides: a height of 14 and a size of 20 put
  // it at y - 3.
  const int emoji_top = y + (line_height - emoji_size) / 2;
  int pen = x;
  // Colour codes match neither branch: they split a run but draw nothing and leave the pen where
  // it is.
  for_each_piece(text, [&](const Piece& piece) {
    if (piece.kind == Piece::kText) {
      const std::string_view run = text.substr(piece.begin, piece.end - piece.begin);
      qm::shared::text::draw_text(font, pen, y, std::string(run).c_str(), &style);
      pen += text_width(font, run, style.size);
    } else if (piece.kind == Piece::kEmoji) {
      // The result is ignored and the pen moves even if nothing was drawn, so the returned width
      // still equals the measured one.
      draw_emoji(piece.emoji, pen, emoji_top, emoji_size);
      pen += emoji_advance(emoji_size);
    }
  });
  // The scissor is popped from its stack, while the clip rectangle has to be put back from the
  // saved copy.
  if (clipped) {
    renderer->pop_scissor();
    renderer->set_clip_rect(previous.x, previous.y, previous.width, previous.height);
  }
  return pen - x;
}

// Uses the same wrapping as draw_emoji_text_wrapped, so this count times the line height is the
// height drawn there.
int emoji_text_line_count(std::string_view text, int width, int /*emoji_size*/) {
  return static_cast<int>(wrapped(text, width).size());
}

void draw_emoji_text_wrapped(std::string_view text, int centre_x, int top, int width,
                             int line_height, int /*emoji_size*/,
                             const qm::shared::text::TextStyle& style) {
  int y = top;
  // The returned vector lives until the loop ends, so `line` may refer into it.
  for (const std::string& line : wrapped(text, width)) {
    // Centred in a box of the wrap width, as the chat draws its lines.
    qm::shared::text::draw_text_in_rect(0, centre_x - width / 2, y, width, line_height,
                                        line.c_str(), &style, 1);
    y += line_height;
  }
}

}  // namespace qm::options
