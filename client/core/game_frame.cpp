// One frame of the client: update everything, run presence and translation
// results, draw, then keep the frame statistics.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "client/assets/clock.h"
#include "client/core/event_lines.h"
#include "client/core/frame_phase_timer.h"
#include "client/core/frame_sections.h"
#include "client/core/frame_statistics.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/idle_notice.h"
#include "client/core/perf_overlay.h"
#include "client/core/perf_report.h"
#include "client/core/sampling_profiler.h"
#include "client/core/server_time_sync.h"
#include "client/base/logger.h"
#include "client/media/audio_manager.h"
#include "client/assets/sprite_decode_pool.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_renderer.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/translation/chat_translator.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/core/game_queries.h"
#include "client/windows/options/discord_presence.h"
#include "client/windows/arena/magic_emblems.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/player/player_record.h"
#include "client/windows/items/travel_manager.h"

namespace render = qm::shared::render;

namespace {

using Clock = std::chrono::steady_clock;

// The slots that on_run() and render() charge time to. The first three get spans measured from
// clock readings; the last two go through a section timer around the drawing.
constexpr int kSectionWindowMessages = 13;
constexpr int kSectionNetAudio = 14;
constexpr int kSectionPresence = 15;
constexpr int kSectionScreens = 16;
constexpr int kSectionAboveGame = 17;

// Keeps the fraction, since the target duration is a double: 1,500,000 ns gives 1.5.
double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::int64_t ns_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
}

// Process-wide frame bookkeeping of the main thread.
struct FrameLoopState {
  FrameStatistics stats;
  // False until the first on_run() ends; previous_end holds no real time before that.
  bool has_previous_end = false;
  Clock::time_point previous_end;
  // Start of the current averaging window. It moves to the end of the frame that closes the
  // window, so a window lasts one second or a little longer.
  Clock::time_point second_start;
  std::uint32_t frames_this_second = 0;
  // Closed averaging windows, not wall-clock seconds; each 30th one triggers write_perf30_lines().
  std::uint32_t seconds = 0;
  std::uint32_t focus_seconds = 0;
  // Filled by update() for the hitch line.
  double timer_ms = 0.0;
  // Written by update() and read by on_run() later in the same frame. Like timer_ms it is a part
  // of update_ms, not an extra share of the total.
  double net_ms = 0.0;
};

FrameLoopState& loop_state() {
  static FrameLoopState state;
  return state;
}

// Expects alpha in 0..1. The product is cut to a whole byte, so 0.5 gives 127 and 1.0 gives 255.
void fill_black(render::IRenderer& renderer, float alpha) {
  const auto& layout = render::get_screen_layout();
  const render::RgbaColor black{0, 0, 0, static_cast<std::uint8_t>(alpha * 255.0f)};
  renderer.fill_rect(0, 0, layout.logical_width, layout.logical_height, &black);
}

}  // namespace

// The clock readings cut the frame into spans that touch: before update, update, presence and
// render add up to total_ms. A new step belongs between two existing readings, or it needs a
// reading of its own, so that its time is charged to the right span.
void CGame::on_run() {
  FrameLoopState& loop = loop_state();
  const Clock::time_point start = Clock::now();
  // Without this the first frame would measure its window from a default time point and could
  // close it at once.
  if (!loop.has_previous_end) loop.second_start = start;
  // The time between two calls, from the end of the last frame to this start, counts as window
  // messages. The first frame has no such gap.
  if (loop.has_previous_end) frame_section_add(kSectionWindowMessages, ns_between(loop.previous_end, start));

  const Clock::time_point update_start = Clock::now();
  update();
  const Clock::time_point update_end = Clock::now();
  frame_section_add(kSectionNetAudio, ns_between(update_start, update_end));

  // Mode 4 without a player also shows the menu presence, which keeps player->town() from being
  // called on null.
  if (GameModeManager::instance().get_mode() != 4 || player == nullptr) {
    presence_main_menu();
  } else {
    // A traveller belongs to no town.
    presence_in_game(player->town());
  }
  discord_connect_or_poll();
  chat_translator::pump_results([this](const std::string& text) { post_system_notice(*this, text); });
  const Clock::time_point presence_end = Clock::now();
  frame_section_add(kSectionPresence, ns_between(update_end, presence_end));

  // The timing bracket holds render() alone. Phase 0 is timed inside update(), before the bracket
  // opens.
  frame_timing_begin_frame();
  render();
  frame_timing_end_frame();
  const Clock::time_point end = Clock::now();

  FrameBreakdown frame;
  frame.total_ms = ms_between(start, end);
  frame.before_update_ms = ms_between(start, update_start);
  frame.update_ms = ms_between(update_start, update_end);
  frame.timer_ms = loop.timer_ms;
  frame.net_ms = loop.net_ms;
  frame.presence_ms = ms_between(update_end, presence_end);
  frame.render_ms = ms_between(presence_end, end);
  std::array<double, 12> phases{};
  for (int i = 0; i < 12; ++i) phases[i] = get_phase_frame_ms(i);
  // The frame goes into the statistics whether or not logging is on; the log level decides only if
  // a returned line is written.
  if (auto line = loop.stats.end_frame(frame, qm::shared::get_time_ms(), map_key, phases)) {
    if (qm::logger::is_enabled(qm::logger::log)) qm::logger::write(0, qm::logger::log, *line);
  }

  // Frames whose total phase time is zero are left out of the count that average_frame_sections()
  // gets.
  if (get_phase_frame_ms(kFramePhaseTotal) > 0.0) ++loop.frames_this_second;
  // A late frame does not cause catch-up: if it ends 2.4 seconds after second_start, one window
  // closes and the next starts at that end.
  if (end - loop.second_start >= std::chrono::seconds(1)) {
    loop.second_start = end;
    average_frame_sections(loop.frames_this_second);
    loop.frames_this_second = 0;
    // Focus is sampled once, when the window closes, so focus_seconds is a count of samples from 0
    // to 30 and not a measured time.
    if (window != nullptr && window->has_focus()) ++loop.focus_seconds;
    ++loop.seconds;
    if (loop.seconds % 30 == 0) {
      write_perf30_lines(loop.focus_seconds);
      loop.focus_seconds = 0;
    }
  }
  // This reading was taken before the statistics work above, so the time spent on that work and on
  // the log lines falls into the next frame's window-message section.
  loop.previous_end = end;
  loop.has_previous_end = true;
}

