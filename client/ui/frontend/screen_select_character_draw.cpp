// What the selection screen draws over its backdrop: title, card column,
// character panel with "Last Seen", the big figure and the five buttons.
#include <algorithm>
#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/effects/lighting/scene_lighting.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/enter_game_veil.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/front_draw.h"
#include "client/ui/frontend/last_seen_panel.h"
#include "client/ui/frontend/pet_selection.h"
#include "client/ui/frontend/screen_select_character.h"
#include "client/ui/frontend/select_background.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/login_scene.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/mount_names.h"
#include "client/windows/mounts/mounted_character.h"
#include "client/world/notify/character_stats.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"

namespace {

namespace fe = qm::client::frontend;
namespace text = qm::shared::text;
using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

// Bit 4 centres a text vertically in its box; bit 1 centres it across, bit 2 sets it against the
// right edge.
constexpr std::uint8_t kCentred = 1 | 4;
constexpr std::uint8_t kRightMiddle = 2 | 4;
constexpr int kEmblemSprite = 96;
// The three button arrays run in parallel: index i gives the panel control that reports hover, the
// caption and the left edge. The 150-pixel step less the 142-pixel width used in draw_buttons
// leaves 8 pixels between neighbours.
constexpr int kButtonIds[] = {10, 11, 12, 13, 14};
constexpr const char* kButtonLabels[] = {"Start Game", "Create Character", "Delete Character",
                                         "Change Password", "Log Out"};
constexpr int kButtonX[] = {29, 179, 329, 479, 629};
constexpr char kNone[] = "---";

// Scales an alpha of 0..255 by a fade of 0..1, so 180 at fade 0.5 gives 90. The clamp comes before
// the cast because converting a float outside the byte's range is undefined.
std::uint8_t alpha_of(float base, float a) {
  return static_cast<std::uint8_t>(std::clamp(base * a, 0.0f, 255.0f));
}

IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// The colour's own alpha is multiplied by the fade, so callers pass the colour at full strength
// and need not scale it first.
text::TextStyle style(RgbaColor colour, int size, float a, int effect = 0) {
  text::TextStyle s;
  s.color = colour;
  s.color.a = alpha_of(colour.a, a);
  s.size = size;
  s.effect = effect;
  return s;
}

void line(IRenderer* r, int x1, int y1, int x2, int y2, RgbaColor colour) {
  if (r != nullptr) r->draw_line(x1, y1, x2, y2, &colour, false);
}

// Gate for the figures drawn through the preview record: an empty slot, gender 0 or a name
// containing a space gets none.
bool drawable_record(const CCharInfo* info) {
  return info != nullptr && info->gender != 0 && info->name.find(' ') == std::string::npos;
}

// Loads the game's single preview record, which callers do right before build_appearance. The
// record is reset first so that nothing of the previously drawn character stays in it. Appearances
// 1..3 give types 1..3, or 4..6 for gender 2.
void fill_preview_record(CGame& game, const CCharInfo& info, int direction, int frame) {
  PreviewObject& record = game.preview_object;
  record = PreviewObject{};
  record.type = static_cast<std::int16_t>((info.gender == 2 ? 4 : 1) + info.appearance - 1);
  record.direction = static_cast<std::uint8_t>(direction);
  record.animation_frame = static_cast<std::uint8_t>(frame);
}

// The listed character as the world would draw it standing, on `mount`: the
// look block's underwear, hair, colours (slot order from byte 10) and its
// eight equipment entries (slot order, item and picture words from byte 28).
CEntityRenderState rider_of(const CCharInfo& info, int mount, int direction, int frame) {
  // Colours take bytes 10 to 17. Equipment takes four bytes a slot, from 28 for slot 0 to 59 for
  // slot 7, so the look block must hold at least 60 bytes.
  constexpr std::size_t kColours = 10;
  constexpr std::size_t kEntries = 28;
  const auto& look = info.look;
  CEntityRenderState state;
  // The clamp keeps the type within 1..6 whatever the list delivered: gender 2 with appearance 5
  // becomes 4 + 3 - 1 = 6.
  state.owner_type = static_cast<std::int16_t>((info.gender == 2 ? 4 : 1) +
                                               std::clamp<int>(info.appearance, 1, 3) - 1);
  state.underwear_style = look[0];
  state.hair_colour = look[1];
  state.hair_style = look[2];
  for (std::size_t slot = 0; slot < 8; ++slot) {
    state.colours[slot] = look[kColours + slot];
    const std::size_t at = kEntries + slot * 4;
    // Both words are little-endian: bytes 34 12 (hex) read as 0x1234. The step through the
    // unsigned type keeps the bit pattern, so FF FF becomes -1.
    state.equipment[slot].item_id =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(look[at] | (look[at + 1] << 8)));
    state.equipment[slot].appearance =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(look[at + 2] | (look[at + 3] << 8)));
  }
  state.kind_a = static_cast<std::uint8_t>(mount);
  state.direction = static_cast<std::int8_t>(std::clamp(direction, 1, 8));
  state.frame = static_cast<std::int8_t>(frame & 7);
  // A long name is cut to one character less than the buffer, so the copy never touches the last
  // element.
  const std::size_t n = std::min(info.name.size(), state.name.size() - 1);
  std::copy_n(info.name.begin(), n, state.name.begin());
  return state;
}

}  // namespace

