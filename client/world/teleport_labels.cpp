#include "client/world/teleport_labels.h"

namespace qm::client::teleport_labels {

// Neither is drawn yet.
void draw_ground_glows(CGame*) {}
void draw_overlay(CGame*) {}

}  // namespace qm::client::teleport_labels
