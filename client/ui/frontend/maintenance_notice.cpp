/*
 * Keeps one maintenance announcement and shows it as a card over the current screen. A warning
 * stores its minutes and raises a flag; a later check lowers the flag and installs the overlay
 * once no other overlay is up, and the card takes the minutes for itself as it initialises. The
 * two sides share only that one static record, so a warning that arrives while a card is open
 * waits for the next card. The button and Escape both end the card by clearing the overlay.
 */
#include "client/ui/frontend/maintenance_notice.h"

#include <climits>
#include <cstdio>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/windows/options/emoji_sprite.h"

namespace fe = qm::client::frontend;
using cc::Rgba;

namespace qm::client::frontend {

MaintenanceAnnouncement& maintenance_announcement() {
  static MaintenanceAnnouncement state;
  return state;
}

int parse_maintenance_minutes(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Growth stops once the value passes 2147483648, so it can reach at most 21474836489, well
    // inside long long, while the loop still steps over the remaining digits. A longer number
    // therefore stays above the int range and is clamped below instead of wrapping.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
  }
  // The sign goes on before the clamps so that -2147483648, whose magnitude does not fit an int,
  // still comes out exactly.
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void show_maintenance_notice(const char* minutes_text) {
  MaintenanceAnnouncement& state = maintenance_announcement();
  state.minutes = parse_maintenance_minutes(minutes_text);
  state.pending = true;
}

bool open_maintenance_notice_if_due(CGame* game) {
  MaintenanceAnnouncement& state = maintenance_announcement();
  GameModeManager& modes = GameModeManager::instance();
  // With another overlay up the flag stays raised, so the announcement is kept and a later call
  // can still open it.
  if (!state.pending || modes.overlay() != nullptr) return false;
  // Only the flag is lowered here; the minutes stay in the record until the card's on_initialize
  // collects them.
  state.pending = false;
  modes.set_overlay(std::make_unique<Overlay_Maintenance>(game));
  return true;
}

std::string maintenance_downtime_text(int minutes) {
  char line[48];
  // Both 0, which text without digits gives, and the unset -1 land in the "soon" branch. The
  // longest number, 2147483647, makes a line of 37 characters, which fits the buffer.
  if (minutes >= 1) {
    std::snprintf(line, sizeof line, "ESTIMATED DOWNTIME:  ~ %d min", minutes);
  } else {
    std::snprintf(line, sizeof line, "ESTIMATED DOWNTIME:  soon");
  }
  return line;
}

}  // namespace qm::client::frontend

namespace {

constexpr int kCardW = 310;
constexpr int kCardH = 400;

struct ChangeRow {
  int emoji;
  const char* text;
};
constexpr ChangeRow kChanges[] = {
    {134, "Bug fixes & stability"},
    {132, "Combat & item balance"},
    {88, "New features & content"},
    {89, "Lag & performance fixes"},
};

void rect_text(int font, int x, int y, int w, int h, const char* text, const Rgba& colour,
               int size, int align) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = 3;
  // A size of 0 or less leaves the text style's own default size in force.
  if (size > 0) style.size = size;
  qm::shared::text::draw_text_in_rect(font, x, y, w, h, text, &style, align);
}

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

}  // namespace

Overlay_Maintenance::Overlay_Maintenance(CGame* owner) : IGameScreen(owner) {}

Overlay_Maintenance::~Overlay_Maintenance() { panel.destroy_children(); }

