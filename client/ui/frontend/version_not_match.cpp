// The modal window shown when the login server refuses this client's
// version: the only ways on are the Launcher and Exit.
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/ui/cc/button.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/update_notices.h"
#include "client/ui/skin/window_skin.h"

namespace fe = qm::client::frontend;

namespace {

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

constexpr fe::VersionNoticeTexts kTexts{"Update Required",
                                        "Your game version is out of date.",
                                        "sprites/effects/vnm_warn.png",
                                        239,
                                        229,
                                        210,
                                        "Server version",
                                        "Update it with the launcher to keep playing.",
                                        false};

}  // namespace

Overlay_VersionNotMatch::Overlay_VersionNotMatch(CGame* owner) : IGameScreen(owner) {}

Overlay_VersionNotMatch::~Overlay_VersionNotMatch() { panel.destroy_children(); }

void Overlay_VersionNotMatch::exit_game() {
  if (game != nullptr) game->change_game_mode(254);
  qm::shared::render::close_window();
}

void Overlay_VersionNotMatch::on_initialize() {
  if (game != nullptr) game->m_game_socket.reset();
  opened_ms = qm::shared::get_time_ms();
  const auto& layout = qm::shared::render::get_screen_layout();
  panel.set_rect(cc::rectangle{0, 0, layout.logical_width, layout.logical_height});
  panel.set_focus_follows_mouse(false);
  for (int id : {kExitId, kUpdateNowId, kCloseId}) {
    auto button = std::make_unique<cc::button>(id, cc::rectangle{0, 0, 1, 1});
    button->set_click_feedback(play_click);
    button->set_on_click([this](int clicked) {
      if (clicked == kUpdateNowId) {
        fe::launch_launcher_and_close();
      } else {
        exit_game();
      }
    });
    if (id != kCloseId) {
      button->set_on_draw([](const cc::control& c) {
        const cc::rectangle r = c.screen_rect();
        fe::draw_version_button(r.x, r.y, r.w, r.h,
                                c.id() == kUpdateNowId ? "Update Now" : "Exit", c.is_hovered(),
                                c.is_held(), false);
      });
    }
    panel.append_child(std::move(button));
  }
  // Acts only on Enter in a text box, and this window has none.
  panel.set_submit_id(kUpdateNowId);
  place_buttons();
  feed_panel_input(panel);
}

void Overlay_VersionNotMatch::place_buttons() {
  const fe::VersionWindowRect r = fe::version_window_rect(0, 0, false);
  const int bw = (r.w - 40) / 2;
  if (cc::control* c = panel.find_control(kExitId)) {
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

void Overlay_VersionNotMatch::on_update() {
  // The window grows when the published version arrives while it is open.
  place_buttons();
  update_panel(panel);
  if (panel.escape_pressed()) exit_game();
}

float Overlay_VersionNotMatch::appearance_scale() const {
  return 0.86f + 0.14f * fe::version_notice_ease(qm::shared::get_time_ms() - opened_ms);
}

void Overlay_VersionNotMatch::on_render() {
  auto* renderer = qm::shared::render::get_renderer();
  const auto& layout = qm::shared::render::get_screen_layout();
  if (renderer != nullptr) {
    const qm::shared::render::RgbaColor dim{0, 0, 0, 114};
    renderer->fill_rect(0, 0, layout.logical_width - 1, layout.logical_height - 1, &dim);
  }
  const float e = fe::version_notice_ease(qm::shared::get_time_ms() - opened_ms);
  const float scale = appearance_scale();
  const fe::VersionWindowRect r = fe::version_window_rect(0, 0, false);
  const bool zoomed = scale < 0.999f && renderer != nullptr;
  if (zoomed) renderer->set_zoom(r.x + r.w / 2, r.y + r.h / 2, scale);
  const float saved = qm::shared::render::ui_opacity;
  qm::shared::render::ui_opacity = saved * e;
  const cc::control* close = panel.find_control(kCloseId);
  fe::draw_version_notice(r, 0, kTexts, close != nullptr && close->is_hovered(),
                          fe::launcher_start_failed());
  panel.draw();
  qm::shared::render::ui_opacity = saved;
  if (zoomed) renderer->reset_zoom();
  if (game != nullptr) game->draw_version_status();
}
