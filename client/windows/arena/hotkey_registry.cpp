#include "client/windows/arena/hotkey_registry.h"

#include "client/base/static_reset.h"
#include "client/render/backend.h"
#include "client/render/input.h"

HotkeyRegistry& HotkeyRegistry::instance() {
  static HotkeyRegistry registry;
  return registry;
}

bool HotkeyRegistry::dispatch(int key, int phase) {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  const bool ctrl = input != nullptr && input->is_ctrl_down();
  const bool shift = input != nullptr && input->is_shift_down();
  const bool alt = input != nullptr && input->is_alt_down();
  // A callback may re-register the chords: run over a copy.
  const std::vector<HotkeyChord> chords = chords_;
  bool ran = false;
  for (const HotkeyChord& chord : chords) {
    if (chord.key != key || chord.phase != phase) continue;
    if (chord.ctrl != ctrl || chord.shift != shift || chord.alt != alt) continue;
    if (chord.callback) chord.callback();
    ran = true;
  }
  return ran;
}

namespace {
[[maybe_unused]] const bool kRegistryReset =
    qm::shared::register_static_reset([] { HotkeyRegistry::instance().clear(); });
}  // namespace