void Overlay_Maintenance::on_initialize() {
  fe::MaintenanceAnnouncement& state = fe::maintenance_announcement();
  opened_ms = qm::shared::get_time_ms();
  // The card keeps its own copy and puts the record back to unset, so a newer warning cannot
  // change the text of a card already open.
  downtime_minutes = state.minutes;
  state.minutes = -1;
  AudioManager::instance().play_sound(2, 25, 0, 0);

  const auto& layout = qm::shared::render::get_screen_layout();
  panel.set_rect(cc::rectangle{0, 0, layout.logical_width, layout.logical_height});
  panel.set_focus_follows_mouse(false);
  const int x = (layout.logical_width - kCardW) / 2;
  const int y = (layout.logical_height - kCardH) / 2;
  // Offset 80 centres the 150 wide button on the card, as (310 - 150) / 2 = 80. The card origin is
  // computed by the same formula in on_render, and the two must agree or the button leaves its
  // place on the card.
  auto button = std::make_unique<cc::button>(kUnderstoodId, cc::rectangle{x + 80, y + 356, 150, 30});
  button->set_click_feedback(play_click);
  button->set_on_click([](int) { GameModeManager::instance().clear_overlay(); });
  button->set_on_draw([](const cc::control& c) {
    const cc::rectangle r = c.screen_rect();
    const bool lit = c.is_focused() || c.is_hovered() || c.is_held();
    cc::fill(r.x, r.y, 150, 30, lit ? Rgba{70, 54, 20, 255} : Rgba{20, 16, 10, 220});
    cc::outline(r.x, r.y, 150, 30, Rgba{80, 60, 30, 255});
    rect_text(0, r.x, r.y, 150, 30, "UNDERSTOOD", Rgba{214, 153, 44, 255}, 0, 5);
  });
  panel.append_child(std::move(button));
  panel.set_focus_order({kUnderstoodId});
  panel.set_focus(kUnderstoodId);
}

void Overlay_Maintenance::on_update() {
  update_panel(panel);
  if (panel.escape_pressed()) GameModeManager::instance().clear_overlay();
}

void Overlay_Maintenance::on_render() {
  const auto& layout = qm::shared::render::get_screen_layout();
  const int x = (layout.logical_width - kCardW) / 2;
  const int y = (layout.logical_height - kCardH) / 2;
  cc::fill(0, 0, layout.logical_width - 1, layout.logical_height - 1, Rgba{0, 0, 0, 140});
  cc::fill(x, y, kCardW, kCardH, Rgba{0, 0, 0, 200});
  cc::outline(x, y, kCardW, kCardH, Rgba{80, 60, 30, 200});
  qm::options::draw_emoji(153, x + 140, y + 12, 30);
  rect_text(-1, x, y + 46, kCardW, 30, "Server Maintenance", Rgba{214, 153, 44, 255}, 26, 1);
  rect_text(0, x, y + 78, kCardW, 14, "The realm will close briefly for an update",
            Rgba{154, 148, 136, 255}, 0, 1);
  cc::fill(x + 14, y + 94, 282, 1, Rgba{74, 58, 32, 255});
  const Rgba body{220, 220, 220, 255};
  rect_text(0, x, y + 102, kCardW, 14, "The server will enter maintenance shortly.", body, 0, 1);
  rect_text(0, x, y + 118, kCardW, 14, "We're applying fixes and improvements.", body, 0, 1);
  // Rows are 30 apart and 26 high, starting 6 above their text: the first box covers 140 to 166
  // below the card's top and the fourth 230 to 256, which leaves 10 before the downtime bar at
  // 266. The bound must match the length of kChanges.
  for (int i = 0; i < 4; ++i) {
    const int ry = y + 146 + 30 * i;
    cc::fill(x + 16, ry - 6, 278, 26, Rgba{20, 18, 12, 180});
    cc::fill(x + 16, ry - 6, 278, 1, Rgba{36, 31, 19, 255});
    qm::options::draw_emoji(kChanges[i].emoji, x + 24, ry - 1, 16);
    cc::text_at(0, x + 48, ry, kChanges[i].text, body, 0, 3);
  }
  cc::fill(x + 16, y + 266, 278, 30, Rgba{40, 30, 10, 180});
  cc::fill(x + 16, y + 266, 278, 1, Rgba{74, 58, 32, 255});
  rect_text(0, x, y + 266, kCardW, 30, fe::maintenance_downtime_text(downtime_minutes).c_str(),
            Rgba{230, 200, 120, 255}, 0, 5);
  rect_text(0, x, y + 306, kCardW, 14, "Please LOG OUT SAFELY before maintenance",
            Rgba{224, 80, 80, 255}, 0, 1);
  rect_text(0, x, y + 322, kCardW, 14, "to protect your items and progress.",
            Rgba{233, 194, 160, 255}, 0, 1);
  // Drawn last so that the button lies over the card's background.
  panel.draw();
}
