/*
 * Keeps one record per picture sheet and draws single cells out of it. The first request that
 * brings a renderer reads the image size and derives the cell grid; later requests reuse it. Until
 * that succeeds a sheet has no cells, so drawing from it does nothing.
 */
#include "client/world/render/quest_sheets.h"

#include <cstdint>

#include "client/base/static_reset.h"
#include "client/render/renderer.h"

namespace quest_sheets {
namespace {

struct Sheets {
  Sheet rings{kRingsPath};
  Sheet faces{kFacesPath};
  Sheet busts{kBustsPath};
};

Sheets& all() {
  static Sheets s;
  return s;
}

// Fresh records have no sizes, so the next request after a reset measures again. They are assigned
// in place, which keeps references handed out earlier valid.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { all() = Sheets{}; });

void measure(Sheet& s, qm::shared::render::IRenderer* renderer) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // A width under 16 would make the cell size 0 and the division below fail.
  if (!renderer->get_image_size(s.path, &width, &height) || width < kColumns) return;
  const int cell = width / kColumns;
  s.cell = cell;
  // Only whole rows count: 1024 by 200 pixels gives cells of 64, three rows and 48 cells.
  s.cells = (height / cell) * kColumns;
}

}  // namespace

const Sheet& sheet(Kind kind, qm::shared::render::IRenderer* renderer) {
  Sheet& s = kind == Kind::rings ? all().rings : kind == Kind::faces ? all().faces : all().busts;
  if (s.cells == 0 && renderer != nullptr) measure(s, renderer);
  return s;
}

void draw_cell(qm::shared::render::IRenderer* renderer, const Sheet& sheet, int n, float x, float y,
               float w, float h, const qm::shared::render::RgbaColor& colour) {
  if (renderer == nullptr || n < 0 || n >= sheet.cells) return;
  renderer->draw_image(sheet.path, x, y, w, h, (n % kColumns) * sheet.cell,
                       (n / kColumns) * sheet.cell, sheet.cell, sheet.cell, &colour, false, false,
                       nullptr, 0.0f, 0.0f);
}

}  // namespace quest_sheets