// Every 30 seconds: the totals are taken whatever the mode; the lines are
// written only in the world.
void CGame::write_perf30_lines(std::uint32_t focus_seconds) {
  namespace logger = qm::logger;
  const FrameTimingTotals totals = take_frame_timing_totals();
  PresentTimingTotals present;
  // With another renderer the present timings keep their defaults. The braced list below fills the
  // fields by position, so its order must follow PresentTimingTotals.
  if (render::SFMLRenderer* r = render::sfml_renderer()) {
    const render::PresentTiming taken = r->take_present_timing();
    present = {taken.finish_ms, taken.compose_ms, taken.hd_text_ms, taken.display_ms, taken.count};
  }
  // Taken every 30 seconds so the long-period table covers one period.
  std::string costliest;
  if (DialogManager* dialogs = get_dialog_manager()) {
    costliest = dialogs->take_costliest_windows_text(totals.processor_frames);
  }
  // Leaving here also skips the sprite-load reset and the profiler report further down, so neither
  // runs at the 30-second mark outside the world.
  if (GameModeManager::instance().get_mode() != 4) return;
  // The card line needs at least one processor frame; the phase line below is written without that
  // condition.
  if (totals.processor_frames > 0 && logger::is_enabled(logger::log)) {
    Perf30Window w;
    w.map_key = map_key;
    w.costliest_windows = costliest;
    w.focus_seconds = focus_seconds;
    if (window != nullptr) {
      w.window_width = static_cast<int>(window->get_width());
      w.window_height = static_cast<int>(window->get_height());
    }
    logger::write(0, logger::log, format_perf30_card_line(w, totals, present));
  }
  if (logger::is_enabled(logger::log)) {
    std::array<double, kFramePhaseCount> averages{};
    for (int i = 0; i < kFramePhaseCount; ++i) averages[i] = get_phase_average_ms(i);
    const auto& stats = qm::shared::sprite::sprite_load_stats();
    SpriteLoadSummary sheets;
    sheets.sync_count = stats.sync_count;
    sheets.sync_total_ms = static_cast<double>(stats.sync_total_us) / 1000.0;
    sheets.sync_max_ms = static_cast<double>(stats.sync_max_us) / 1000.0;
    sheets.background_count = stats.background_count;
    for (const auto& folder : stats.folders) {
      // Folders without a load are left out to keep the line short. A folder with 12 loads and
      // 34,600 microseconds adds its name and " 12/35ms".
      if (folder.count == 0) continue;
      char item[48];
      std::snprintf(item, sizeof(item), " %u/%.0fms", folder.count,
                    static_cast<double>(folder.total_us) / 1000.0);
      sheets.folders += " ";
      // strnlen stops at the size of the array, so a name that fills it without a closing zero
      // byte is still read within bounds.
      sheets.folders += std::string(folder.name, strnlen(folder.name, sizeof(folder.name)));
      sheets.folders += item;
    }
    const std::uint32_t fps = renderer != nullptr ? renderer->get_fps() : 0;
    logger::write(0, logger::log,
                  format_perf30_line(map_key, fps, averages, render_sections_gpu_listed(), sheets));
  }
  // Done even when logging is off, so the counters start afresh after each period spent in the
  // world.
  qm::shared::sprite::reset_sprite_load_stats();
  const std::string profile = sampling_profiler_report(30);
  if (!profile.empty() && logger::is_enabled(logger::log)) {
    logger::write(0, logger::log, "[PROF30] mapa=" + map_key + " " + profile);
  }
}