// Paints back to front: backdrop, figure, scene lighting, then the texts and panels. The lighting
// comes after the figure so that it affects it, and before the interface so that cards and buttons
// keep their own colours.
void Screen_SelectCharacter::on_render() {
  if (game == nullptr) return;
  const int now = static_cast<int>(qm::shared::get_time_ms());
  if (enter_game_veil_hides_screen(static_cast<std::uint32_t>(now), login_scene_active())) return;

  const auto& layout = qm::shared::render::get_screen_layout();
  const CCharInfo* selected = slot_info(selected_slot);
  IRenderer* r = renderer();
  fe::BackgroundFrame frame;
  frame.game = game;
  frame.target = r != nullptr ? r->get_back_buffer() : nullptr;
  frame.width = layout.logical_width;
  frame.height = layout.logical_height;
  frame.now_ms = now;
  // With an empty slot selected the map name stays empty, which makes the backdrop fall back to
  // its default map.
  if (selected != nullptr) {
    frame.map_name = selected->map_name;
    frame.tile_x = static_cast<int>(selected->tile_x);
    frame.tile_y = static_cast<int>(selected->tile_y);
  }
  // The backdrop keeps its own copy of the animation and video state, so it is refreshed before
  // each render. The video pointer is borrowed; this screen stays the owner.
  background_->entering = entering;
  background_->enter_start_ms = enter_start_ms;
  background_->video = video.get();
  background_->video_open = video_open;
  background_->video_start_ms = video_start_ms;
  const bool scene_drawn = background_->render_background(frame);

  // Progress of the enter animation, 0..1, or -1 while nobody is entering. 800 ms after the start
  // it is 0.5; a start time ahead of the clock counts as 0.
  const float q = entering ? std::min(static_cast<float>(std::max(now - enter_start_ms, 0)) /
                                          kEnterZoomMs,
                                      1.0f)
                           : -1.0f;
  // Integer division moves the figure in 32-pixel steps with the screen size: 800 by 600 gives 12
  // * 32 + 16 = 400 and 8 * 32 + 48 = 304. Both must be set before draw_hero, which reads them.
  hero_x = (layout.logical_width / 64) * 32 + 16;
  hero_y = ((layout.logical_height - 53) / 64) * 32 + 48;
  int slide = 0;
  float alpha = 1.0f;
  if (q >= 0.0f) {
    // The interface leaves during the first 34 percent of the animation, about 544 ms. At q =
    // 0.17, e is 0.5, so the slide is 120 pixels and the alpha 0.5. Past that span e exceeds 1,
    // and the limits below hold the slide at 240 and the alpha at 0.
    const float e = q / 0.34f;
    slide = static_cast<int>(select_ease(std::min(e, 1.0f)) * 240.0f);
    alpha = std::max(1.0f - e, 0.0f);
  }
  draw_hero(alpha);
  // Lighting belongs to the 3D scene and is left out over the tile picture, video or plain fill.
  // Its map name falls back to "default" just as the backdrop's does, so both stay on the same
  // map.
  if (scene_drawn) {
    draw_select_screen_lighting(
        game, selected != nullptr && !selected->map_name.empty() ? selected->map_name : "default");
  }
  // The pieces part in four directions: title up by a third of the slide, cards left, character
  // panel right, buttons down.
  draw_title(alpha, -slide / 3);
  draw_character_cards(alpha, slide);
  draw_character_info(alpha, slide);
  draw_buttons(alpha, slide);
  // These two take no fade value, so they disappear at once when entering begins.
  if (!entering) {
    game->draw_version_status();
    panel.draw();
  }
}

