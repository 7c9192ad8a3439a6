// The decorated name plate of a peaceful NPC, once per object per frame, and
// the name alias lookup the labels share.
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/world/render/label_text.h"
#include "client/world/render/object_labels.h"

namespace {

// Draws the plate in layers from back to front: halo, name, then icon. All places and sizes come
// from npc_plate_geometry, which needs the measured width of the name, so text and font are
// settled first. The claim at the top lets later calls for the same object return before any of
// this work.
constexpr char kHaloImage[] = "sprites/effects/npcplate_halo.png";
constexpr char kIconImage[] = "sprites/effects/npcplate_icons.png";
constexpr int kIconColumns = 15;
constexpr int kIconRows = 2;
// The plate's own serif face; the default font stands in for glyphs it lacks.
constexpr int kPlateFont = -3;
// Centred both ways in the text box.
constexpr std::uint8_t kCentred = 1 | 4;

}  // namespace

std::string CGame::display_name_for(const std::string& name) const {
  // The leading :: is needed: inside the class the plain name would find this method and hide the
  // free function.
  return ::display_name_for(name_aliases, name);
}

void CGame::draw_npc_plate(const std::string& name, int owner_type, int npc_table_id, int x,
                           int y) {
  if (!npc_plates_drawn.claim(current_object.object_id)) return;
  // An id of 0 means no focus, so an object with id 0 is never highlighted.
  const bool highlighted = label_focus_id != 0 && label_focus_id == current_object.object_id;
  const RecolorScope recolor(true);

  // Converted before the font check and the measuring, so both see exactly the letters that are
  // drawn.
  const std::string text = to_upper_title(name.c_str());
  const int font = npc_plate_needs_default_font(text) ? 0 : kPlateFont;
  // Only the low 32 bits of the result are the width.
  const int text_width =
      static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), 12, false) & 0xFFFFFFFFu);
  const NpcPlateGeometry g =
      npc_plate_geometry(x, y, owner_type, npc_table_id, text_width, highlighted,
                         static_cast<std::uint32_t>(qm::shared::get_time_ms()));

  qm::shared::render::IRenderer* renderer = label_text::renderer_of(this);
  if (renderer != nullptr) {
    const qm::shared::render::RgbaColor shade{0, 0, 0, 191};
    renderer->draw_image(kHaloImage, g.halo_x, g.halo_y, g.halo_width, g.halo_height, 0, 0, 128,
                         128, &shade, false, false, nullptr, 0.0f, 0.0f);
  }

  qm::shared::text::TextStyle style;
  style.color = label_text::rgba(g.text_colour);
  style.effect = 5;
  style.size = 12;
  const int text_x = static_cast<int>(g.text_x);
  // Two passes one pixel apart thicken the strokes.
  for (int dx = 0; dx <= 1; ++dx) {
    qm::shared::text::draw_text_in_rect(font, text_x + dx, g.top, g.text_box_width, 16,
                                        text.c_str(), &style, kCentred);
  }

  int sheet_width = 0;
  int sheet_height = 0;
  // A negative column means a plate without an icon. A sheet under 15 pixels wide would give cells
  // of width 0.
  if (g.icon_column < 0 || renderer == nullptr ||
      !renderer->get_image_size(kIconImage, &sheet_width, &sheet_height) || sheet_width <= 14 ||
      sheet_height <= 0) {
    return;
  }
  // A sheet of 1500 by 200 has cells of 100 by 100; column 3, row 1 starts at (300, 100) and is
  // scaled to 52 by 64.
  const int cell_width = sheet_width / kIconColumns;
  const int cell_height = sheet_height / kIconRows;
  renderer->draw_image(kIconImage, g.icon_x, g.icon_y, 52.0f, 64.0f, g.icon_column * cell_width,
                       g.icon_row * cell_height, cell_width, cell_height, nullptr, false, false,
                       nullptr, 0.0f, 0.0f);
}
