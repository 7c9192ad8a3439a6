/*
 * Times the whole overlay from the moment it opened: fade, title and hints are each worked out
 * from the milliseconds since then, so no step has to start another. The update pass takes the
 * layout, moves the recap panel's visibility and fits the window rectangle around the replay and
 * restart hints; clicks and the hover glow then test against that rectangle. It is empty before
 * the hints appear and again once the restart runs. The recap record arrives separately from the
 * opening and is dropped on closing.
 */
#include "client/ui/dialogs/dialog_box_death_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/death_replay_recorder.h"
#include "client/render/backend.h"
#include "client/render/color_rules.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/hud_paint.h"
#include "client/windows/chat/text_input_manager.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr float kFadeMs = 4000.0f;
// The hints begin at 1600 ms and are fully in at 2500 ms, while the darkening still runs until
// 4000 ms.
constexpr float kHintStartMs = 1600.0f;
constexpr float kHintRiseMs = 900.0f;
constexpr float kRecapFadeMs = 150.0f;
constexpr float kTitleStartMs = 350.0f;
constexpr float kTitleSettleMs = 2000.0f;
// Out of 255, so the world ends up under about 30 percent black.
constexpr float kDarkeningAlpha = 76.5f;
constexpr int kTabKey = 9;
constexpr int kHintEffect = 5;
constexpr std::uint8_t kAlignLeft = 0;
constexpr std::uint8_t kAlignCentre = 1;
constexpr std::uint8_t kAlignRight = 2;

constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kKeyGreen{90, 220, 110, 255};
constexpr RgbaColor kHighlight{203, 184, 148, 255};
constexpr RgbaColor kTitleRed{156, 26, 26, 255};
constexpr RgbaColor kTitleShadow{0, 0, 0, 255};
constexpr RgbaColor kPanelFill{6, 5, 4, 255};
constexpr RgbaColor kPanelLine{42, 34, 24, 255};
constexpr RgbaColor kKillerColour{216, 69, 63, 255};
constexpr RgbaColor kMutedColour{141, 136, 128, 255};
constexpr RgbaColor kSourceColour{226, 224, 220, 255};
constexpr RgbaColor kDamageColour{200, 168, 55, 255};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Cubic ease for p in 0 to 1, fast at first and slow at the end: 0.5 gives 1 - 0.125 = 0.875.
float ease_out(float p) { return 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p); }

// Replaces the colour's own alpha instead of multiplying it, cutting off the fraction: 0.5 gives
// 127.
RgbaColor with_alpha(RgbaColor c, float alpha01) {
  c.a = static_cast<std::uint8_t>(std::clamp(alpha01, 0.0f, 1.0f) * 255.0f);
  return c;
}

qm::shared::text::TextStyle faded_style(const RgbaColor& colour, int effect, int size,
                                        float factor) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = factor;
  style.effect = effect;
  style.size = size;
  return style;
}

// measure_text packs two numbers into one result; the width is the low 32 bits.
int width_of(int font, const std::string& text, int size) {
  return static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), size, false) &
                          0xFFFFFFFFu);
}

// The factor goes in twice, as the style's opacity and through the scope, which lasts until this
// function returns.
void draw_boxed(const std::string& text, int x, int y, int w, int h, const RgbaColor& colour,
                int size, float factor, std::uint8_t align) {
  const auto style = faded_style(colour, kHintEffect, size, factor);
  UiOpacityScope scope(factor);
  qm::shared::text::draw_text_in_rect(0, x, y, w, h, text.c_str(), &style, align);
}

std::int32_t game_clock() { return static_cast<std::int32_t>(qm::shared::get_time_ms()); }

}  // namespace

DialogBox_DeathScreen::DialogBox_DeathScreen(CGame* owner)
    : IDialogBox(dialog_id::kDeathScreen, owner) {
  set_rect(0, 0, 0, 0);
  // on_right_click is not overridden and returns false, so this flag is what keeps a right click
  // from dismissing the overlay.
  close_on_right_click = false;
}

// Both stamps take the same time, so the first update measures its step from the opening and not
// from the last death. The recap is left alone here, which lets set_recap come before or after the
// opening.
bool DialogBox_DeathScreen::on_enable(int, std::int64_t, int, const char*) {
  open_time_ms = last_update_ms = game_clock();
  fade = 0.0f;
  recap_visibility = 0.0f;
  return true;
}

// Without this reset, a later death that brings no record would show the previous killer.
bool DialogBox_DeathScreen::on_disable() {
  recap = DeathRecap{};
  recap_present = false;
  recap_visibility = 0.0f;
  return true;
}

