// The depth-forward distance the scene lighting reads for the sprite being
// drawn: how far along the light the sprite's occlusion is tested. Tall
// monsters push it forward while they are drawn and put it back after.
#pragma once

namespace qm::shared::render {

// 0 until something sets it.
float depth_forward();
void set_depth_forward(float value);

}  // namespace qm::shared::render
