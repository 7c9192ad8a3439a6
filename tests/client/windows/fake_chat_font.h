// A TrueType renderer for chat layout tests: every byte is the same width.
#pragma once

#include <cstring>
#include <vector>

#include "client/render/text/text_renderer.h"

namespace qm::test {

// Widths depend on the byte count alone: at 6 per byte "abcd" measures 24, and a UTF-8 character
// of two bytes counts twice. The height is 14 whatever the size.
class FakeChatFont : public qm::shared::text::ITextRenderer {
 public:
  explicit FakeChatFont(int byte_width) : byte_width_(byte_width) {}
  // The sizes measured at, in call order.
  std::vector<int> sizes;
  // Set to false to play a renderer without a font. The load calls return true but leave this flag
  // alone.
  bool loaded = true;

  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return loaded; }
  qm::shared::text::TextSize measure(const char* text, int size, bool) override {
    // Recorded even for an empty text, so sizes has one element per call.
    sizes.push_back(size);
    return {static_cast<std::int32_t>(std::strlen(text)) * byte_width_, 14};
  }
  // Reports that nothing fits, so layout under test has to rely on measure.
  int fit_chars(const char*, int, int) override { return 0; }
  int get_line_height(int) override { return 14; }
  void draw(int, int, const char*, const qm::shared::text::RgbaColor*, int, bool) override {}
  void draw_in_rect(int, int, int, int, const char*, const qm::shared::text::RgbaColor*,
                    std::uint8_t, int, bool) override {}
  void batch_begin() override {}
  void batch_end() override {}

 private:
  int byte_width_;
};

}  // namespace qm::test