// A null record leaves whatever recap is already held.
void DialogBox_DeathScreen::set_recap(const std::uint8_t* record) {
  if (record == nullptr) return;
  recap.assign(record);
  recap_present = true;
}

// The game owns the restart state and the overlay keeps no copy, so a countdown begun elsewhere
// also hides the hints.
bool DialogBox_DeathScreen::restart_started() const {
  return game != nullptr && game->restart_requested();
}

void DialogBox_DeathScreen::start_restart() {
  if (game != nullptr) game->start_restart_countdown(static_cast<std::uint32_t>(game_clock()));
}

// Does not look at the hints, so the key works even before they have faded in. A press during the
// countdown returns true as well but does not begin it again.
bool DialogBox_DeathScreen::on_key() {
  if (!restart_started()) start_restart();
  return true;
}

// The rectangle is split in two, the replay on the left with one gap of margin and the restart on
// the rest. With a gap of 10, a replay width of 80 and a restart width of 60 the window is 160
// wide: offsets 0 to 89 open the replay, 90 to 159 restart. Without a replay the whole width
// restarts.
bool DialogBox_DeathScreen::on_click() {
  if (restart_hit_width <= 0 || restart_started() || !is_mouse_in(0, 0, w, h)) return false;
  if (replay_hit_width > 0 && is_mouse_in(0, 0, replay_hit_width + layout_.hint_gap, h)) {
    DeathReplayRecorder::instance().open_viewer(game);
  } else {
    start_restart();
  }
  return true;
}

DeathScreenLayout DialogBox_DeathScreen::current_layout() const {
  const auto& screen = qm::shared::render::get_screen_layout();
  return death_screen_layout(screen.logical_width, screen.logical_height,
                             ConfigManager::get().display.uiFontSize, recap_present,
                             recap.source_count(), DeathReplayRecorder::instance().can_open());
}

// Runs before clicks can count: the hit widths and the rectangle that on_click needs are set only
// here.
void DialogBox_DeathScreen::on_update() {
  const std::int32_t now = game_clock();
  const float dt = static_cast<float>(now - last_update_ms);
  last_update_ms = now;
  const float elapsed = static_cast<float>(now - open_time_ms);
  fade = clamp01(elapsed / kFadeMs);
  const float hint = clamp01((elapsed - kHintStartMs) / kHintRiseMs);
  const bool hints_shown = hint > 0.0f;
  layout_ = current_layout();
  const DeathScreenLayout& l = layout_;

  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Compared in screen coordinates, because the window rectangle spans only the replay and restart
  // hints. The band reaches one gap above and below the text.
  const bool over_recap_hint = l.recap_hint_width >= 1 && l.hint_x <= mx &&
                               mx < l.hint_x + l.recap_hint_width && l.hint_y - l.hint_gap <= my &&
                               my < l.hint_y + l.hint_gap + l.hint_size;
  const auto* input = qm::shared::render::get_input();
  const bool tab_held = input != nullptr && input->is_key_down(kTabKey);
  const bool typing = text_input_manager::instance().active;
  // While the player types in a text field neither Tab nor hovering opens the panel, and an open
  // one fades out.
  if (recap_present && hints_shown && !typing && (tab_held || over_recap_hint)) {
    // Moves by elapsed time, so the fade takes 150 ms at any frame rate: a 30 ms frame adds 0.2.
    // Letting go halfway turns back from the current value without a jump.
    recap_visibility += dt / kRecapFadeMs;
  } else {
    recap_visibility -= dt / kRecapFadeMs;
  }
  recap_visibility = clamp01(recap_visibility);

  // The hit widths and the rectangle must change together, since on_click splits the one by the
  // other. With a text size of 20 and a gap of 10 the window starts 20 above the text and is 60
  // high.
  if (!restart_started() && hints_shown) {
    restart_hit_width = l.restart_width;
    replay_hit_width = l.replay_width;
    set_rect(static_cast<std::int16_t>(l.replay_x - l.hint_gap),
             static_cast<std::int16_t>(l.hint_y - 2 * l.hint_gap),
             static_cast<std::int16_t>(l.restart_width + l.replay_width + 2 * l.hint_gap),
             static_cast<std::int16_t>(l.hint_size + 4 * l.hint_gap));
  } else {
    // Zero widths make on_click decline the click and draw_hints leave out the glow.
    restart_hit_width = 0;
    replay_hit_width = 0;
    set_rect(0, 0, 0, 0);
  }
}

