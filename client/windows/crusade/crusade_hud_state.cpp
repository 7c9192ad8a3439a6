/*
 * Keeps the war bar's shared state. Each report is compared with the one before, and rises and
 * losses become time stamps that the drawing code turns into flashes, shakes and flights. Clicks
 * are tested against rectangles held in the same state, and the clock and meteor queries answer
 * from the last report.
 */
#include "client/windows/crusade/crusade_hud_state.h"

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/window_scale.h"

namespace {

constexpr int kLeftButton = 0;

std::uint64_t now_ms() { return static_cast<std::uint64_t>(qm::shared::get_time_ms()); }

}  // namespace

CrusadeHudState& crusade_hud_state() {
  static CrusadeHudState state;
  return state;
}

namespace CrusadeHud {

void update(CrusadeHudState& s, std::int32_t seconds, std::uint16_t shields_vuzariv,
            std::uint16_t shields_zazuvi, std::uint16_t mana_vuzariv, std::uint16_t mana_zazuvi,
            std::uint16_t mana_needed, std::uint16_t meteors_vuzariv, std::uint16_t meteors_zazuvi,
            std::int32_t kills_vuzariv, std::int32_t kills_zazuvi) {
  const std::uint64_t now = now_ms();
  const std::array<std::uint16_t, kCrusadeCities> shields{shields_vuzariv, shields_zazuvi};
  const std::array<std::uint16_t, kCrusadeCities> mana{mana_vuzariv, mana_zazuvi};
  const std::array<std::uint16_t, kCrusadeCities> meteors{meteors_vuzariv, meteors_zazuvi};
  const std::array<std::int32_t, kCrusadeCities> kills{kills_vuzariv, kills_zazuvi};
  // The first report after a reset has nothing to compare with, so nothing
  // flashes when the bar first shows.
  if (s.active) {
    for (int i = 0; i < kCrusadeCities; ++i) {
      if (mana[i] > s.mana[i]) s.mana_rose_ms[i] = now;
      if (kills[i] > s.kills[i]) s.kills_rose_ms[i] = now;
      if (meteors[i] > s.meteors_cast[i]) {
        s.meteor_cast_ms[i] = now;
        // One flight starts per report, however many meteors it adds.
        s.meteor_flight_ms[i] = now;
      }
      // The highest slots fall first: going from 6 shields to 4 stamps slots 4 and 5.
      for (int slot = shields[i]; slot < s.shields_standing[i] && slot < kShieldSlots; ++slot) {
        s.shield_fell_ms[i][slot] = now;
      }
      for (int slot = 0; slot < shields[i] && slot < kShieldSlots; ++slot) {
        // A shield that stands again loses its old stamp.
        s.shield_fell_ms[i][slot] = 0;
      }
    }
  }
  // Stored only after the comparisons above, which need the previous values.
  s.elapsed_at_receipt = seconds;
  s.shields_standing = shields;
  s.mana = mana;
  s.mana_needed = mana_needed;
  s.meteors_cast = meteors;
  s.kills = kills;
  s.active = true;
  s.received_ms = static_cast<std::uint32_t>(now);
}

void reset(CrusadeHudState& s) {
  const bool collapsed = s.collapsed;
  s = CrusadeHudState{};
  s.collapsed = collapsed;
  // Set straight to its end position, so no opening or closing animation follows a reset.
  s.expand = collapsed ? 0.0f : 1.0f;
}

bool handle_click(CrusadeHudState& s) {
  if (s.bar_rect.w == 0) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (!s.bar_rect.contains(mx, my)) return false;
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input != nullptr && input->is_mouse_down_this_frame(kLeftButton) &&
      s.header_rect.contains(mx, my)) {
    s.collapsed = !s.collapsed;
  }
  // True whenever the pointer is over the bar, pressed or not; only a press on the header toggles
  // it.
  return true;
}

std::int32_t war_clock_seconds(const CrusadeHudState& s, std::uint64_t now) {
  const std::uint64_t received = s.received_ms;
  if (received == 0 || received >= now) return s.elapsed_at_receipt;
  // The clock runs on between reports: 120 seconds received 3500 ms ago reads 123.
  return s.elapsed_at_receipt + static_cast<std::int32_t>((now - received) / 1000);
}

bool meteors_suffered(const CrusadeHudState& s, int& on_vuzariv, int& on_zazuvi) {
  if (!s.active) {
    on_vuzariv = -1;
    on_zazuvi = -1;
    return false;
  }
  // Crossed on purpose: the meteors one city cast are those the other suffered.
  on_vuzariv = s.meteors_cast[1];
  on_zazuvi = s.meteors_cast[0];
  return true;
}

}  // namespace CrusadeHud
