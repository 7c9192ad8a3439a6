// A baked chunk's arrays and triangles: the base pass, the scene pass and
// the shadow map all draw chunks through these.
#pragma once

namespace map3d {

struct baked_chunk;

namespace item {
// Makes the chunk's buffers on its first draw, then points the vertex,
// normal, texture-coordinate and colour arrays at its buffers or its memory
// (arrays the chunk lacks are switched off; the colour array is only
// pointed, its caller switches it).
void bind_arrays(baked_chunk& chunk);
// The chunk's triangles, from its index buffer when it has one.
void draw(baked_chunk& chunk);
}  // namespace item

}  // namespace map3d