void DialogBox_DeathScreen::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  // Taken afresh instead of using layout_, so a recap or screen size that changed after the last
  // update is already drawn correctly.
  const DeathScreenLayout l = current_layout();
  const std::int32_t elapsed = game_clock() - open_time_ms;

  const int darkening = static_cast<int>(fade * kDarkeningAlpha);
  // The alpha is still zero for roughly the first 52 ms (4000 / 76.5), and the full-screen fill is
  // skipped.
  if (darkening >= 1) {
    const RgbaColor shade{0, 0, 0, static_cast<std::uint8_t>(darkening)};
    renderer->fill_rect(0, 0, screen.logical_width, screen.logical_height, &shade);
  }
  draw_title(elapsed, l);
  const float hint = clamp01((static_cast<float>(elapsed) - kHintStartMs) / kHintRiseMs);
  if (!restart_started() && hint > 0.0f) draw_hints(hint, l);
  // The countdown takes over the row of the hints, which are no longer drawn once the restart has
  // begun.
  if (restart_started() && game != nullptr) {
    const std::string text = "Restarting in " + std::to_string(game->restart_countdown);
    draw_boxed(text, 0, l.hint_y, screen.logical_width, l.hint_size + 2, kWhite, l.hint_size,
               1.0f, kAlignCentre);
  }
  // Drawn last to lie over everything else. The restart does not affect it, so the recap stays
  // readable during the countdown.
  draw_recap_panel(l);
}

// Measures and draws letter by letter, because the gap between letters shrinks while the title
// fades in.
void DialogBox_DeathScreen::draw_title(std::int32_t elapsed, const DeathScreenLayout& l) const {
  const float p = clamp01((static_cast<float>(elapsed) - kTitleStartMs) / kTitleSettleMs);
  const float f = ease_out(p);
  if (!(f > 0.0f)) return;
  const int size = l.title_size;
  const std::string title = kDeathTitle;
  std::vector<int> widths;
  int total = 0;
  for (char c : title) {
    widths.push_back(width_of(kDeathTitleFont, std::string(1, c), size));
    total += widths.back();
  }
  // From 0.45 of the letter size down to 0.08: at size 100 the gap goes from about 45 pixels to 8.
  // The total is summed anew each frame, which keeps the title centred as it contracts.
  const int spacing = static_cast<int>(((1.0f - f) * 0.37f + 0.08f) * static_cast<float>(size));
  total += spacing * (static_cast<int>(title.size()) - 1);
  const auto& screen = qm::shared::render::get_screen_layout();
  int x = screen.logical_width / 2 - total / 2;
  const auto shadow = faded_style(kTitleShadow, 0, size, 0.75f * f);
  const auto face = faded_style(kTitleRed, 0, size, f);
  for (std::size_t i = 0; i < title.size(); ++i) {
    const char letter[2] = {title[i], '\0'};
    {
      // Each scope sits in its own block so that the shadow's opacity has ended before the face is
      // drawn.
      UiOpacityScope scope(shadow.opacity);
      qm::shared::text::draw_text(kDeathTitleFont, x + 1, l.title_y + 2, letter, &shadow);
    }
    {
      UiOpacityScope scope(face.opacity);
      qm::shared::text::draw_text(kDeathTitleFont, x, l.title_y, letter, &face);
    }
    x += widths[i] + spacing;
  }
}

void DialogBox_DeathScreen::draw_hints(float hint, const DeathScreenLayout& l) {
  const float t = ease_out(hint);
  const int d = l.hint_size;
  int pen = 0;
  // Draws at the pen and moves it on by the bare text width; the 2 spare pixels of the box are not
  // counted, so coloured pieces join without a gap.
  auto piece = [&](const std::string& text, const RgbaColor& colour) {
    const int width = width_of(0, text, d);
    draw_boxed(text, pen, l.hint_y, width + 2, d + 2, colour, d, t, kAlignLeft);
    pen += width;
  };
  if (recap_present) {
    pen = l.hint_x;
    piece(kDeathRecapLead, kWhite);
    piece(death_key_text("TAB"), kKeyGreen);
    piece(death_recap_suffix(l.replay_width > 0), kWhite);
  }
  // Painted before the replay and restart texts so that the glow lies beneath them. The renderer
  // needs no check here, as on_draw has returned already if it is null.
  if (restart_hit_width > 0) {
    auto* renderer = qm::shared::render::get_renderer();
    const RgbaColor glow = with_alpha(kHighlight, std::min(0.12f * t, 1.0f));
    // The same split as in on_click, so the half that glows is the half that a click triggers.
    const int replay_part = replay_hit_width > 0 ? replay_hit_width + l.hint_gap : 0;
    if (replay_part > 0 && is_mouse_in(0, 0, replay_part, h)) {
      renderer->fill_rect(x, y, replay_part, h, &glow);
    } else if (is_mouse_in(replay_part, 0, w - replay_part, h)) {
      renderer->fill_rect(x + replay_part, y, w - replay_part, h, &glow);
    }
  }
  if (l.replay_width > 0) {
    pen = l.replay_x;
    piece(death_key_text("F"), kKeyGreen);
    piece(kDeathReplaySuffix, kWhite);
  }
  pen = l.restart_x;
  piece(death_key_text("R"), kKeyGreen);
  piece(kDeathRestartSuffix, kWhite);
}

