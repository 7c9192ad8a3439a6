// A recording renderer installed as the back end's renderer, and one sized
// font per store face, for the coin store's drawing tests: every image, fill,
// line, rounded box and pixel block is kept with its arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/text/font_table.h"
#include "client/ui/frontend/cash_shop_kit.h"
#include "tests/client/ui/skin/skin_recorder.h"

namespace qm::test {

struct LineDraw {
  float x1, y1, x2, y2;
  qm::shared::render::RgbaColor colour;
};

// A filled box is kept with thickness 0 and an outline with the thickness it was given. Plain
// rectangles share this type with radius 0, so `boxes` keeps every kind in one drawing order.
struct BoxDraw {
  int x, y, w, h, radius, thickness;
  qm::shared::render::RgbaColor colour;
  bool filled;
};

// Holds its own copy of the bytes, so a test can read them after the caller's buffer has changed
// or gone.
struct PixelDraw {
  int x, y, w, h;
  std::vector<std::uint8_t> rgba;
};

class StoreRecorder : public SkinRecorder {
 public:
  bool get_image_size(const char* path, std::int32_t* w, std::int32_t* h) override {
    // A failed lookup leaves `*w` and `*h` untouched. Tests add a path to `unknown_images` to play
    // a missing image; every other path reports the same `image_w` by `image_h`.
    if (path == nullptr || unknown_images.count(path) != 0) return false;
    *w = image_w;
    *h = image_h;
    return true;
  }
  void draw_line_f(float x1, float y1, float x2, float y2,
                   const qm::shared::render::RgbaColor* colour, bool) override {
    lines.push_back({x1, y1, x2, y2, *colour});
  }
  void draw_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 const qm::shared::render::RgbaColor* colour, std::int32_t thickness) override {
    boxes.push_back({x, y, w, h, 0, thickness, *colour, false});
  }
  void fill_round_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       std::int32_t radius, const qm::shared::render::RgbaColor* colour) override {
    boxes.push_back({x, y, w, h, radius, 0, *colour, true});
  }
  void draw_round_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       std::int32_t radius, const qm::shared::render::RgbaColor* colour,
                       std::int32_t thickness) override {
    boxes.push_back({x, y, w, h, radius, thickness, *colour, false});
  }
  void draw_pixels(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                   const std::uint8_t* rgba, std::int32_t, std::int32_t, std::int32_t) override {
    // Copies four bytes a pixel, so a 2 x 3 block keeps 24. The cast comes first so that the
    // product is computed in size_t rather than in 32 bits.
    pixels.push_back(
        {x, y, w, h, std::vector<std::uint8_t>(rgba, rgba + static_cast<std::size_t>(w) * h * 4)});
  }
  void clear() {
    // `images` and `fills` are inherited from SkinRecorder; the other lists are declared here.
    images.clear();
    fills.clear();
    lines.clear();
    boxes.clear();
    pixels.clear();
  }

  std::set<std::string> unknown_images;
  int image_w = 64;
  int image_h = 64;
  std::vector<LineDraw> lines;
  std::vector<BoxDraw> boxes;
  std::vector<PixelDraw> pixels;
};

// Faces: 0 the default, -3 the title face, -4 the body face. Each is a sized
// font (a byte is `size` pixels wide), kept apart so a test sees which drew.
class StoreDrawFixture {
 public:
  StoreDrawFixture() {
    // The back end owns the renderer that the maker returns, and `recorder` only observes it. The
    // maker captures `this`, so the destructor has to replace it before the fixture is gone.
    qm::shared::render::install_renderer_maker([this] {
      auto made = std::make_unique<StoreRecorder>();
      recorder = made.get();
      return made;
    });
    qm::shared::render::create_renderer(0);
    // Read before the next line overwrites it, so the destructor can put the earlier default back.
    previous_default_ = qm::shared::text::get_default_text_renderer();
    qm::shared::text::set_default_text_renderer(&small);
    // Slot 2 serves face -3 and slot 3 serves face -4.
    qm::shared::text::set_text_renderer(2, &title);
    qm::shared::text::set_text_renderer(3, &body);
    qm::client::frontend::clear_store_text_cache();
    qm::client::frontend::store_set_draw_alpha(1.0f);
  }
  ~StoreDrawFixture() {
    // The text registry holds plain pointers to the member fonts, so they are taken out before
    // those members are destroyed.
    qm::shared::text::set_text_renderer(2, nullptr);
    qm::shared::text::set_text_renderer(3, nullptr);
    qm::shared::text::set_default_text_renderer(previous_default_);
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
    qm::client::frontend::clear_store_text_cache();
    qm::client::frontend::store_set_draw_alpha(1.0f);
  }
  // A copy would leave the maker and the font registry pointing at the first object.
  StoreDrawFixture(const StoreDrawFixture&) = delete;
  StoreDrawFixture& operator=(const StoreDrawFixture&) = delete;

  void clear_draws() {
    if (recorder != nullptr) recorder->clear();
    small.drawn.clear();
    title.drawn.clear();
    body.drawn.clear();
  }
  // The last draw of `text` (shadow copies come first) in any face, or null.
  const TextDraw* text(const std::string& t) const {
    // Faces are searched in a fixed order, so a string drawn in two faces gives the default face's
    // draw even if the other came later. The pointer lasts until that font records or clears
    // again.
    for (const SizedFont* f : {&small, &title, &body}) {
      for (auto it = f->drawn.rbegin(); it != f->drawn.rend(); ++it) {
        if (it->text == t) return &*it;
      }
    }
    return nullptr;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    // Grouped by face, not in the order drawn across faces.
    for (const SizedFont* f : {&small, &title, &body}) {
      for (const TextDraw& d : f->drawn) out.push_back(d.text);
    }
    return out;
  }

  StoreRecorder* recorder = nullptr;
  SizedFont small;
  SizedFont title;
  SizedFont body;

 private:
  qm::shared::text::ITextRenderer* previous_default_ = nullptr;
};

}  // namespace qm::test
