// A text back-end for benches: every TrueType font (0 and the numbered
// ones) answers fixed widths (6 pixels a byte, lines 14 high, as the
// recording back-end of the tests measures) and keeps nothing it draws, so a
// bench's figure is the window's own work, not a font's or a recorder's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"

namespace qm::bench {

class DiscardingText : public qm::shared::text::ITextRenderer {
 public:
  DiscardingText() {
    qm::shared::text::set_default_text_renderer(this);
    for (int n = 0; n < qm::shared::text::kNumberedFontCount; ++n) qm::shared::text::set_text_renderer(n, this);
  }
  ~DiscardingText() override {
    qm::shared::text::set_default_text_renderer(nullptr);
    for (int n = 0; n < qm::shared::text::kNumberedFontCount; ++n) qm::shared::text::set_text_renderer(n, nullptr);
  }
  DiscardingText(const DiscardingText&) = delete;
  DiscardingText& operator=(const DiscardingText&) = delete;

  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  qm::shared::text::TextSize measure(const char* text, int, bool) override {
    return {static_cast<std::int32_t>(6 * std::strlen(text)), 14};
  }
  int fit_chars(const char* text, int max_width, int) override {
    return std::min(static_cast<int>(std::strlen(text)), max_width / 6);
  }
  int get_line_height(int) override { return 14; }
  void draw(int x, int y, const char* text, const qm::shared::render::RgbaColor*, int, bool) override {
    sink += x + y + text[0];
  }
  void draw_in_rect(int x, int y, int, int, const char* text, const qm::shared::render::RgbaColor*, std::uint8_t, int,
                    bool) override {
    sink += x + y + text[0];
  }
  void batch_begin() override {}
  void batch_end() override {}
  long sink = 0;
};

}  // namespace qm::bench
