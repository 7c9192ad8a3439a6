// The creation screen's picture: backdrop, preview figure, pickers, vitals.
#include <cmath>
#include <cstdio>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/create_character.h"
#include "client/ui/frontend/front_draw.h"
#include "client/ui/ui_theme.h"
#include "client/windows/chat/text_input_manager.h"

namespace fe = qm::client::frontend;
using cc::Rgba;

namespace {

const Rgba kLabel{200, 200, 200, 255};
const Rgba kValue{198, 168, 109, 255};
const Rgba kHint{140, 140, 140, 255};

Rgba title_colour(std::uint8_t alpha) {
  const Rgba c = theme_title_colour(Rgba{30, 194, 255, 255});
  return Rgba{c.r, c.g, c.b, alpha};
}

}  // namespace

void Screen_CreateNewCharacter::install_draw_functions() {
  auto* box = dynamic_cast<cc::textbox*>(panel.find_control(kNameBoxId));
  if (box != nullptr) {
    box->set_on_draw([this, box](const cc::control&) {
      const cc::rectangle r = box->screen_rect();
      cc::fill(r.x, r.y, r.w, r.h, Rgba{10, 10, 14, 191});
      const bool bad = !box->text().empty() && !fe::is_valid_character_name(box->text());
      cc::outline(r.x, r.y, r.w, r.h,
                  bad ? Rgba{238, 106, 68, 204} : title_colour(box->is_focused() ? 217 : 95));
      qm::shared::text::TextStyle style;
      style.color = Rgba{240, 240, 240, 255};
      text_input_manager::draw_input(*box, panel.clock_ms(), style, style, "", 0, 0, true, false,
                                     false, 0, false, 0);
    });
  }
  for (int id : {kCreateId, kCancelId}) {
    auto* button = dynamic_cast<cc::button*>(panel.find_control(id));
    if (button == nullptr) continue;
    const char* label = id == kCreateId ? "Create" : "Cancel";
    button->set_on_draw([this, button, label, id](const cc::control&) {
      const cc::rectangle r = button->screen_rect();
      const bool enabled = id != kCreateId || name_valid();
      fe::draw_flat_button(r.x, r.y, r.w, r.h, label, enabled && button->is_hovered(), enabled,
                           -3, 11);
    });
  }
}

void Screen_CreateNewCharacter::on_render() {
  const auto& layout = qm::shared::render::get_screen_layout();
  if (!game->draw_front_background()) {
    cc::fill(0, 0, layout.logical_width, layout.logical_height, Rgba{4, 4, 8, 255});
  }
  cc::text_in(-1, 0, 24, layout.logical_width, 34, "Create Character", Rgba{242, 220, 180, 255},
              24, 1 | 4, 5);
  draw_preview();
  draw_appearance_panel();
  draw_name_and_stats();
  panel.draw();
  game->draw_version_status();
}

void Screen_CreateNewCharacter::draw_preview() {
  namespace sprite = qm::shared::sprite;
  sprite::ISprite* plate = game->sprites.get(0);
  if (plate != nullptr && plate->is_loaded() && plate->frame_count() > 1) {
    const sprite::FrameRect rect = plate->frame_rect(1);
    if (rect.width != 0) {
      const float scale = 150.0f / static_cast<float>(rect.width);
      sprite::SpriteDrawParams params;
      params.alpha = 0.85f;
      params.scale = scale;
      const int x = 400 - rect.pivot_x - static_cast<int>(std::lround(rect.width * scale * 0.5f));
      const int y = 468 - rect.pivot_y - static_cast<int>(std::lround(rect.height * scale * 0.5f));
      plate->draw(x, y, 1, &params);
    }
  }
  if (auto* r = qm::shared::render::get_renderer()) {
    for (std::uint8_t alpha : {std::uint8_t(255), std::uint8_t(128)}) {
      const Rgba black{0, 0, 0, alpha};
      r->draw_image("sprites/effects/hrui_banner_glow.png", 338.8f, 449.864f, 122.4f, 34.272f, 0,
                    0, 226, 226, &black, false, false, nullptr, 0.0f, 0.0f);
    }
  }
  const auto& c = game->new_character_choices;
  std::array<std::uint8_t, 64> look = CCharInfo::default_look();
  look[0] = c[fe::kChoiceUnderwear];
  look[1] = c[fe::kChoiceHairColour];
  look[2] = c[fe::kChoiceHairStyle];
  game->draw_character_preview(c[fe::kChoiceGender], c[fe::kChoiceSkin], look.data(), 400, 470,
                               0, 1.8f);
}

