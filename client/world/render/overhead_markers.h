// The markers over a drawn living object's head: the screen's pulsing
// crosshair, party members' health bars, the wanted skull, the guild-war
// emblem and the current target's picture. The entry point is
// world_layers::draw_overhead_markers (world_layer_hooks.h).
#pragma once

#include <cstdint>
#include <functional>

// The crosshair around (x, y) at a time: its pulsing alpha and its bobbing
// centre.
struct CrosshairShape {
  int centre_x = 0;
  int centre_y = 0;
  std::uint8_t alpha = 0;
};
CrosshairShape crosshair_shape(std::uint32_t now_ms, int x, int y);

// A party member's bar fill: the member's percentage by name, else by object
// id, else full (100); -1 stands for "no entry".
int party_bar_percent(int by_name, int by_id);

enum class MarkerPicture { kGuildWar, kGuildWarEnemy, kTarget };

// One centred picture over a head, anchored at its own point.
struct MarkerPictureDraw {
  MarkerPicture picture = MarkerPicture::kGuildWar;
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;
  bool operator==(const MarkerPictureDraw&) const = default;
};

// Tests: while set, picture draws go here instead of the renderer; an empty
// function restores the real drawing.
void set_marker_picture_sink(std::function<void(const MarkerPictureDraw&)> sink);
