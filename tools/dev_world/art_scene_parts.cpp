// The shared pieces of the development world's 3D scenes.
#include "tools/dev_world/art_scene_parts.h"

#include <utility>

namespace qm::dev_world::scene_parts {

// Noise of 0.5 leaves the base unchanged; at amount 0.35, noise 0 would scale it by 0.825 and
// noise 1 by 1.175.
Canvas speckled(int w, int h, Rgb8 base, float amount, std::uint32_t salt) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float n = art_noise(salt, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      c.set(x, y, scaled(base, 1.0f + amount * (n - 0.5f)));
    }
  }
  return c;
}

M3dBytes wood_picture(std::uint32_t seed) {
  const Rgb8 wood{104, 72, 46};
  // The mixed-in constant differs from the one for rock, so one seed gives the two pictures
  // different salts.
  Canvas c = speckled(kLayerPixels, kLayerPixels, wood, 0.1f, seed ^ 0x574F44u);
  for (int x = 0; x < kLayerPixels; x += 5) c.fill_rect(x, 0, 1, kLayerPixels, scaled(wood, 0.75f));
  return encode_png(c);
}

M3dBytes rock_picture(Rgb8 rock, std::uint32_t seed) {
  return encode_png(speckled(kLayerPixels, kLayerPixels, rock, 0.35f, seed ^ 0x524F43u));
}

Canvas ground_layer(Rgb8 colour, std::uint32_t salt) { return speckled(kLayerPixels, kLayerPixels, colour, 0.18f, salt); }

// `holes` needs an entry for each layer, `columns` must be above zero, and each layer is read over
// 32 x 32 pixels.
void set_floor_atlas(M3dFile& file, const std::vector<Canvas>& layers, const std::vector<bool>& holes, int columns) {
  const int count = static_cast<int>(layers.size());
  // Rounds up, so a part-filled last row gets its space: 5 layers in 4 columns make 2 rows.
  const int rows = (count + columns - 1) / columns;
  Canvas colour(columns * kLayerPixels, rows * kLayerPixels);
  Canvas alpha(columns * kLayerPixels, rows * kLayerPixels);
  for (int n = 0; n < count; ++n) {
    const int ox = (n % columns) * kLayerPixels;
    const int oy = (n / columns) * kLayerPixels;
    const std::uint8_t a = holes[static_cast<std::size_t>(n)] ? 0 : 255;
    for (int y = 0; y < kLayerPixels; ++y) {
      for (int x = 0; x < kLayerPixels; ++x) {
        colour.set(ox + x, oy + y, layers[static_cast<std::size_t>(n)].at(x, y).rgb);
        // The mask is stored as grey in the colour channels: 0 for a hole, 255 for ground.
        alpha.set(ox + x, oy + y, Rgb8{a, a, a});
      }
    }
  }
  file.atlas_columns = columns;
  file.atlas_layers = count;
  file.atlas_colour = encode_png(colour);
  file.atlas_alpha = encode_png(alpha);
}

// The returned index is the texture's position in the file, so entries must not be removed or
// reordered afterwards. add_mesh and add_model follow the same rule.
std::int32_t add_texture(M3dFile& file, M3dBytes picture, std::uint8_t flags) {
  file.textures.push_back({flags, std::move(picture)});
  return static_cast<std::int32_t>(file.textures.size() - 1);
}

std::uint32_t add_mesh(M3dFile& file, M3dMesh mesh) {
  file.meshes.push_back(std::move(mesh));
  return static_cast<std::uint32_t>(file.meshes.size() - 1);
}

std::uint32_t add_model(M3dFile& file, std::string name, float size_x, float size_z, float height,
                        std::vector<M3dModelPart> parts) {
  file.models.push_back({std::move(name), size_x, size_z, height, std::move(parts)});
  return static_cast<std::uint32_t>(file.models.size() - 1);
}

// The map's ty becomes the scene's z, because y is the height there; `model` is an index from
// add_model.
void place(M3dFile& file, std::uint32_t model, std::uint8_t kind, float tx, float ty, float height, float yaw,
           float scale) {
  file.instances.push_back({model, kind, tx * kTileMetres, height, ty * kTileMetres, yaw, scale, scale, scale});
}

}  // namespace qm::dev_world::scene_parts
