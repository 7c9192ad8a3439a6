/*
 * Puts recording fonts into the client's text registries for the lifetime of one RecordingText and
 * turns what is drawn through them into entries in draws. The fonts refer back to their owner and
 * read its metrics at each call, so a test can change widths and heights midway. Both font kinds
 * hand their entries to record(), which adds the scale and anchor state of that moment. The search
 * methods then work on draws: texts() leaves out the black copies under a text, and pieces_of()
 * finds a text that was drawn in parts.
 */
#include "tests/support/recording_text.h"

#include <algorithm>
#include <cstring>

#include "client/render/text/font_table.h"
#include "client/render/text/text_scale.h"
#include "client/render/view_projection.h"

namespace qm::test {
namespace {

namespace text = qm::shared::text;
using qm::shared::render::RgbaColor;

// These are globals that may have changed again by the time a test looks, so they are copied at
// the draw itself.
void stamp_state(RecordedText& r) {
  const auto& options = qm::shared::render::view_projection_state().options;
  r.text_scale = text::text_scale();
  r.anchored = options.anchor_locked;
  r.anchor_x = options.anchor_x;
  r.anchor_y = options.anchor_y;
  r.offset_x = options.point_offset_x;
  r.offset_y = options.point_offset_y;
}

// Counts bytes, not characters: a letter that takes two bytes in UTF-8 counts as two. Null counts
// as empty.
int byte_count(const char* s) { return s != nullptr ? static_cast<int>(std::strlen(s)) : 0; }

// The box of what a text inks, blanks counting whole.
int ink_box_width(const char* s, int advance, int bearing) {
  if (s == nullptr) return 0;
  int pen = 0;
  int low = 0;
  int high = 0;
  bool any = false;
  // The first span sets both ends instead of being compared with 0; otherwise the left bearing of
  // the first letter would be counted as ink.
  auto fold = [&](int from, int to) {
    low = any ? std::min(low, from) : from;
    high = any ? std::max(high, to) : to;
    any = true;
  };
  for (const char* p = s; *p != '\0'; ++p) {
    if (*p == ' ' || *p == '\t') {
      fold(pen, pen + advance);
    } else {
      // Ink is narrower than the advance by the bearing on both sides. With advance 8 and bearing
      // 1, "ab" inks 1..7 and 9..15, a width of 14; a blank after it reaches to 24 and makes 23.
      fold(pen + bearing, pen + advance - bearing);
    }
    pen += advance;
  }
  // A bearing over half the advance turns a span inside out: advance 4 and bearing 3 give 3..1,
  // which is answered as 0 and not -2.
  return any ? std::max(high - low, 0) : 0;
}

}  // namespace

class RecordingText::TrueType final : public text::ITextRenderer {
 public:
  TrueType(RecordingText& owner, int font) : owner_(owner), font_(font) {}
  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  // The default font, number 0, is there at all times; the test's switch makes just the numbered
  // ones look missing.
  bool is_loaded() const override { return font_ == 0 || owner_.numbered_loaded; }
  text::TextSize measure(const char* s, int size, bool bold) override {
    // A width function set by the test takes precedence over the ink box, and gets an empty string
    // in place of null.
    if (owner_.truetype_width) return {owner_.truetype_width(s != nullptr ? s : "", size, bold), owner_.truetype_height};
    return {ink_box_width(s, owner_.truetype_char_width, owner_.truetype_side_bearing), owner_.truetype_height};
  }
  int fit_chars(const char* s, int max_width, int) override {
    // Divides by the plain advance, without bearing or width function. At 8 per character, a width
    // of 50 fits 6, or 3 if the text is "abc". The lower limit of 1 prevents a division by zero.
    return std::min(byte_count(s), max_width / std::max(1, owner_.truetype_char_width));
  }
  int get_line_height(int) override { return owner_.truetype_height; }
  void draw(int x, int y, const char* s, const RgbaColor* c, int size, bool) override {
    RecordedText r;
    r.font = font_;
    r.x = x;
    r.y = y;
    r.text = s != nullptr ? s : "";
    r.colour = c != nullptr ? *c : RgbaColor{};
    r.size = size;
    owner_.record(std::move(r));
  }
  void draw_in_rect(int x, int y, int w, int h, const char* s, const RgbaColor* c,
                    std::uint8_t flags, int size, bool) override {
    RecordedText r;
    r.font = font_;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.text = s != nullptr ? s : "";
    r.colour = c != nullptr ? *c : RgbaColor{};
    r.size = size;
    r.flags = flags;
    owner_.record(std::move(r));
  }
  void batch_begin() override {}
  void batch_end() override {}

 private:
  RecordingText& owner_;
  int font_;
};

namespace {

class RecordingBitmapFont final : public text::IBitmapFont {
 public:
  RecordingBitmapFont(RecordingText& owner, int font) : owner_(owner), font_(font) {}
  int text_width(const char* s) const override { return byte_count(s) * owner_.bitmap_char_width; }
  int char_width(char) const override { return owner_.bitmap_char_width; }
  void draw(int x, int y, const char* s, const text::BitmapGlyphParams* p) override {
    RecordedText r;
    r.font = font_;
    r.x = x;
    r.y = y;
    r.text = s != nullptr ? s : "";
    if (p != nullptr) {
      // The colour is stored as opaque and the requested alpha goes into its own field. Without
      // parameters both keep their defaults.
      r.colour = {static_cast<std::uint8_t>(p->red), static_cast<std::uint8_t>(p->green),
                  static_cast<std::uint8_t>(p->blue), 255};
      r.alpha = p->alpha;
    }
    owner_.record(std::move(r));
  }
  void draw_centered(int left, int right, int y, const char* s,
                     const text::BitmapGlyphParams* p) override {
    // The entry holds the resulting left edge, not the two limits: 4 characters of width 6 between
    // 100 and 200 land at (300 - 24) / 2 = 138.
    draw((left + right - text_width(s)) / 2, y, s, p);
  }

