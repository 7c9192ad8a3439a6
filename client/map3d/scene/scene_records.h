// The element records of a 3D map scene: what the file reader fills per
// texture, mesh, model, instance and polygon, the GL buffer block of a mesh
// record, and the two holders that keep a scene cheap and safe to move.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace map3d {

// A value that moves out of its source, leaving the default behind, so a
// moved-from scene never holds a GL name that a release could queue twice.
template <class T>
struct taken {
  T value{};
  taken() = default;
  taken(T v) : value(v) {}  // NOLINT: stands in for the plain value
  taken(const taken&) = delete;
  taken& operator=(const taken&) = delete;
  taken(taken&& other) noexcept : value(std::exchange(other.value, T{})) {}
  taken& operator=(taken&& other) noexcept {
    value = std::exchange(other.value, T{});
    return *this;
  }
  taken& operator=(T v) {
    value = v;
    return *this;
  }
  operator T() const { return value; }  // NOLINT
};

// An image that moves by pointer: SFML 2.5's image has no move, and a scene
// changes hands whole (job, cache, current) with pictures up to 64 MB.
class image_slot {
 public:
  image_slot() = default;
  image_slot(image_slot&&) noexcept = default;
  image_slot& operator=(image_slot&&) noexcept = default;
  sf::Image& operator*() { return get(); }
  sf::Image* operator->() { return &get(); }
  sf::Image& get() {
    if (!image_) image_ = std::make_unique<sf::Image>();
    return *image_;
  }
  const sf::Image* peek() const { return image_.get(); }
  bool empty() const { return !image_ || image_->getSize().x == 0 || image_->getSize().y == 0; }
  void reset() { image_.reset(); }

 private:
  std::unique_ptr<sf::Image> image_;
};

// Five GL buffer names and whether their creation was attempted. Releasing
// only queues the names: GL objects die on the main thread.
struct buffer_block {
  std::array<taken<std::uint32_t>, 5> names{};
  taken<bool> uploaded;
  void release();
};

struct texture_t {
  std::vector<std::uint8_t> data;  // the compressed image, until decoded or uploaded
  image_slot image;
  std::uint8_t flags = 0;
  bool uploaded = false;
  std::unique_ptr<sf::Texture> texture;
  bool cutout = false;
};

struct model_mesh_t {
  std::vector<float> positions;  // 3 per vertex, model space
  std::vector<std::uint32_t> indices;  // local to the mesh
  std::uint64_t first_index_byte = 0;  // into the scene's shared index array
  std::uint32_t index_count = 0;
  std::int32_t base_vertex = 0;
  std::int32_t lightmap_texture = -1;
  float lightmap_gain = 0.0f;
  bool lightmap_flag = false;
};

// Uploaded as is: 24 bytes, the normal as the file's signed bytes.
struct model_vertex_t {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  std::int8_t nx = 0;
  std::int8_t ny = 0;
  std::int8_t nz = 0;
  std::int8_t pad = 0;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(model_vertex_t) == 24, "model vertices upload as 24-byte records");

struct model_part_t {
  std::uint32_t mesh = 0;
  std::int32_t texture = -1;
};

struct model_t {
  std::string name;
  float size_x = 0.0f;
  float size_z = 0.0f;
  float height = 0.0f;
  std::vector<model_part_t> parts;
  // The parts' vertices reduced for placing: the convex outline of their
  // (x, z) points and their range along y. The box's extremes under any
  // yaw and scale lie on it, so a placement need not visit every vertex.
  std::vector<std::array<float, 2>> outline;
  float low = 0.0f;
  float high = 0.0f;
  bool outline_ready = false;
};

struct instance_t {
  std::uint32_t model = 0;
  std::uint8_t kind = 0;
  std::array<float, 16> matrix{};  // column-major, model space to map pixels
  float x = 0.0f;  // map pixels
  float y = 0.0f;
  float radius = 0.0f;
  std::array<float, 3> bounds_min{};
  std::array<float, 3> bounds_max{};
};

struct floor_polygon_t {
  std::vector<float> points;  // x, y pairs, metres
  float level = 0.0f;
  float min_x = 0.0f;
  float max_x = 0.0f;
  float min_y = 0.0f;
  float max_y = 0.0f;
};

struct obj2d_t {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t sprite = 0;
  std::uint16_t frame = 0;
};

// A mesh group's header as the file gives it.
struct mesh_group_header {
  std::uint8_t mode = 0;
  float param = 0.0f;
  std::int32_t texture = -1;
  std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
  std::uint8_t flags = 0;  // bit 1 also set when the group has instance colours
};

struct baked_chunk {
  std::uint8_t kind = 0;
  float param = 0.0f;
  std::int32_t texture = -1;
  std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
  bool has_texture = false;
  bool use_vertex_colour = false;
  bool casts_shadow = false;
  bool receives_light = false;
  bool in_base_pass = false;
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> texcoords;
  std::vector<float> colours;
  std::vector<std::uint32_t> indices;
  buffer_block buffers;
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  float centre_z = 0.0f;
  float radius = 0.0f;
  std::vector<float> file_heights;
  // Recomputes the bounding sphere from the positions; the radius.
  float update_bounds();
};

struct ground_vertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float nx = 0.0f;
  float ny = 0.0f;
  float nz = 0.0f;
  float wall = 0.0f;
  float mount = 0.0f;
};
static_assert(sizeof(ground_vertex) == 32, "ground vertices upload as 32-byte records");

struct ground_chunk {
  std::uint64_t first_index_byte = 0;
  std::int32_t index_count = 0;
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  float centre_z = 0.0f;
  float radius = 0.0f;
  float top = 0.0f;
  bool covered = false;
};

struct ground_mesh_t {
  std::vector<ground_vertex> vertices;
  std::vector<std::uint32_t> indices;
  buffer_block buffers;
};

}  // namespace map3d
