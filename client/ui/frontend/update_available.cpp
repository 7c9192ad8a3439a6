// The movable in-game notice of a published client update.
#include <algorithm>
#include <cmath>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/color_rules.h"
#include "client/render/screen_layout.h"
#include "client/ui/cc/button.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/update_notices.h"
#include "client/ui/skin/window_skin.h"

namespace fe = qm::client::frontend;

namespace qm::client::frontend {

VersionWindowRect version_window_rect(int offset_x, int offset_y, bool clamp) {
  const auto& layout = qm::shared::render::get_screen_layout();
  VersionWindowRect r;
  r.has_versions = !available_client_version().empty();
  r.h = r.has_versions ? kVersionWindowTallH : kVersionWindowShortH;
  r.x = (layout.logical_width - r.w) / 2 + offset_x;
  r.y = (layout.logical_height - r.h) / 2 + offset_y;
  if (clamp) {
    r.x = std::clamp(r.x, 0, std::max(0, layout.logical_width - r.w));
    r.y = std::clamp(r.y, 0, std::max(0, layout.logical_height - r.h));
  }
  return r;
}

bool open_update_notice_if_due(CGame* game) {
  GameModeManager& modes = GameModeManager::instance();
  if (modes.overlay() != nullptr || !update_check_state() || update_dismissed()) return false;
  modes.set_overlay(std::make_unique<Overlay_UpdateAvailable>(game));
  return true;
}

}  // namespace qm::client::frontend

namespace {

bool inside(int px, int py, int x, int y, int w, int h) {
  return px >= x && px < x + w && py >= y && py < y + h;
}

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

constexpr fe::VersionNoticeTexts kTexts{"Update Available",
                                        "A new update is available!",
                                        "sprites/effects/upd_cloud.png",
                                        227,
                                        191,
                                        108,
                                        "New version",
                                        "Please update your launcher.",
                                        true};

}  // namespace

Overlay_UpdateAvailable::Overlay_UpdateAvailable(CGame* owner) : IGameScreen(owner) {}

Overlay_UpdateAvailable::~Overlay_UpdateAvailable() { panel.destroy_children(); }

fe::VersionWindowRect Overlay_UpdateAvailable::window_rect() const {
  return fe::version_window_rect(offset_x, offset_y, true);
}

void Overlay_UpdateAvailable::later() {
  fe::dismiss_update();
  GameModeManager::instance().clear_overlay();
}

void Overlay_UpdateAvailable::on_initialize() {
  opened_ms = qm::shared::get_time_ms();
  AudioManager::instance().play_sound(2, 25, 0, 0);
  const auto& layout = qm::shared::render::get_screen_layout();
  panel.set_rect(cc::rectangle{0, 0, layout.logical_width, layout.logical_height});
  panel.set_focus_follows_mouse(false);
  for (int id : {kUpdateLaterId, kUpdateNowId, kCloseId}) {
    auto button = std::make_unique<cc::button>(id, cc::rectangle{0, 0, 1, 1});
    button->set_click_feedback(play_click);
    button->set_on_click([this](int clicked) {
      if (clicked == kUpdateNowId) {
        fe::launch_launcher_and_close();
      } else {
        later();
      }
    });
    if (id != kCloseId) {
      button->set_on_draw([this](const cc::control& c) {
        const cc::rectangle r = c.screen_rect();
        fe::draw_version_button(r.x, r.y + slide_offset, r.w, r.h,
                                c.id() == kUpdateNowId ? "Update Now" : "Update Later",
                                c.is_hovered(), c.is_held(), c.id() == kUpdateNowId);
      });
    }
    panel.append_child(std::move(button));
  }
  place_buttons();
}

void Overlay_UpdateAvailable::place_buttons() {
  const fe::VersionWindowRect r = window_rect();
  const int bw = (r.w - 40) / 2;
  if (cc::control* c = panel.find_control(kUpdateLaterId)) {
    c->set_rect(cc::rectangle{r.x + 15, r.y + r.h - 41, bw, 26});
  }
  if (cc::control* c = panel.find_control(kUpdateNowId)) {
    c->set_rect(cc::rectangle{r.x + 25 + bw, r.y + r.h - 41, bw, 26});
  }
  if (cc::control* c = panel.find_control(kCloseId)) {
    const auto close = window_close_button_rect(static_cast<float>(r.w),
                                                static_cast<float>(fe::kVersionHeaderH));
    c->set_rect(cc::rectangle{r.x + close.x, r.y + close.y, close.width, close.height});
  }
}

void Overlay_UpdateAvailable::on_update() {
  const auto* input = qm::shared::render::get_input();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool down = input != nullptr && input->is_mouse_down_this_frame(0);
  const bool press = down && !mouse_was_down;
  mouse_was_down = down;
  const fe::VersionWindowRect r = window_rect();
  const auto close =
      window_close_button_rect(static_cast<float>(r.w), static_cast<float>(fe::kVersionHeaderH));
  if (press && !inside(mx, my, r.x + close.x, r.y + close.y, close.width, close.height) &&
      inside(mx, my, r.x, r.y, r.w, fe::kVersionHeaderH)) {
    dragging = true;
    grab_x = mx - offset_x;
    grab_y = my - offset_y;
  }
  if (!down) dragging = false;
  if (dragging) {
    const auto& layout = qm::shared::render::get_screen_layout();
    const fe::VersionWindowRect moved = fe::version_window_rect(mx - grab_x, my - grab_y, true);
    offset_x = moved.x - (layout.logical_width - moved.w) / 2;
    offset_y = moved.y - (layout.logical_height - moved.h) / 2;
  }
  place_buttons();
  update_panel(panel);
  if (panel.escape_pressed() && GameModeManager::instance().overlay() == this) later();
}

bool Overlay_UpdateAvailable::on_key_down(int key) { return key == 27; }

bool Overlay_UpdateAvailable::covers_point(int x, int y) const {
  if (dragging) return true;
  const fe::VersionWindowRect r = window_rect();
  return inside(x, y, r.x, r.y, r.w, r.h);
}

void Overlay_UpdateAvailable::on_render() {
  const float e = fe::version_notice_ease(qm::shared::get_time_ms() - opened_ms);
  slide_offset = static_cast<int>(std::lround(-(1.0f - e) * 26.0f));
  const float saved = qm::shared::render::ui_opacity;
  qm::shared::render::ui_opacity = saved * e;
  const cc::control* close = panel.find_control(kCloseId);
  fe::draw_version_notice(window_rect(), slide_offset, kTexts,
                          close != nullptr && close->is_hovered(), fe::launcher_start_failed());
  panel.draw();
  qm::shared::render::ui_opacity = saved;
  if (game != nullptr) game->draw_version_status();
}
