// A text back-end that only records: every TrueType font (0 and -1..-5) and
// every bitmap font (1..15) write what they are asked to draw into one list,
// with the font, the colour, the alpha and the world anchor and text scale in
// force at that moment. Installed for the life of the object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/render/render_types.h"
#include "client/render/text/bitmap_font.h"
#include "client/render/text/text_renderer.h"

namespace qm::test {

struct RecordedText {
  int font = 0;
  int x = 0;
  int y = 0;
  int w = -1;  // -1 for a text at a point
  int h = -1;
  std::string text;
  qm::shared::render::RgbaColor colour{};
  float alpha = 1.0f;  // bitmap fonts
  int size = 0;        // TrueType
  std::uint8_t flags = 0;
  float text_scale = 1.0f;
  bool anchored = false;
  float anchor_x = 0.0f;
  float anchor_y = 0.0f;
  float offset_x = 0.0f;
  float offset_y = 0.0f;
};

class RecordingText {
 public:
  RecordingText();
  ~RecordingText();
  RecordingText(const RecordingText&) = delete;
  RecordingText& operator=(const RecordingText&) = delete;

  // TrueType: `truetype_char_width` pixels per byte, lines `truetype_height`
  // high. Bitmap: `bitmap_char_width` per byte, 16 high.
  int truetype_char_width = 6;
  int truetype_height = 14;
  int bitmap_char_width = 7;
  // TrueType glyphs but blanks leave this many pixels of their width blank
  // on each side, and measuring answers the box of the ink as the real
  // renderer does (a blank's advance counts, a glyph's blank sides not).
  int truetype_side_bearing = 0;
  // False makes the numbered fonts report that they have no face.
  bool numbered_loaded = true;
  // When set, TrueType widths come from it (text, size, bold) instead, for
  // layouts that try sizes in turn.
  std::function<int(const std::string&, int, bool)> truetype_width;

  std::vector<RecordedText> draws;

  // Shadow copies come before their text: the last record of a text is the
  // text itself.
  const RecordedText* last(const std::string& text) const;
  // Every record of `text`, copies included.
  std::vector<RecordedText> all(const std::string& text) const;
  // The records that are not shadow copies (drawn black under a coloured
  // text), in order.
  std::vector<RecordedText> texts() const;
  // The consecutive texts on one line that together read `whole`, as a
  // currency text draws it around its icons; empty when none do.
  std::vector<RecordedText> pieces_of(const std::string& whole) const;
  void clear() { draws.clear(); }

  // What the back-ends call; public for the font objects.
  void record(RecordedText r);

 private:
  class TrueType;
  class BitmapFactory;
  std::vector<std::unique_ptr<TrueType>> truetype_;
  std::unique_ptr<BitmapFactory> factory_;
  qm::shared::text::BitmapFontFactory* saved_factory_ = nullptr;
};

}  // namespace qm::test