void Screen_CreateNewCharacter::draw_picker_row(const char* label, int y,
                                                const std::string& value) {
  cc::text_at(0, 23, y + 6, label, kLabel, 13);
  fe::draw_flat_button(109, y + 3, 22, 20, "<", fe::mouse_over(109, y + 3, 22, 20), true, 0, 12);
  cc::text_in(0, 131, y, 44, 26, value.c_str(), kValue, 12, 1 | 4);
  fe::draw_flat_button(175, y + 3, 22, 20, ">", fe::mouse_over(175, y + 3, 22, 20), true, 0, 12);
}

void Screen_CreateNewCharacter::draw_appearance_panel() {
  fe::draw_section_panel("APPEARANCE", 12, 72, 196, 218);
  const auto& c = game->new_character_choices;
  static constexpr const char* kLabels[] = {"Gender", "Skin Color", "Hair Style", "Underwear"};
  for (std::size_t i = 0; i < fe::kPickerRows.size(); ++i) {
    const fe::PickerRow& row = fe::kPickerRows[i];
    draw_picker_row(kLabels[i], row.y,
                    fe::choice_text(row.choice, static_cast<std::int8_t>(c[std::size_t(row.choice)])));
  }
  cc::text_at(0, 23, 194, "Hair Color", kLabel, 13);
  for (int i = 0; i < fe::kSwatchCount; ++i) {
    const int x = fe::swatch_x(i);
    const int y = fe::swatch_y(i);
    const auto& entry = game->palette[std::size_t(fe::kFirstHairColour + i)];
    cc::fill(x, y, fe::kSwatchWidth, fe::kSwatchHeight, Rgba{entry[0], entry[1], entry[2], 255});
    if (c[fe::kChoiceHairColour] == fe::kFirstHairColour + i) {
      cc::outline(x, y, fe::kSwatchWidth, fe::kSwatchHeight, Rgba{0, 0, 0, 255});
      cc::outline(x - 1, y - 1, 21, 17, Rgba{226, 236, 242, 255});
    } else if (fe::mouse_over(x, y, fe::kSwatchWidth, fe::kSwatchHeight)) {
      cc::outline(x, y, fe::kSwatchWidth, fe::kSwatchHeight, title_colour(200));
    } else {
      cc::outline(x, y, fe::kSwatchWidth, fe::kSwatchHeight, Rgba{26, 29, 32, 255});
    }
  }
}

void Screen_CreateNewCharacter::draw_name_and_stats() {
  fe::draw_section_panel("Name", 592, 72, 196, 78);
  cc::text_at(0, 603, 127, "3 to 10 letters", kHint, 11);
  fe::draw_section_panel("VITALS", 592, 158, 196, 72);
  const fe::Vitals v = fe::creation_vitals(game->formulas, game->new_character_choices);
  const std::int32_t values[3] = {v.hp, v.mp, v.sp};
  static constexpr const char* kNames[3] = {"HP", "MP", "SP"};
  for (int i = 0; i < 3; ++i) {
    const int x = 603 + 60 * i;
    cc::fill(x, 186, 52, 34, Rgba{0, 0, 0, 64});
    cc::outline(x, 186, 52, 34, title_colour(64));
    cc::text_in(0, x, 190, 52, 12, kNames[i], kHint, 10, 1 | 4);
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(values[i]));
    cc::text_in(0, x, 203, 52, 14, text, kValue, 12, 1 | 4);
  }
  fe::draw_section_panel("STATS", 592, 238, 196, 76);
  const auto& c = game->new_character_choices;
  const struct {
    const char* label;
    int y;
    int first;
  } rows[] = {{"Phys", 268, 0}, {"Mind", 288, 3}};
  for (const auto& row : rows) {
    cc::text_at(0, 603, row.y, row.label, kLabel, 12);
    char text[32];
    auto stat = [&](int k) { return int(std::int8_t(c[std::size_t(fe::kChoiceStats + row.first + k)])); };
    std::snprintf(text, sizeof text, "%d-%d-%d", stat(0), stat(1), stat(2));
    cc::text_in(0, 603, row.y, 174, 14, text, kValue, 12, 2);
  }
}