void DialogBox_DeathScreen::draw_recap_panel(const DeathScreenLayout& l) const {
  if (!recap_present) return;
  const float o = ease_out(recap_visibility);
  if (!(o > 0.0f)) return;
  auto* renderer = qm::shared::render::get_renderer();
  const auto& screen = qm::shared::render::get_screen_layout();
  const double height = screen.logical_height;
  // The panel rises into place while it fades in: on a screen 1000 high it is 6 pixels low at o =
  // 0.5 and level at 1.
  const int top = l.panel_y + static_cast<int>((1.0f - o) * 0.012 * height);
  const RgbaColor fill = with_alpha(kPanelFill, std::min(0.94f * o, 1.0f));
  renderer->fill_rect(l.panel_x, top, l.panel_width, l.panel_height, &fill);
  const RgbaColor line = with_alpha(kPanelLine, o);
  renderer->fill_rect(l.panel_x, top, l.panel_width, 1, &line);
  renderer->fill_rect(l.panel_x, top + l.panel_height - 1, l.panel_width, 1, &line);
  renderer->fill_rect(l.panel_x, top, 1, l.panel_height, &line);
  renderer->fill_rect(l.panel_x + l.panel_width - 1, top, 1, l.panel_height, &line);

  const int d = l.hint_size;
  const int box = d + 2;
  const int left = l.panel_x + l.margin;
  const int iw = l.panel_width - 2 * l.margin;
  const int line_top = top + l.margin;
  // The killer's name and the summary share one box, aligned left and right.
  draw_boxed(recap.killer_name(), left, line_top, iw, box, kKillerColour, d, o, kAlignLeft);
  char summary[96];
  std::snprintf(summary, sizeof summary, "%d dmg   %.1fs   %d%% mitigated", recap.total_damage(),
                static_cast<double>(recap.duration_ms()) / 1000.0, recap.mitigated_percent());
  draw_boxed(summary, left, line_top, iw, box, kMutedColour, d, o, kAlignRight);
  renderer->fill_rect(left, line_top + l.header_height - static_cast<int>(0.007 * height), iw, 1,
                      &line);

  const int gap = static_cast<int>(0.01 * height);
  const int marker = std::max(static_cast<int>(0.009 * height), 4);
  const int damage_column = iw * 22 / 100;
  const int count_column = iw * 12 / 100;
  // The name gets what the fixed columns leave. With iw 400 and a height of 1000: gaps 3 x 10,
  // damage 88, count 48 and marker 9 leave 225, and the row ends exactly at the right margin.
  const int name_column = iw - 3 * gap - damage_column - count_column - marker;
  for (int row = 0; row < l.rows; ++row) {
    const DeathRecapSource source = recap.source(row);
    const int row_top = line_top + l.header_height + row * l.row_height;
    const RgbaColor kind = with_alpha(death_recap_kind_colour(source.kind), o);
    // Centres the square on the text line, one pixel lower: size 20 and marker 9 give an offset of
    // 6.
    renderer->fill_rect(left, row_top + (d - marker) / 2 + 1, marker, marker, &kind);
    draw_boxed(source.name, left + marker + gap, row_top, name_column, box, kSourceColour, d, o,
               kAlignLeft);
    const int damage_x = left + marker + 2 * gap + name_column;
    draw_boxed(std::to_string(source.damage), damage_x, row_top, damage_column, box,
               kDamageColour, d, o, kAlignRight);
    draw_boxed("x" + std::to_string(source.hits), damage_x + damage_column + gap, row_top,
               count_column, box, kMutedColour, d, o, kAlignRight);
  }
}
