/*
 * Keeps one shared list of key bindings and runs the matching handlers when a key event is
 * dispatched.
 */
#include "client/windows/arena/hotkey_registry.h"

#include "client/base/static_reset.h"
#include "client/render/backend.h"
#include "client/render/input.h"

HotkeyRegistry& HotkeyRegistry::instance() {
  static HotkeyRegistry registry;
  return registry;
}

void HotkeyRegistry::add(const KeyCombination& combination, int kind, std::function<void()> handler) {
  bindings_.push_back(HotkeyBinding{combination, kind, std::move(handler)});
}

bool HotkeyRegistry::dispatch(std::uint32_t key, int kind) {
  if (bindings_.empty()) return false;
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  // Modifiers are read once, before any handler runs, so all bindings are compared with the same
  // state. Without an input object they count as released, and only bindings without modifiers can
  // match.
  const bool ctrl = input != nullptr && input->is_ctrl_down();
  const bool shift = input != nullptr && input->is_shift_down();
  const bool alt = input != nullptr && input->is_alt_down();
  // A handler may re-register the bindings: run over a copy.
  const std::vector<HotkeyBinding> bindings = bindings_;
  bool ran = false;
  for (const HotkeyBinding& b : bindings) {
    if (b.combination.key != key || b.kind != kind || !b.handler) continue;
    if (b.combination.ctrl != ctrl || b.combination.shift != shift || b.combination.alt != alt) continue;
    b.handler();
    ran = true;
  }
  return ran;
}

namespace {
// Registered during static initialisation; going through instance() makes sure the registry is
// built before it is cleared.
[[maybe_unused]] const bool kRegistryReset =
    qm::shared::register_static_reset([] { HotkeyRegistry::instance().clear(); });
}  // namespace