void Screen_SelectCharacter::draw_title(float a, int offset) {
  if (a <= 0.01f) return;
  const int width = qm::shared::render::get_screen_layout().logical_width;
  text::TextStyle title = style({242, 220, 180, 255}, 24, a, 5);
  text::draw_text_in_rect(-1, 0, offset + 24, width, 34, "Select Character", &title, kCentred);
  char count[64];
  std::snprintf(count, sizeof count, "%s: %d / 4", text::translate_text("Characters"),
                game->character_count);
  text::TextStyle sub = style({120, 110, 70, 255}, 11, a);
  text::draw_text_in_rect(0, 0, offset + 56, width, 16, count, &sub, kCentred);
  const RgbaColor rule{65, 48, 22, alpha_of(180, a)};
  // The rules flank the count line and leave a gap of 124 pixels for it: at width 800 they run
  // from 250 to 338 and from 462 to 550.
  const int half = width / 2;
  line(renderer(), half - 150, offset + 63, half - 62, offset + 63, rule);
  line(renderer(), half + 62, offset + 63, half + 150, offset + 63, rule);
}

void Screen_SelectCharacter::draw_character_cards(float a, int slide) {
  if (a <= 0.01f) return;
  IRenderer* r = renderer();
  const int x0 = kCardLeft - slide;
  // An empty card is 30 pixels shorter than an occupied one (28 against 58), so the panel shrinks
  // by that much per empty slot: two empty slots give 220. Changing either card height means
  // changing this factor.
  int empty = 0;
  for (int i = 0; i < 4; ++i) empty += slot_info(i) == nullptr ? 1 : 0;
  fe::draw_front_section_panel(r, 12 - slide, 72, 196, 280 - 30 * empty, "Characters", a);
  const std::uint32_t now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  for (int slot = 0; slot < 4; ++slot) {
    int top = 0;
    int height = 0;
    card_box(slot, top, height);
    const CCharInfo* info = slot_info(slot);
    // The glow is given no fade value, so it is dropped whole once the alpha reaches 0.35; the
    // selected card then gets a separator like the others, except in slot 0.
    if (slot == selected_slot && a > 0.35f) {
      draw_tab_glow(r, static_cast<float>(x0 + 91), 158.0f, static_cast<float>(top + 2),
                    static_cast<float>(height - 4), true);
    } else if (slot > 0) {
      RgbaColor sep = theme_title_colour(RgbaColor{30, 194, 255, 255});
      sep.a = alpha_of(60, a);
      // Three pixels above the card is the middle of the 6-pixel gap between cards.
      line(r, x0 + 14, top - 3, x0 + 168, top - 3, sep);
    }
    if (info == nullptr) {
      text::TextStyle s = style({100, 100, 100, 255}, 11, a);
      text::draw_text_in_rect(0, x0, top, 182, 28, "+  Create Character", &s, kCentred);
      continue;
    }
    draw_card_portrait(slot, x0 + 6, top + 5, 46, 48, now);
    const bool chosen = slot == selected_slot;
    text::TextStyle name = style(chosen ? RgbaColor{255, 245, 228, 255}
                                        : RgbaColor{200, 200, 200, 255}, 14, a);
    text::draw_text(0, x0 + 58, top + 6, info->name.c_str(), &name);
    char level[48];
    std::snprintf(level, sizeof level, "%s %u", text::translate_text("Level"), info->level);
    text::TextStyle grey = style({200, 200, 200, 255}, 11, a);
    text::draw_text(0, x0 + 58, top + 24, level, &grey);
    if (!info->map_name.empty()) {
      text::TextStyle map = style({100, 100, 100, 255}, 10, a);
      text::draw_text(0, x0 + 58, top + 38, info->map_name.c_str(), &map);
    }
    if (info->online) {
      text::TextStyle online = style({50, 220, 50, 255}, 9, a);
      text::draw_text(0, x0 + 58, top + 50, "ONLINE", &online);
    }
    // Any other city yields -1 and no emblem. The frame count is checked as well, since a sheet
    // may hold fewer frames than the index needs.
    const int emblem = info->city == "Vuzariv" ? 0 : info->city == "Zazuvi" ? 1 : -1;
    auto* sheet = emblem >= 0 ? game->sprites.get(kEmblemSprite) : nullptr;
    if (sheet != nullptr && emblem < sheet->frame_count()) {
      const auto rect = sheet->frame_rect(emblem);
      qm::shared::sprite::SpriteDrawParams params;
      params.alpha = a;
      // Aligned by its right edge at x0 + 172 and centred in the card's height, whatever the size
      // of the frame.
      sheet->draw(x0 - rect.width + 172, top + (height - rect.height) / 2, emblem, &params);
    }
  }
}

