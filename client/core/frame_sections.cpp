/*
 * Adds up time and call counts per numbered section and turns them into per-frame averages on
 * request. A begin/end timer pair, or a caller with its own measurement, feeds
 * `frame_section_add`; `average_frame_sections` then divides the sums by the frame count and
 * empties them for the next period. Readers see the averages of the last finished period, not the
 * running sums. The state is static and has no locking, so all calls belong on the main thread.
 */
#include "client/core/frame_sections.h"

namespace {

struct Section {
  std::int64_t nanoseconds = 0;
  std::int64_t microseconds = 0;
  std::uint32_t calls = 0;
};

std::array<Section, kFrameSectionCount>& sections() {
  static std::array<Section, kFrameSectionCount> all;
  return all;
}

std::array<FrameSectionAverage, kFrameSectionCount>& averages() {
  static std::array<FrameSectionAverage, kFrameSectionCount> all;
  return all;
}

bool valid(int section) { return section >= 0 && section < kFrameSectionCount; }

// Main thread only, like the sums it guards.
bool g_profiling = true;

}  // namespace

void set_frame_profiling(bool on) { g_profiling = on; }

bool frame_profiling_on() { return g_profiling; }

// The profiling switch is copied into the timer, so turning it on or off before the end can't
// produce an elapsed time from an unset start.
FrameSectionTimer frame_section_timer_begin(int section) {
  FrameSectionTimer timer;
  timer.section = section;
  timer.active = g_profiling;
  if (timer.active) timer.start = std::chrono::steady_clock::now();
  return timer;
}

void frame_section_timer_end(const FrameSectionTimer& timer) {
  if (!timer.active) return;
  const auto elapsed = std::chrono::steady_clock::now() - timer.start;
  frame_section_add(timer.section,
                    std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

void frame_section_add(int section, std::int64_t nanoseconds) {
  if (!valid(section)) return;
  Section& s = sections()[section];
  s.nanoseconds += nanoseconds;
  s.microseconds += nanoseconds / 1000;
  ++s.calls;
}

// 6,000,000 ns and 12 calls over 3 frames become 2 ms and 4 calls per frame. With 0 frames the
// averages turn zero and the sums are still discarded.
void average_frame_sections(std::uint32_t frames) {
  for (int i = 0; i < kFrameSectionCount; ++i) {
    Section& s = sections()[i];
    FrameSectionAverage& a = averages()[i];
    if (frames > 0) {
      a.ms_per_frame = static_cast<double>(s.nanoseconds) / 1e6 / frames;
      a.calls_per_frame = static_cast<double>(s.calls) / frames;
    } else {
      a = {};
    }
    s = {};
  }
}

// The reference stays valid, but its values change at the next averaging; an invalid section gets
// a zero record.
const FrameSectionAverage& frame_section_average(int section) {
  static const FrameSectionAverage none;
  return valid(section) ? averages()[section] : none;
}

const char* frame_section_name(int section) {
  static const char* const kNames[kFrameSectionCount] = {
      "jugadores",         "NPC/monstruos",    "monturas",          "rastro Haste",
      "aura Hero",         "armas espalda",    "barrido jugador",   "capas jugador",
      "diseno capa",       "capas NPC",        "auras/efectos",     "nombre/chat",
      "grilla objetos",    "mensajes ventana", "red/audio",         "presencia/traducciones",
      "pantalla juego",    "encima del juego", "efectos Vover2",    "GPU piso3D",
      "GPU sombra",        "GPU modelos3D",    "GPU niebla/nieve",  "GPU profundidad"};
  return valid(section) ? kNames[section] : "";
}
