#include "client/world/teleport_labels.h"

namespace teleport_labels {

// Neither is drawn yet.
void draw_ground_glows(CGame*) {}
void draw_overlay(CGame*) {}

}  // namespace teleport_labels
