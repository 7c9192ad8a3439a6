#include "client/ui/frontend/main_menu.h"

#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/button.h"
#include "client/ui/frontend/front_end_form.h"
#include "client/ui/frontend/front_end_video.h"

namespace {

using qm::shared::render::RgbaColor;
namespace fe = qm::client::frontend;

constexpr int kReleasedSprite = 51;
constexpr int kBackdropSprite = 56;
constexpr int kMusicToggle = 4;

struct MenuEntry {
  int id;
  int y_offset;
  const char* label;
  std::uint8_t mode;
};
constexpr MenuEntry kEntries[] = {
    {1, -42, "Login", 8}, {2, -14, "Create Account", 7}, {3, 14, "Exit", 255}};

void draw_menu_label(const cc::control& c, const char* label) {
  qm::shared::text::TextStyle style;
  style.size = 20;
  style.effect = 5;
  style.color = c.is_highlighted() ? RgbaColor{255, 215, 80, 255} : RgbaColor{255, 255, 255, 255};
  const cc::rectangle r = c.screen_rect();
  qm::shared::text::draw_text_in_rect(-1, r.x, r.y + 4, r.w, r.h - 4, label, &style, 5);
}

void draw_music_toggle(const cc::control& c) {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const cc::rectangle r = c.screen_rect();
  const RgbaColor body{10, 10, 20, 200};
  const RgbaColor edge{70, 69, 69, 255};
  renderer->fill_rect(r.x, r.y, r.w, r.h, &body);
  renderer->draw_rect(r.x, r.y, r.w, r.h, &edge, 1);
  if (c.is_highlighted()) {
    const RgbaColor lit{70, 50, 20, 180};
    renderer->fill_rect(r.x + 1, r.y + 1, r.w - 2, r.h - 2, &lit);
  }
  const bool on = AudioManager::instance().get_menu_music_volume() > 0;
  qm::shared::text::TextStyle style;
  style.size = 11;
  style.effect = 3;
  style.color = on ? RgbaColor{58, 218, 88, 255} : RgbaColor{218, 58, 58, 255};
  const int x = r.x + (r.w - 58) / 2;
  qm::shared::text::draw_text(0, x, r.y + 1, on ? "[v]" : "[X]", &style);
  style.color = RgbaColor{255, 255, 255, 255};
  qm::shared::text::draw_text(0, x + 16, r.y + 1, " Music", &style);
}

}  // namespace

Screen_MainMenu::~Screen_MainMenu() {
  video_.close();
  root_.destroy_children();
}

void Screen_MainMenu::toggle_menu_music() {
  const int volume = AudioManager::instance().get_menu_music_volume() <= 0 ? 100 : 0;
  AudioManager::instance().set_menu_music_volume(volume);
  ConfigManager::get().set_menu_music_volume(volume);
}

void Screen_MainMenu::on_initialize() {
  if (game != nullptr) game->sprites.erase(kReleasedSprite);
  const auto& screen = qm::shared::render::get_screen_layout();
  const int w = screen.logical_width;
  const int h = screen.logical_height;
  root_.set_size(w, h);
  root_.set_focus_follows_mouse(false);
  for (const MenuEntry& entry : kEntries) {
    const std::uint8_t mode = entry.mode;
    cc::button* b = fe::add_button(root_, entry.id, {(w - 224) / 2, h / 2 + entry.y_offset, 224, 28},
                                   [this, mode](int) {
                                     if (game != nullptr) game->change_game_mode(mode);
                                   });
    const char* label = entry.label;
    b->set_on_draw([label](const cc::control& c) { draw_menu_label(c, label); });
  }
  cc::button* music =
      fe::add_button(root_, kMusicToggle, {w - 76, h - 20, 70, 14}, [](int) { toggle_menu_music(); });
  music->set_on_draw(draw_music_toggle);
  root_.set_focus_order({1, 2, 3, 4});
  root_.set_focus(1);
  pulse_start_ = video_start_ = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  video_ready_ = video_.open(fe::kFrontEndVideo);
  AudioManager::instance().play_menu_music();
}

void Screen_MainMenu::on_update() { update_panel(root_); }

void Screen_MainMenu::on_render() {
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  draw_background(now);
  draw_light_bands(now);
  root_.draw();
  if (game != nullptr) game->draw_version_status();
}

void Screen_MainMenu::draw_background(std::uint32_t now) {
  if (video_ready_) {
    fe::draw_background_video(video_, now - video_start_);
    return;
  }
  if (game == nullptr) return;
  qm::shared::sprite::ISprite* sprite = game->sprites.get(kBackdropSprite);
  if (sprite == nullptr) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  const float w = static_cast<float>(screen.logical_width);
  const float h = static_cast<float>(screen.logical_height);
  const qm::shared::sprite::FrameRect frame = sprite->frame_rect(0);
  float fw = static_cast<float>(frame.width);
  float fh = static_cast<float>(frame.height);
  if (frame.width <= 0 || frame.height <= 0) {
    fw = 1920.0f;
    fh = 1440.0f;
  }
  const float s = std::min(h / fh, w / fw);
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = s;
  const int x = (screen.logical_width - static_cast<int>(std::floor(s * fw))) / 2;
  const int y = (screen.logical_height - static_cast<int>(std::floor(s * fh))) / 2;
  sprite->draw(x, y, 0, &params);
}

void Screen_MainMenu::draw_light_bands(std::uint32_t now) const {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  const int w = screen.logical_width;
  const int h = screen.logical_height;
  const double intensity =
      std::sin(static_cast<double>(now - pulse_start_) * 0.001 * 0.45) * 0.45 + 0.55;
  struct Band {
    int x0;
    int width;
    int peak;
  };
  const Band bands[] = {{static_cast<int>(w * 0.1), static_cast<int>(w * 0.18), 22},
                        {static_cast<int>(w * 0.3), static_cast<int>(w * 0.1), 14}};
  for (const Band& band : bands) {
    for (int i = 0; i < h; i += 2) {
      const double f = 1.0 - std::fabs((i - h * 0.5) / (h * 0.55));
      if (f <= 0.0) continue;
      const auto alpha = static_cast<std::uint8_t>(static_cast<int>(band.peak * f * intensity));
      if (alpha == 0) continue;
      const RgbaColor colour{255, 230, 160, alpha};
      renderer->fill_rect(band.x0 + static_cast<int>(i * 0.55), i, band.width, 2, &colour);
    }
  }
}
