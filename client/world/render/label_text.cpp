/*
 * Gives the world labels one way to measure and draw text, so that centring uses the same font and
 * size as the drawing, and settles which plate style and renderer apply.
 */
#include "client/world/render/label_text.h"

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"

namespace label_text {

qm::shared::render::RgbaColor rgba(const LabelColour& colour) {
  return {colour.r, colour.g, colour.b, colour.a};
}

int width(const std::string& text, int size) {
  if (text.empty()) return 0;
  // Only the low 32 bits of the measurement are taken as the width.
  return static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), size, false) &
                          0xFFFFFFFFu);
}

void draw(int x, int y, const std::string& text, qm::shared::render::RgbaColor colour, int size) {
  if (text.empty()) return;
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = 3;
  style.size = size;
  qm::shared::text::draw_text(0, x, y, text.c_str(), &style);
}

void draw_centred(int centre_x, int y, const std::string& text,
                  qm::shared::render::RgbaColor colour, int size) {
  // The half width is rounded down: a 51-pixel text starts 25 pixels left of the centre.
  draw(centre_x - width(text, size) / 2, y, text, colour, size);
}

int effective_plate_style() {
  const ConfigManager& settings = ConfigManager::get();
  // Preview style 0 counts as set; a negative value falls through to the saved style.
  if (settings.name_plate_preview >= 0) return settings.name_plate_preview;
  return settings.display.namePlateStyle;
}

qm::shared::render::IRenderer* renderer_of(const CGame* game) {
  if (game != nullptr && game->renderer != nullptr) return game->renderer;
  return qm::shared::render::get_renderer();
}

}  // namespace label_text
