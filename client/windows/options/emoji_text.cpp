#include "client/windows/options/emoji_text.h"

#include <string>
#include <vector>

#include "client/render/text/styled_text.h"
#include "client/windows/chat/emoji_table.h"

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
