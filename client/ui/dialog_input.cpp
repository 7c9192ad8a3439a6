// No window scales its contents yet, so the interface position is the
// logical one.
#include "client/ui/dialog_input.h"

#include "client/render/backend.h"
#include "client/render/input.h"

int scaled_mouse_x() {
  const auto* input = qm::shared::render::get_input();
  return input != nullptr ? input->get_mouse_x() : 0;
}

int scaled_mouse_y() {
  const auto* input = qm::shared::render::get_input();
  return input != nullptr ? input->get_mouse_y() : 0;
}
