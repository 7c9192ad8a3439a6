/*
 * Copies the back-end's mouse position and buttons into a fresh snapshot. Without a back-end the
 * defaults are returned, and under suppressed input nothing beyond the flag is read.
 */
#include "client/ui/cc/ui_input.h"

#include "client/render/backend.h"
#include "client/render/input.h"

namespace cc {

UiInput snapshot_ui_input() {
  UiInput snapshot;
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr) return snapshot;
  snapshot.suppressed = input->is_suppressed();
  if (snapshot.suppressed) return snapshot;
  snapshot.mouse_x = input->get_mouse_x();
  snapshot.mouse_y = input->get_mouse_y();
  for (int b = 0; b < 3; ++b) snapshot.buttons[static_cast<std::size_t>(b)] = input->is_mouse_down(b);
  return snapshot;
}

}  // namespace cc
