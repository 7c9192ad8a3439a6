// A recording renderer that keeps every image and fill with all its arguments,
// and a title font whose text is size pixels wide per byte.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "tests/support/recording_backend.h"

namespace qm::test {

struct ImageDraw {
  std::string path;
  float x, y, w, h;
  int sx, sy, sw, sh;
  qm::shared::render::RgbaColor colour;
  bool flip;
  bool window_area;
  std::string mask;
  float mask_x, mask_y;
};

struct FillDraw {
  int x, y, w, h;
  qm::shared::render::RgbaColor colour;
};

// The two overrides store the call and do not forward it to the base class, which gets a call
// record of its own.
class SkinRecorder : public RecordingRenderer {
 public:
  SkinRecorder() : RecordingRenderer(std::make_shared<CallRecord>()) {}

  void draw_image(const char* path, float x, float y, float width, float height,
                  std::int32_t source_x, std::int32_t source_y, std::int32_t source_width,
                  std::int32_t source_height, const qm::shared::render::RgbaColor* color,
                  bool flip, bool window_area, const char* mask, float mask_x,
                  float mask_y) override {
    // The values are matched to the struct's members by position, so the member order and this
    // list must change together. A null path or mask is stored as an empty string, and a null
    // colour as a default one.
    images.push_back({path != nullptr ? path : "", x, y, width, height, source_x, source_y,
                      source_width, source_height, color != nullptr ? *color : qm::shared::render::RgbaColor{},
                      flip, window_area, mask != nullptr ? mask : "", mask_x, mask_y});
  }
  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const qm::shared::render::RgbaColor* color) override {
    fills.push_back({x, y, width, height, color != nullptr ? *color : qm::shared::render::RgbaColor{}});
  }

  // Returns exact path matches in draw order. The pointers refer to elements of the image list, so
  // another draw or a clear invalidates them.
  std::vector<const ImageDraw*> of(const std::string& path) const {
    std::vector<const ImageDraw*> out;
    for (const ImageDraw& d : images) {
      if (d.path == path) out.push_back(&d);
    }
    return out;
  }

  std::vector<ImageDraw> images;
  std::vector<FillDraw> fills;
};

struct TextDraw {
  int x, y, w, h;
  std::string text;
  qm::shared::render::RgbaColor colour;
  int flags;
  int size;
};

class SizedFont : public qm::shared::text::ITextRenderer {
 public:
  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  // Counts bytes, not characters: a two-byte letter at size 10 measures 20 wide.
  qm::shared::text::TextSize measure(const char* text, int size, bool) override {
    return {static_cast<std::int32_t>(std::strlen(text)) * size, size};
  }
  int fit_chars(const char*, int, int) override { return 0; }
  int get_line_height(int size) override { return size; }
  // Text drawn this way is dropped, so an empty list of records speaks only for draw_in_rect.
  void draw(int, int, const char*, const qm::shared::text::RgbaColor*, int, bool) override {}
  void draw_in_rect(int x, int y, int w, int h, const char* text,
                    const qm::shared::text::RgbaColor* colour, std::uint8_t flags, int size,
                    bool) override {
    // Text and colour must both be non-null here, unlike the renderer's optional arguments.
    drawn.push_back({x, y, w, h, text, *colour, flags, size});
  }
  void batch_begin() override {}
  void batch_end() override {}

  std::vector<TextDraw> drawn;
};

// Installs the font as the skin's title face (-3) for the scope.
class TitleFontScope {
 public:
  // Keeps only the address, so the font must outlive the scope. The destructor empties the slot
  // rather than restoring an earlier font, so scopes do not nest.
  explicit TitleFontScope(SizedFont& font) { qm::shared::text::set_text_renderer(2, &font); }
  ~TitleFontScope() { qm::shared::text::set_text_renderer(2, nullptr); }
};

}  // namespace qm::test
