// Least form until the cut-scenes land: none ever plays.
#include "client/windows/hud/boss_cinematic.h"

#include <algorithm>
#include <cctype>

#include "client/core/game.h"

namespace {
const std::array<BossCinematicDef, kBossCinematicRows> kRows{};
}  // namespace

const std::array<BossCinematicDef, kBossCinematicRows>& boss_cinematic_defs() { return kRows; }

// One state for the whole program, created on the first call. Callers get a reference and change
// it in place.
BossCinematicState& boss_cinematic_state() {
  static BossCinematicState state;
  return state;
}

bool boss_cinematic_active() { return false; }
void skip_boss_cinematic() {}
void note_boss_position(std::uint16_t, std::int32_t, std::int32_t) {}
void start_boss_cinematic(CGame&, const BossCinematicDef&, std::int16_t, const std::string&) {}
bool start_boss_cinematic_by_key(CGame&, std::string_view) { return false; }
float linear_step(float t, float a, float b) {
  // An empty or reversed range becomes a step at b, which avoids dividing by zero. Otherwise 0.35
  // between 0 and 0.7 gives 0.5.
  if (a >= b) return t >= b ? 1.0f : 0.0f;
  return std::clamp((t - a) / (b - a), 0.0f, 1.0f);
}
// Expects 0 to 1, as linear_step returns. Both halves give 0.5 at the middle, so there is no jump.
float ease_in_out_cubic(float x) {
  if (x < 0.5f) return 4.0f * x * x * x;
  const float r = 2.0f - 2.0f * x;
  return 1.0f - r * r * r / 2.0f;
}
// Relies on the state's times being in ascending order. The weight rises to 1 unless a preroll
// starts it there, is 0 until reply_end, 1 until second_end, and eases back to 0 at end.
float boss_cinematic_focus_weight(float t) {
  const BossCinematicState& s = boss_cinematic_state();
  if (t < s.first_end) return s.preroll > 0.0f ? 1.0f : ease_in_out_cubic(linear_step(t, 0.0f, 0.7f));
  if (t < s.reply_end) return 0.0f;
  if (t < s.second_end) return 1.0f;
  return 1.0f - ease_in_out_cubic(linear_step(t, s.second_end, s.end));
}
void update_boss_cinematic_timeline() {}
std::vector<std::string> wrap_cinematic_text(int, int, const std::string& text, int) {
  return {text};
}
std::string translate_with_name(const char* text, const std::string&) { return text; }
bool equals_ignore_case(std::string_view a, std::string_view b) {
  // Passing both ends makes different lengths unequal. The casts are needed because tolower is
  // undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

void CGame::check_boss_encounter(std::int16_t, std::int16_t, std::int16_t, float) {}