 private:
  RecordingText& owner_;
  int font_;
};

}  // namespace

// Hands out one recording font per registration; the slot number is the
// order of registration, which the constructor makes 1..15.
class RecordingText::BitmapFactory final : public text::BitmapFontFactory {
 public:
  explicit BitmapFactory(RecordingText& owner) : owner_(owner) {}
  // The create calls are not told their slot, so the constructor writes it here before each
  // registration.
  int next = 1;
  std::unique_ptr<text::IBitmapFont> create_font(text::BitmapGlyphSource*, std::uint8_t,
                                                 std::uint8_t, int,
                                                 const text::BitmapFontMetrics&) override {
    return std::make_unique<RecordingBitmapFont>(owner_, next);
  }
  std::unique_ptr<text::IBitmapFont> create_font_fixed(text::BitmapGlyphSource*, std::uint8_t,
                                                       std::uint8_t, int) override {
    return std::make_unique<RecordingBitmapFont>(owner_, next);
  }

 private:
  RecordingText& owner_;
};

// Font numbers tell the kinds apart: 0 is the default font, -1 and down are the numbered ones (n =
// 0 gives -1), and 1 and up are bitmap slots. The registries get raw pointers; these survive
// growth of truetype_ because the vector holds unique_ptrs.
RecordingText::RecordingText() : factory_(std::make_unique<BitmapFactory>(*this)) {
  truetype_.push_back(std::make_unique<TrueType>(*this, 0));
  text::set_default_text_renderer(truetype_.back().get());
  for (int n = 0; n < text::kNumberedFontCount; ++n) {
    truetype_.push_back(std::make_unique<TrueType>(*this, -(n + 1)));
    text::set_text_renderer(n, truetype_.back().get());
  }
  // Saved before it is replaced, so the destructor can put it back. The replacement must come
  // before the loop, or the slots would be filled by the former factory.
  saved_factory_ = text::get_bitmap_font_factory();
  text::set_bitmap_font_factory(factory_.get());
  for (int font = 1; font < text::kBitmapFontSlots; ++font) {
    factory_->next = font;
    text::register_bitmap_font_fixed(font, nullptr, 32, 126, 0);
  }
}

RecordingText::~RecordingText() {
  // The bitmap fonts refer to this object, and the registries point at members that die right
  // after this body, so everything is taken out here. The former bitmap factory returns, while the
  // text renderers are set to null.
  text::clear_bitmap_fonts();
  text::set_bitmap_font_factory(saved_factory_);
  text::set_default_text_renderer(nullptr);
  for (int n = 0; n < text::kNumberedFontCount; ++n) text::set_text_renderer(n, nullptr);
}

void RecordingText::record(RecordedText r) {
  stamp_state(r);
  draws.push_back(std::move(r));
}

// Searches from the newest draw for an exact match. The pointer leads into draws and may dangle
// after the next recorded draw.
const RecordedText* RecordingText::last(const std::string& s) const {
  for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
    if (it->text == s) return &*it;
  }
  return nullptr;
}

std::vector<RecordedText> RecordingText::all(const std::string& s) const {
  std::vector<RecordedText> out;
  for (const RecordedText& r : draws) {
    if (r.text == s) out.push_back(r);
  }
  return out;
}

std::vector<RecordedText> RecordingText::texts() const {
  std::vector<RecordedText> out;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const RecordedText& r = draws[i];
    const bool black = r.colour.r == 0 && r.colour.g == 0 && r.colour.b == 0;
    // A copy is followed by more draws of the same text at the same font.
    const bool copy = black && i + 1 < draws.size() && draws[i + 1].text == r.text &&
                      draws[i + 1].font == r.font;
    // Black "Hi", black "Hi", white "Hi" leaves the white one. The final draw has no successor, so
    // it is kept even when black.
    if (!copy) out.push_back(r);
  }
  return out;
}

}  // namespace qm::test

namespace qm::test {

// Tries each draw as a start and joins its successors while they share its y. "Hello " and "world"
// on one line are found for "Hello world". An empty whole finds nothing, since an empty piece ends
// the run.
std::vector<RecordedText> RecordingText::pieces_of(const std::string& whole) const {
  const std::vector<RecordedText> drawn = texts();
  for (std::size_t first = 0; first < drawn.size(); ++first) {
    std::string joined;
    for (std::size_t i = first; i < drawn.size() && drawn[i].y == drawn[first].y && !drawn[i].text.empty(); ++i) {
      joined += drawn[i].text;
      // Gives up this start as soon as the joined text is no longer a beginning of the whole, and
      // moves on to the next draw.
      if (joined.size() > whole.size() || whole.compare(0, joined.size(), joined) != 0) break;
      if (joined == whole) return {drawn.begin() + static_cast<std::ptrdiff_t>(first),
                                   drawn.begin() + static_cast<std::ptrdiff_t>(i + 1)};
    }
  }
  return {};
}

}  // namespace qm::test
