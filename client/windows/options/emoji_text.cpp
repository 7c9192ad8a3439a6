#include "client/windows/options/emoji_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/render/text/styled_text.h"
#include "client/windows/chat/emoji_table.h"
#include "client/windows/options/emoji_sprite.h"

namespace qm::options {
namespace {

int row_of(std::string_view code) {
  const EmojiEntry* table = emoji_table();
  for (int i = 0; i < kEmojiCount; ++i) {
    if (table[i].shortcode == code) return i;
  }
  return -1;
}

std::vector<std::string> wrapped(std::string_view text, int width) {
  std::vector<std::string> lines;
  qm::shared::text::wrap_text_lines(0, std::string(text).c_str(), width, lines);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace

bool has_emoji(std::string_view text) {
  std::size_t from = 0;
  while (true) {
    const std::size_t open = text.find(':', from);
    if (open == std::string_view::npos) return false;
    const std::size_t close = text.find(':', open + 1);
    if (close == std::string_view::npos) return false;
    if (close > open + 1 && row_of(text.substr(open + 1, close - open - 1)) >= 0) return true;
    from = close;
  }
}

int single_emoji_index(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return -1;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.size() < 3 || text.front() != ':' || text.back() != ':') return -1;
  const std::string_view code = text.substr(1, text.size() - 2);
  if (code.find(':') != std::string_view::npos) return -1;
  return row_of(code);
}

int emoji_text_line_count(std::string_view text, int width, int /*emoji_size*/) {
  return static_cast<int>(wrapped(text, width).size());
}

void draw_emoji_text_wrapped(std::string_view text, int centre_x, int top, int width,
                             int line_height, int /*emoji_size*/,
                             const qm::shared::text::TextStyle& style) {
  int y = top;
  for (const std::string& line : wrapped(text, width)) {
    // Centred in a box of the wrap width, as the chat draws its lines.
    qm::shared::text::draw_text_in_rect(0, centre_x - width / 2, y, width, line_height,
                                        line.c_str(), &style, 1);
    y += line_height;
  }
}

}  // namespace qm::options

namespace qm::options {
namespace {

bool is_colour_code(char c) { return c >= 3 && c <= 6; }

// A line cut into plain pieces and shortcodes, colour codes dropped.
struct Piece {
  std::size_t from = 0;
  std::size_t to = 0;
  int emoji = -1;
};

std::vector<Piece> pieces_of(std::string_view text) {
  std::vector<Piece> out;
  std::size_t plain = 0;
  const auto flush = [&](std::size_t end) {
    if (end > plain) out.push_back({plain, end, -1});
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (is_colour_code(text[i])) {
      flush(i);
      plain = ++i;
      continue;
    }
    if (text[i] == ':') {
      const std::size_t close = text.find(':', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        const int row = row_of(text.substr(i + 1, close - i - 1));
        if (row >= 0) {
          flush(i);
          out.push_back({i, close + 1, row});
          plain = i = close + 1;
          continue;
        }
      }
    }
    ++i;
  }
  flush(text.size());
  return out;
}

int plain_width(int font, std::string_view text, int size, bool bold) {
  if (text.empty()) return 0;
  const std::string copy(text);
  return static_cast<int>(qm::shared::text::measure_text(font, copy.c_str(), size, bold) & 0xFFFFFFFFu);
}

int glyph_advance(int font, int size) {
  return qm::shared::text::get_line_height(font, size) + 1;
}

}  // namespace

int measure_text_with_emoji(int font, std::string_view text, int size, bool bold) {
  int width = 0;
  for (const Piece& p : pieces_of(text)) {
    width += p.emoji >= 0 ? glyph_advance(font, size)
                          : plain_width(font, text.substr(p.from, p.to - p.from), size, bold);
  }
  return width;
}

int measure_text_prefix_with_emoji(int font, std::string_view text, std::size_t n, int size) {
  n = std::min(n, text.size());
  for (const Piece& p : pieces_of(text)) {
    if (p.emoji >= 0 && p.from < n && n < p.to) {
      n = p.from;
      break;
    }
  }
  return measure_text_with_emoji(font, text.substr(0, n), size, false);
}

void draw_text_with_emoji(int font, int x, int y, std::string_view text,
                          const qm::shared::text::TextStyle& style, int emoji_size) {
  for (const Piece& p : pieces_of(text)) {
    if (p.emoji >= 0) {
      draw_emoji(p.emoji, x, y, emoji_size);
      x += emoji_size + 1;
      continue;
    }
    const std::string piece(text.substr(p.from, p.to - p.from));
    qm::shared::text::draw_text(font, x, y, piece.c_str(), &style);
    x += plain_width(font, piece, style.size, style.bold != 0);
  }
}

}  // namespace qm::options