void Screen_SelectCharacter::draw_character_info(float a, int slide) {
  if (a <= 0.01f) return;
  const CCharInfo* info = slot_info(selected_slot);
  if (info == nullptr || info->gender == 0) return;
  IRenderer* r = renderer();
  // At rest the panel spans 618 to 788, which leaves 12 pixels on an 800-pixel screen, the same
  // margin as the card column on the left.
  const int x = 618 + slide;
  fe::draw_front_section_panel(r, x, 72, 170, 178, "Character", a);
  line(r, x + 173, 253, x + 173, 239, RgbaColor{200, 168, 55, alpha_of(255 * 0.8f, a)});
  text::TextStyle name = style({239, 227, 207, 255}, 19, a);
  text::draw_text(-1, x + 11, 97, info->name.c_str(), &name);
  const std::string level = std::to_string(info->level);
  text::TextStyle big = style({200, 168, 55, 255}, 36, a, 5);
  text::draw_text(-1, x + 11, 118, level.c_str(), &big);
  text::TextStyle caption = style({120, 110, 70, 255}, 9, a);
  text::draw_text(0, x + 55, 142, text::translate_text("Level"), &caption);
  line(r, x + 11, 160, x + 159, 160, RgbaColor{65, 48, 22, alpha_of(180, a)});

  // Statistics are looked up by character name and may be absent; the three rows that depend on
  // them then show dashes.
  const CharacterStats* stats = find_character_stats(info->name);
  const std::string played = stats != nullptr ? fe::format_played_time(stats->seconds_played) : kNone;
  const std::string kills = stats != nullptr ? format_number_grouped(stats->monsters_killed) : kNone;
  const std::string deaths = stats != nullptr ? format_number_grouped(stats->deaths) : kNone;
  const std::string rows[6][2] = {
      {"Map", info->map_name.empty() ? kNone : fe::map_shown_name(info->map_name)},
      {"City", info->city.empty() ? kNone : info->city},
      {"Guild", info->guild.empty() ? text::translate_text("No Guild") : info->guild},
      {"Time Played", played},
      {"Monsters Killed", kills},
      {"Deaths", deaths}};
  text::TextStyle label = style({154, 141, 120, 255}, 10, a);
  text::TextStyle value = style({220, 201, 166, 255}, 10, a);
  for (int i = 0; i < 6; ++i) {
    // Label and value share one 148-pixel box, left and right aligned. The sixth row starts at 236
    // and ends at 249, just inside the panel's bottom edge at 250.
    const int y = 166 + 14 * i;
    text::draw_text(0, x + 11, y, text::translate_text(rows[i][0].c_str()), &label);
    text::draw_text_in_rect(0, x + 11, y, 148, 13, rows[i][1].c_str(), &value, kRightMiddle);
  }
  // The panel frame is passed in as a callback, so this section gets the same look, with the
  // position and fade chosen by draw_last_seen.
  fe::draw_last_seen(*game,
                     fe::LastSeenCharacter{info->map_name, static_cast<int>(info->tile_x),
                                           static_cast<int>(info->tile_y)},
                     a, slide, [r](int px, int py, int pw, int ph, float pa) {
                       fe::draw_front_section_panel(r, px, py, pw, ph, "Last Seen", pa);
                     });
}

void Screen_SelectCharacter::draw_buttons(float a, int slide) {
  if (a <= 0.01f) return;
  for (int i = 0; i < 5; ++i) {
    // The panel's controls supply the hover state while the visible button is painted here. A
    // control that is not found still gets its button, without the highlight.
    const cc::control* button = panel.find_control(kButtonIds[i]);
    const bool hovered = button != nullptr && button->is_hovered();
    fe::draw_front_button(renderer(), kButtonX[i], 536 + slide, 142, 30, kButtonLabels[i], hovered,
                          true, a, -3, 11);
  }
}