// The order matters. Sockets are polled first, so what they change is there for the screens in the
// same frame; the transition advances before modes.update(), so a screen made by the swap is
// updated in the frame that makes it.
void CGame::update() {
  FrameLoopState& loop = loop_state();
  AudioManager::instance().update();

  const Clock::time_point timer_start = Clock::now();
  const std::uint32_t now = qm::shared::get_time_ms();
  if (now - last_watchdog_ms >= 1000) {
    last_watchdog_ms = now;
    connection_watchdog();
  }
  const Clock::time_point net_start = Clock::now();
  // Covers the watchdog check alone; the audio update ran before timer_start and shows up only in
  // update_ms.
  loop.timer_ms = ms_between(timer_start, net_start);
  poll_game_socket();
  poll_login_socket();
  udp_channel_frame_step();
  loop.net_ms = ms_between(net_start, Clock::now());
  server_time_sync_update(this);

  GameModeManager& modes = GameModeManager::instance();
  modes.update_transition(static_cast<float>(get_frame_delta()));
  TravelManager::instance().update();
  apply_snow_tiles();

  frame_phase_begin(0);
  modes.update();
  frame_phase_end(0);

  update_idle_notice();
}

// Draws back to front: screen and overlay, fades, HUD layers, login scene, cursor. If no frame is
// active after begin_frame() it leaves early without reset_wheel(), so wheel movement is not
// cleared by a frame that drew nothing.
void CGame::render() {
  if (renderer == nullptr) return;
  frame_phase_begin(1);
  renderer->begin_frame();
  frame_phase_end(1);
  if (!renderer->is_frame_active()) return;
  set_frame_captured(true);

  GameModeManager& modes = GameModeManager::instance();
  // Phase 2 is the frame before the swap. Its fade alpha is 1, so the old screen would be covered
  // completely and is not drawn.
  if (modes.get_phase() != 2) {
    const FrameSectionTimer screens = frame_section_timer_begin(kSectionScreens);
    modes.render();
    frame_section_timer_end(screens);
  }

  const FrameSectionTimer above = frame_section_timer_begin(kSectionAboveGame);
  if (modes.get_phase() != 0) fill_black(*renderer, modes.get_fade_alpha());
  // The travel fade is independent of the screen fade, and both can darken the same frame.
  if (TravelManager::instance().fade > 0.0f) fill_black(*renderer, TravelManager::instance().fade);
  // Drawn after the fades, so the war layers and the overlay with the ping stay visible over
  // black.
  if (Screen_OnGame* screen = get_game_screen(); screen != nullptr && !check_view_restriction()) {
    draw_war_layers(*screen);
    draw_fps_ping_overlay(renderer, m_ping_ms);
  }
  draw_login_scene();
  draw_cursor();
  frame_section_timer_end(above);

  frame_phase_begin(10);
  renderer->present_if_drawn();
  frame_phase_end(10);
  // Cleared at the very end, after the updates and the drawing have had their chance to read this
  // frame's wheel movement.
  if (render::IInput* input = render::get_input()) input->reset_wheel();
}

// The HUD layers over the game view: the crusade war bar (emptied outside a
// war), the arena overlay, then the timed-effect emblem row.
void CGame::draw_war_layers(Screen_OnGame& screen) {
  CrusadeHudState& crusade = crusade_hud_state();
  if (screen.crusade_active == 0) CrusadeHud::reset(crusade);
  CrusadeHud::render(crusade, renderer);
  draw_arena_overlay();
  draw_magic_emblems(this);
}

// The world tells the server when the player stops moving the mouse for two
// seconds, and again when they come back.
// The flag follows the player, not the socket: a notice that cannot go out
// is not tried again every frame.
void CGame::update_idle_notice() {
  if (GameModeManager::instance().get_mode() != 4 || m_game_socket == nullptr) return;
  const std::int32_t x = scaled_mouse_x();
  const std::int32_t y = scaled_mouse_y();
  const std::uint32_t now = qm::shared::get_time_ms();
  // The mouse is compared with the stored reference, not with its place in the last frame. Slow
  // drift therefore adds up until it passes kIdleMovePixels on one axis and counts as activity,
  // while a small jitter leaves both the reference and its time alone.
  if (x - idle_ref_x > kIdleMovePixels || idle_ref_x - x > kIdleMovePixels ||
      y - idle_ref_y > kIdleMovePixels || idle_ref_y - y > kIdleMovePixels) {
    idle_ref_x = x;
    idle_ref_y = y;
    idle_ref_ms = now;
    if (idle_notice_sent != 0) {
      send_idle_notice(0);
      idle_notice_sent = 0;
    }
  } else if (idle_notice_sent == 0 && now - idle_ref_ms >= kIdleAfterMs) {
    send_idle_notice(1);
    idle_notice_sent = 1;
  }
}

bool CGame::send_idle_notice(std::int32_t value) {
  const auto notice = make_idle_notice(player_tile_x(), player_tile_y(), value);
  return send_message(notice.data(), notice.size());
}
