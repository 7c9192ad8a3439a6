#include "client/render/text/styled_runs.h"

#include <algorithm>

#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/utf8_text.h"

namespace qm::shared::text {
namespace {

int width_of(int font, const std::string& text, int size, bool bold) {
  return static_cast<int>(measure_text(font, text.c_str(), size, bold) & 0xFFFFFFFFu);
}

int advance_of(int font, const std::string& text, int size, bool bold) {
  return measure_advance(font, text.c_str(), size, bold);
}

// Where the lines grow: the pen stands at `pen`, one space after the last
// word (none at the start of a line).
class LineBuilder {
 public:
  LineBuilder(int space, int width) : space_(space), width_(width) { lines_.emplace_back(); }

  bool line_empty() const { return lines_.back().empty(); }
  int pen() const { return pen_; }
  int room() const { return width_ - pen_; }
  void new_line() {
    lines_.emplace_back();
    pen_ = 0;
  }
  // Glued text starts where the last word ended, not a space after it.
  void unspace() {
    if (pen_ > 0) pen_ = std::max(pen_ - space_, 0);
  }
  void place(const std::string& text, bool bold, bool glued, int advance) {
    StyledLine& line = lines_.back();
    if (line.empty() || line.back().bold != bold) {
      line.push_back({text, bold, pen_});
    } else {
      if (!glued) line.back().text += ' ';
      line.back().text += text;
    }
    pen_ += advance + space_;
  }
  std::vector<StyledLine> take() { return std::move(lines_); }

 private:
  std::vector<StyledLine> lines_;
  int space_;
  int width_;
  int pen_ = 0;
};

}  // namespace

int styled_space_width(int font, int size) {
  return std::max(width_of(font, "a a", size, false) - width_of(font, "aa", size, false), 2);
}

std::size_t fit_advance(int font, std::string_view text, int size, bool bold, int room) {
  if (text.empty() || room < 0) return 0;
  const bool truetype = resolve_truetype(font) != nullptr;
  // Every character that draws moves the pen by a pixel or more, so no more
  // than `room` of them (four bytes at most each) can fit: a long word is
  // never measured whole for each cut.
  const std::size_t longest = std::min(text.size(), 4 * (static_cast<std::size_t>(room) + 1));
  std::vector<std::size_t> ends;
  for (std::size_t n = 1; n <= longest; ++n) {
    if (truetype && n < text.size() && is_utf8_continuation(static_cast<unsigned char>(text[n]))) continue;
    ends.push_back(n);
  }
  // The last end whose prefix fits; the advance only grows with the prefix.
  std::size_t low = 0;
  std::size_t high = ends.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (advance_of(font, std::string(text.substr(0, ends[mid])), size, bold) <= room) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low == 0 ? 0 : ends[low - 1];
}

std::vector<StyledLine> lay_out_styled_words(std::span<const StyledWord> words, int font, int size,
                                             int width) {
  const int space = styled_space_width(font, size);
  const bool truetype = resolve_truetype(font) != nullptr;
  LineBuilder lines(space, width);
  std::vector<int> advances;
  for (std::size_t i = 0; i < words.size();) {
    // One word of the text: a word and those glued to it.
    std::size_t end = i + 1;
    while (end < words.size() && words[end].glued) ++end;
    advances.clear();
    int whole = 0;
    for (std::size_t k = i; k < end; ++k) {
      advances.push_back(advance_of(font, words[k].text, size, words[k].bold));
      whole += advances.back();
    }
    if (!lines.line_empty() && lines.pen() + whole > width) lines.new_line();
    for (std::size_t k = i; k < end; ++k) {
      const StyledWord& word = words[k];
      if (word.text.empty()) continue;
      // The first of a word is glued only when the caller says so.
      const bool glued = word.glued && !lines.line_empty();
      if (glued) lines.unspace();
      std::string_view rest = word.text;
      int advance = advances[k - i];
      bool cut = false;
      if (lines.pen() + advance > width) {
        // Only what can fit is measured, never the rest of a long word.
        for (;;) {
          std::size_t n = fit_advance(font, rest, size, word.bold, lines.room());
          if (n == 0 && !lines.line_empty()) {
            lines.new_line();
            continue;
          }
          // Not one character fits a whole line: it stands alone on one.
          if (n == 0) n = 1;
          if (truetype) {
            while (n < rest.size() && is_utf8_continuation(static_cast<unsigned char>(rest[n]))) ++n;
          }
          if (n >= rest.size()) break;
          const std::string piece(rest.substr(0, n));
          lines.place(piece, word.bold, glued || cut, advance_of(font, piece, size, word.bold));
          lines.new_line();
          rest.remove_prefix(n);
          cut = true;
        }
        advance = advance_of(font, std::string(rest), size, word.bold);
      }
      lines.place(std::string(rest), word.bold, glued || cut, advance);
    }
    i = end;
  }
  return lines.take();
}

}  // namespace qm::shared::text