// Tries the mounted figure first, then the character preview, then the fallback figure. The alpha
// affects the pedestal alone, so the character stays solid while the interface fades around it.
void Screen_SelectCharacter::draw_hero(float a) {
  const CCharInfo* info = slot_info(selected_slot);
  if (info == nullptr) return;
  if (a > 0.01f) {
    if (auto* pedestal = game->effect_sprites.get(0)) {
      qm::shared::sprite::SpriteDrawParams params;
      params.alpha = 0.9f * a;
      pedestal->draw(hero_x, hero_y, 1, &params);
    }
  }
  // The mount is remembered under the character's name. Id 0, or an id without a definition, leads
  // to the figure on foot below.
  const int mount = mount_id_by_name(info->name);
  if (mount != 0 && find_mount_def(mount) != nullptr) {
    // The remembered mount, as the world draws it; a rider the mount
    // drawing cannot show stands on foot.
    const CEntityRenderState state = rider_of(*info, mount, game->preview_direction, 0);
    EquipmentIndices indices;
    build_player_equipment_indices(indices, state, 0, true, true);
    fill_equipment_colours(indices, state);
    if (!draw_mounted_character(*game, indices, state, hero_x, hero_y, false, false, 1.0f, true)) {
      draw_slot_character(selected_slot, hero_x, hero_y, 0);
    }
    return;
  }
  if (!game->draw_character_preview(info->gender, info->appearance, info->look.data(), hero_x,
                                    hero_y, 0, zoom)) {
    draw_fallback_character(selected_slot, hero_x, hero_y,
                            static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  }
}

// Returns true only if the preview itself drew. On failure the fallback is used for size 0 or
// less; a positive size draws nothing. The result is false even when the fallback appeared.
bool Screen_SelectCharacter::draw_slot_character(int slot, int x, int y, int size) {
  const CCharInfo* info = slot_info(slot);
  if (info == nullptr) return false;
  if (game->draw_character_preview(info->gender, info->appearance, info->look.data(), x, y, size,
                                   zoom)) {
    return true;
  }
  if (size <= 0) draw_fallback_character(slot, x, y, 0);
  return false;
}

void Screen_SelectCharacter::draw_fallback_character(int slot, int x, int y, std::uint32_t) {
  const CCharInfo* info = slot_info(slot);
  if (!drawable_record(info)) return;
  // The record must be filled before build_appearance, which is handed just a position and a
  // factor.
  fill_preview_record(*game, *info, game->preview_direction, game->preview_tick);
  game->build_appearance(x, y, 1.0f);
  fe::draw_centered_chat_text(x, y + 20, info->name.c_str(), 5, 26, RgbaColor{200, 168, 55, 255});

  IRenderer* r = renderer();
  // Without a renderer the figure and name are still requested; just the pet box is lost.
  if (r == nullptr) return;
  // The box beside the figure shows "~" on a brighter fill if the selected pet exists for this
  // character, otherwise "+".
  const bool has_pet = fe::pet_exists(*info, info->selected_pet);
  const RgbaColor fill = has_pet ? RgbaColor{45, 35, 15, 255} : RgbaColor{10, 10, 10, 255};
  const RgbaColor edge = has_pet ? RgbaColor{110, 85, 45, 255} : RgbaColor{80, 60, 30, 200};
  r->fill_rect(x - 55, y - 45, 18, 16, &fill);
  r->draw_rect(x - 55, y - 45, 18, 16, &edge, 1);
  text::TextStyle mark = style({200, 168, 55, 255}, 0, 1.0f);
  text::draw_text_in_rect(0, x - 55, y - 43, 18, 14, has_pet ? "~" : "+", &mark, kCentred);
}

void Screen_SelectCharacter::draw_card_portrait(int slot, int x, int y, int w, int h,
                                                std::uint32_t) {
  const CCharInfo* info = slot_info(slot);
  if (!drawable_record(info)) return;
  // Genders 1 and 2 try the preview clipped to the portrait box. If that fails, or for another
  // gender, the small figure below takes its place, anchored at the middle of the box and 3 pixels
  // above its bottom: (x + 23, y + 45) for a 46 by 48 box.
  if ((info->gender == 1 || info->gender == 2) &&
      game->draw_character_preview_clipped(info->gender, info->appearance, info->look.data(), x, y,
                                           w, h)) {
    return;
  }
  fill_preview_record(*game, *info, 5, game->preview_tick);
  game->build_appearance(x + w / 2, y + h - 3, 0.7f);
}
