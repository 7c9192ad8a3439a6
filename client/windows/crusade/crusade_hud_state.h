// The crusade war's status as the server last reported it, when each value
// last rose or fell (for the war bar's highlights), and the bar's own
// collapse state and hit areas. One record for the process, main thread only.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kCrusadeCities = 2;  // 0 Vuzariv, 1 Zazuvi
inline constexpr int kShieldSlots = 8;
// Readers use this in place of a needed mana of 0.
inline constexpr int kDefaultManaNeeded = 10;

struct CrusadeHudRect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct CrusadeHudState {
  bool active = false;
  std::int32_t elapsed_at_receipt = 0;
  std::uint32_t received_ms = 0;
  std::array<std::uint16_t, kCrusadeCities> shields_standing{};
  std::array<std::uint16_t, kCrusadeCities> mana{};
  std::uint16_t mana_needed = 0;
  std::array<std::uint16_t, kCrusadeCities> meteors_cast{};
  std::array<std::int32_t, kCrusadeCities> kills{};

  // Change times on the common clock, 0 = none.
  std::array<std::uint64_t, kCrusadeCities> mana_rose_ms{};
  std::array<std::uint64_t, kCrusadeCities> kills_rose_ms{};
  // Two copies: the counter's highlight and the meteor's flight.
  std::array<std::uint64_t, kCrusadeCities> meteor_cast_ms{};
  std::array<std::uint64_t, kCrusadeCities> meteor_flight_ms{};
  std::array<std::array<std::uint64_t, kShieldSlots>, kCrusadeCities> shield_fell_ms{};

  bool collapsed = false;
  float expand = 1.0f;
  std::uint64_t last_frame_ms = 0;
  // Written each frame by the drawing; a width of 0: not drawn this frame.
  CrusadeHudRect bar_rect;
  CrusadeHudRect header_rect;

  // Per frame: where each city's generator glowed, for the meteor flights.
  bool generator_drawn = false;
  std::array<float, kCrusadeCities> generator_x{};
  std::array<float, kCrusadeCities> generator_y{};
};

CrusadeHudState& crusade_hud_state();

namespace qm::shared::render {
class IRenderer;
}

namespace CrusadeHud {

// One status report; change times are kept only once a report was stored.
void update(CrusadeHudState& state, std::int32_t seconds, std::uint16_t shields_vuzariv,
            std::uint16_t shields_zazuvi, std::uint16_t mana_vuzariv, std::uint16_t mana_zazuvi,
            std::uint16_t mana_needed, std::uint16_t meteors_vuzariv, std::uint16_t meteors_zazuvi,
            std::int32_t kills_vuzariv, std::int32_t kills_zazuvi);
// Empties the record; the player's collapse choice stays.
void reset(CrusadeHudState& state);
// True when the mouse is over the drawn bar: the click is the bar's. A left
// press on the header toggles the collapse.
bool handle_click(CrusadeHudState& state);
// Seconds of war, advanced from the report's arrival.
std::int32_t war_clock_seconds(const CrusadeHudState& state, std::uint64_t now_ms);
// Meteor strikes suffered by the city whose map is shown: "vuzariv" Zazuvi's
// count, "zazuvi" Vuzariv's, any other map 0; false while no report is kept.
bool meteors_suffered(const CrusadeHudState& state, int& on_vuzariv, int& on_zazuvi);

void render(CrusadeHudState& state, qm::shared::render::IRenderer* renderer);

}  // namespace CrusadeHud
