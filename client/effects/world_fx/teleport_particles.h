// The particle burst of the teleport effect: quads appended to two caller
// owned triangle lists (alpha-blended and additive) from the mode, the
// progress and the time alone, with a fixed seed, so nothing is kept
// between frames.
#pragma once

#include <cstdint>

#include "client/render/vertex_list.h"

namespace qm::client::teleport_fx {

struct BurstColour {
  float r = 255.0f;
  float g = 255.0f;
  float b = 255.0f;
};

// A triangle list; plain vertices written in place, so that filling one is
// inlined code rather than a library call per vertex.
using BurstList = qm::shared::render::VertexList;

// The most quads one call appends (the spiral's trails, ring and closing dot).
inline constexpr int kMaxBurstQuads = 521;

void add_dot(BurstList& array, float cx, float cy, float h, const BurstColour& colour,
             float alpha);
void add_ring(BurstList& array, float cx, float cy, float radius_x, float radius_y,
              float h, const BurstColour& colour, float alpha);
// Modes 1, 4, 5 and 6 draw; others append nothing. `flash` may only rise.
void build_particles(BurstList& additive, BurstList& alpha, int mode, float x,
                     float px, float py, const BurstColour& colour, float time_s, float& flash);

}  // namespace qm::client::teleport_fx
