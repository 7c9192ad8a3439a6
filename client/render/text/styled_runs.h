// Words in plain and bold runs laid out into lines of a given width: the
// words of one style that follow each other share a segment, drawn as one
// text. Segments are placed where the pen stands after the text before them,
// so the space at a change of style is as wide as any other.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm::shared::text {

struct StyledWord {
  std::string text;
  bool bold = false;
  bool glued = false;  // follows the word before it with no space
};

struct StyledSegment {
  std::string text;
  bool bold = false;
  std::int32_t x = 0;  // from the start of the line
};

using StyledLine = std::vector<StyledSegment>;

// The gap between two words at this size: what a blank adds between two
// letters, at least 2 pixels.
int styled_space_width(int font, int size);

// Lines whose words end within `width`, at least one (empty without words).
// A word and the words glued to it move to a new line together when they
// do not fit after what the line holds; a word longer than a whole line is
// cut where the line ends and goes on in the next. Empty words are skipped.
std::vector<StyledLine> lay_out_styled_words(std::span<const StyledWord> words, int font, int size,
                                             int width);

// The leading bytes of `text` whose advance at this size fits in `room`,
// never ending inside a UTF-8 sequence for a TrueType font; 0 when not even
// the first character fits.
std::size_t fit_advance(int font, std::string_view text, int size, bool bold, int room);

}  // namespace qm::shared::text
