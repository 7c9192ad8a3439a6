// A renderer and a text renderer that keep every rectangle, line and text the
// game screen's boards and prompts draw, for tests that check where and in
// which colour.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "tests/support/recording_backend.h"

namespace qm::test {

struct DrawnBox {
  std::string kind;  // "fill", "border" or "line"
  int x, y, w, h;
  qm::shared::render::RgbaColor colour;
};

struct DrawnText {
  std::string text;
  int x, y, w, h;  // w and h -1 for a text at a point
  qm::shared::render::RgbaColor colour;
  int flags;
  int size;
};

inline bool same_colour(const qm::shared::render::RgbaColor& a,
                        const qm::shared::render::RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class BoxRecorder : public RecordingRenderer {
 public:
  BoxRecorder() : RecordingRenderer(std::make_shared<CallRecord>()) {}
  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 const qm::shared::render::RgbaColor* c) override {
    boxes.push_back({"fill", x, y, w, h, *c});
  }
  void draw_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 const qm::shared::render::RgbaColor* c, std::int32_t) override {
    boxes.push_back({"border", x, y, w, h, *c});
  }
  void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 const qm::shared::render::RgbaColor* c, bool) override {
    boxes.push_back({"line", x1, y1, x2, y2, *c});
  }
  std::vector<DrawnBox> of(const std::string& kind) const {
    std::vector<DrawnBox> out;
    for (const auto& b : boxes) {
      if (b.kind == kind) out.push_back(b);
    }
    return out;
  }
  std::vector<DrawnBox> boxes;
};

// 6 pixels per byte, 14-pixel lines; shadow copies are drawn first, so the
// last record of a text is the text itself.
class TextRecorder : public qm::shared::text::ITextRenderer {
 public:
  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  qm::shared::text::TextSize measure(const char* text, int, bool) override {
    return {static_cast<std::int32_t>(std::strlen(text)) * 6, 14};
  }
  int fit_chars(const char* text, int max_width, int) override {
    return std::min(static_cast<int>(std::strlen(text)), max_width / 6);
  }
  int get_line_height(int) override { return 14; }
  void draw(int x, int y, const char* text, const qm::shared::render::RgbaColor* c, int size,
            bool) override {
    texts.push_back({text, x, y, -1, -1, *c, -1, size});
  }
  void draw_in_rect(int x, int y, int w, int h, const char* text,
                    const qm::shared::render::RgbaColor* c, std::uint8_t flags, int size,
                    bool) override {
    texts.push_back({text, x, y, w, h, *c, flags, size});
  }
  void batch_begin() override {}
  void batch_end() override {}

  // The last drawing of `text`, or null.
  const DrawnText* find(const std::string& text) const {
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
      if (it->text == text) return &*it;
    }
    return nullptr;
  }
  bool has(const std::string& text) const { return find(text) != nullptr; }
  std::vector<DrawnText> texts;
};

// Installs a TextRecorder as the default font and the two numbered fonts the
// boards use, for the life of the object.
class TextScope {
 public:
  explicit TextScope(TextRecorder& text) {
    qm::shared::text::set_default_text_renderer(&text);
    qm::shared::text::set_text_renderer(0, &text);
    qm::shared::text::set_text_renderer(1, &text);
  }
  ~TextScope() {
    qm::shared::text::set_default_text_renderer(nullptr);
    qm::shared::text::set_text_renderer(0, nullptr);
    qm::shared::text::set_text_renderer(1, nullptr);
  }
};

}  // namespace qm::test
