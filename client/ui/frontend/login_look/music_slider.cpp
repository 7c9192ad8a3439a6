/*
 * Lays out, draws and drags the menu-music volume control in the bottom bar. The layout is worked
 * out afresh from the screen width and the text widths at each call, so the click area and the
 * drawing agree. Drawing also handles input: a held press first changes the volume, which is then
 * read back from the audio manager and shown. The audio manager holds the value; nothing is cached
 * here.
 */
#include "client/ui/frontend/login_look/music_slider.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/title_text.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/ui/frontend/login_look/login_form_kit.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr char kLabel[] = "Music";

sf::RenderTarget* current_target() {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return nullptr;
  qm::shared::render::SFMLRenderer* impl = r->get_impl();
  return impl != nullptr ? impl->current_target() : nullptr;
}

}  // namespace

MusicSliderLayout music_slider_layout() {
  const int w = qm::shared::render::get_screen_layout().logical_width;
  // Only the low 32 bits of the measured result are used as the width. Measuring "100%", the
  // widest value, keeps the track still while the number changes.
  const int pw =
      static_cast<int>(qm::shared::text::measure_text(-3, "100%", 10, false) & 0xFFFFFFFFu);
  MusicSliderLayout l;
  // On an 800-pixel screen with "100%" 30 wide, the track runs from 664 to 752 and right_x is 790,
  // leaving 38 pixels, the text's width plus 8, for the percentage.
  l.track_x = w - pw - 106;
  l.label_x = l.track_x - measure_menu_label(to_upper_title(kLabel).c_str()) - 8;
  l.right_x = w - 10;
  return l;
}

cc::rectangle music_slider_rect() {
  const MusicSliderLayout l = music_slider_layout();
  // The area starts 4 pixels left of the label and, with the 6 added to the width, ends 2 pixels
  // past right_x.
  return {l.label_x - 4, bottom_bar_top(), l.right_x - l.label_x + 6, kBottomBarHeight};
}

void draw_music_slider(bool hovered, bool pressed) {
  const MusicSliderLayout l = music_slider_layout();
  // The drag comes before the volume is read, so the knob and the number show the new value in the
  // same frame.
  drag_menu_music_slider(l.track_x, kMusicTrackLength, pressed);
  // The clamp also bounds the text: "100%" and its NUL fit easily in value[8].
  const int v = std::clamp(AudioManager::instance().get_menu_music_volume(), 0, 100);
  const bool highlighted = hovered || pressed;
  const RgbaColor colour = highlighted ? RgbaColor{240, 220, 176, 255} : RgbaColor{158, 145, 126, 255};
  draw_music_track(l.track_x, v, highlighted);
  const std::string label = to_upper_title(kLabel);
  draw_bottom_bar_text(l.label_x, l.track_x - l.label_x, label.c_str(), -3, 10, colour, 4);
  char value[8];
  std::snprintf(value, sizeof value, "%d%%", v);
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = 5;
  style.size = 10;
  const int x = l.track_x + kMusicTrackLength;
  qm::shared::text::draw_text_in_rect(-3, x, bottom_bar_top(), l.right_x - x, kBottomBarHeight,
                                      value, &style, 6);
}

void draw_music_track(int x, int percent, bool highlighted) {
  sf::RenderTarget* target = current_target();
  if (target == nullptr) return;
  const float h = static_cast<float>(qm::shared::render::get_screen_layout().logical_height);
  // The centre line is 15 pixels above the bottom edge, half the bar's height; at a height of 600
  // it is 585 and the track covers 583.5 to 586.5.
  const float yc = std::round(h - 15.0f);
  const float fx = static_cast<float>(x);
  sf::RectangleShape track({static_cast<float>(kMusicTrackLength), 3.0f});
  track.setPosition(fx, yc - 1.5f);
  track.setFillColor(sf::Color(4, 6, 8, 217));
  track.setOutlineColor(sf::Color(115, 97, 62, 230));
  track.setOutlineThickness(0.5f);
  target->draw(track);
  // Filled length in pixels: 25 percent of the 88-pixel track gives 22. At 0 the fill is skipped
  // and the knob sits on the track's left end.
  const float f = static_cast<float>(std::clamp(percent, 0, 100)) * kMusicTrackLength / 100.0f;
  if (f > 0.0f) {
    sf::RectangleShape fill({f, 3.0f});
    fill.setPosition(fx, yc - 1.5f);
    fill.setFillColor(sf::Color(200, 170, 110, highlighted ? 255 : 217));
    target->draw(fill);
  }
  // A diamond given by four points around its own origin, so setPosition places its centre at the
  // fill's end.
  sf::ConvexShape knob(4);
  knob.setPoint(0, {0.0f, -4.5f});
  knob.setPoint(1, {3.5f, 0.0f});
  knob.setPoint(2, {0.0f, 4.5f});
  knob.setPoint(3, {-3.5f, 0.0f});
  knob.setPosition(fx + f, yc);
  knob.setFillColor(highlighted ? sf::Color(255, 243, 214, 255) : sf::Color(232, 211, 162, 255));
  knob.setOutlineColor(sf::Color(40, 30, 15, 230));
  knob.setOutlineThickness(0.4f);
  target->draw(knob);
}

// The mouse is not tested against the track here: while the press lasts, a position beyond either
// end gives 0 or 100. The length check also keeps the division below from dividing by zero.
void drag_menu_music_slider(int track_x, int length, bool pressed) {
  if (!pressed || length <= 0) return;
  if (qm::shared::render::get_input() == nullptr) return;
  // Multiplying before the integer division keeps the precision: 50 pixels into an 88-pixel track
  // is 5000 / 88 = 56.
  const int value = std::clamp((scaled_mouse_x() - track_x) * 100 / length, 0, 100);
  AudioManager& audio = AudioManager::instance();
  // Holding the button still calls this every frame; the early return keeps an unchanged value
  // from being set again in the audio manager and the settings.
  if (value == audio.get_menu_music_volume()) return;
  audio.set_menu_music_volume(value);
  ConfigManager::get().set_menu_music_volume(value);
}
