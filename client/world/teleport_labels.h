// The glow under teleport gates and the labels above them.
#pragma once

class CGame;

namespace teleport_labels {

void draw_ground_glows(CGame* game);
void draw_overlay(CGame* game);

}  // namespace teleport_labels
