// The 3D map renderer's face toward the rest of the client: free functions
// and forward declarations only, so including it costs no SFML, GL or JSON.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sf {
class Texture;
}  // namespace sf

namespace map3d {

struct scene_t;
struct model_t;

// The process's one current scene.
scene_t& state();

// The relative path to read for a map name: the editing copy
// "mapdata/<name>.edit.m3d" when it opens, else "mapdata/<name>.m3d".
std::string map_file_path(const std::string& name);
// True when the (lower-cased) map name has a 3D file that opens.
bool has_map_file(const std::string& name);

// Reads the map's 3D file into `scene`. False with `error` empty when the
// file cannot be read (a name that is not a plain map key included), else
// false with a short English reason; true with the scene filled.
bool read_map_file(scene_t& scene, const std::string& name, std::string& error, bool decode_images);

// The current scene's kind-2 instances with a valid model, as (model, its
// column-major 4 x 4 matrix) pairs in instance order; `out` is replaced,
// and left empty while the view is not drawn.
void collect_kind2_instances(std::vector<std::pair<const model_t*, const float*>>& out);
const std::string& model_name(const model_t& model);

// ---- Ground (map pixels; main thread). While the view is not drawn for the
// current map or a preview, the scene may still be resident from a map left
// behind: then the ground is flat and has no floors, abyss or emitters.

// Metres per map pixel of the scene, or the usual 0.02117647 without one.
float scale();
float ground_height(float x, float y);
// The height came from the height grid or a floor polygon, not the terrain.
bool on_floor(float x, float y);
// How far an abyss map's platforms shift the ground on screen (y).
float para_height(float x, float y);
float height_ratio(float x, float y);
bool has_abyss();
// The splat mesh carries the ground by itself (no height grid beneath it).
bool splat_ground_only();
// The vertical range (metres) the ground lies in; false for a flat map.
bool camera_height_range(float& high, float& low);

// A textured square laid on the 3D ground for one frame.
struct decal_t {
  const sf::Texture* texture = nullptr;  // not owned; null is skipped
  float x = 0.0f;  // centre, map pixels
  float y = 0.0f;
  std::array<float, 2> axis_u{};  // half-extent vectors on the ground
  std::array<float, 2> axis_v{};
  std::array<float, 3> color{1.0f, 1.0f, 1.0f};
  bool soft = false;  // one / one-minus-source-colour instead of additive
  float lift = 0.0f;  // raised toward the eye by this much (map pixels)
};
// Dropped while the view is not drawn, so no frame that never draws the
// list lets it grow; also dropped when none of it lies in the area the view
// may show, or when the frame holds kMaxDecalsAFrame already.
inline constexpr std::size_t kMaxDecalsAFrame = 256;
void push_decal(const decal_t& decal);
// The frame's decals; the decal pass draws and empties it.
std::vector<decal_t>& decal_list();

// ---- The area the view may show (valid once a drawn frame wrote it).
bool in_view_area(float x, float y);
// Tile (tx, ty) centred on map pixel (32 tx, 32 ty) lies outside the area at
// the nearer zooms.
bool hides_tile(int tx, int ty);
bool hides_point(float x, float y);
// Shortens the line from tile (a, b) toward the target tile to the area and
// to 20 tiles either way; false (target unchanged) while the view is off.
bool clip_line(int start_x, int start_y, int& target_x, int& target_y);

// ---- Cursor: screen coordinates of the view in, the view coordinates of
// the 2D map (map pixels minus the view offset) under them out.
void pick_ground(int& x, int& y);
// The ray under a screen point against the ground; view coordinates out.
bool pick_ray(float screen_x, float screen_y, float& x, float& y);

// ---- Object fades: objects outside the area fade out over 0.6 s.
// The frame driver once a frame: counter up, dt (at most 0.1 s), time, and
// entries untouched for 0.5 s go.
void advance_fade_frame(float dt, float now);
float object_fade(std::int32_t id, bool visible);
float object_fade_of(std::int32_t id);

// Where a character drawn this frame stands (map pixels), for the grass.
void note_character(std::int32_t id, float x, float y);

// The eight corners (x, y, height in map pixels) of the box of the model's
// instance nearest (x, y) within `radius`; false when there is none.
struct box_corner {
  float x = 0.0f;
  float y = 0.0f;
  float height = 0.0f;
};
bool instance_box(const std::string& model_name, float x, float y, float radius, std::array<box_corner, 8>& corners);
// Lights up the current map's instance of `model_name` nearest to (x, y)
// within `radius` (map pixels), its colours times (r, g, b); its index, or
// -1 when none is near. The scene pass tints it until cleared.
std::int32_t set_highlight(const char* model_name, float x, float y, float radius, float r, float g, float b);
void clear_highlight();

// ---- Line of sight from the camera's eye (map pixels, third coordinate up).
using point3 = std::array<float, 3>;

// A uniform grid of 64-pixel cells over the triangles of the kind-2
// instances, built on first use; `built` cleared makes the next query build
// it again.
struct occluder_grid {
  bool built = false;
  float origin_x = 0.0f;
  float origin_y = 0.0f;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<float> triangles;  // 9 a triangle: x, y, height of each corner
  std::vector<std::uint32_t> cell_starts;  // width * height + 1 prefix sums
  std::vector<std::uint32_t> triangle_ids;  // grouped by cell
  std::vector<float> cell_top;  // the highest corner touching each cell

  // The segment from -> to meets one of the grid's triangles.
  bool hits_segment(const point3& from, const point3& to) const;
};

// Whether the scene hides the point (x, y) at ground height z from the eye:
// tested at 8, 38 and 70 pixels above it, or at 4 and 14 for a short object;
// the relief too when asked, on maps without a height grid. False while the
// view is not drawn for the current map.
bool is_point_occluded(float x, float y, float z, bool short_object, bool test_relief);
void build_occluder_grid(scene_t& scene);
// Moeller-Trumbore without culling: origin + t direction meets the triangle
// for some 0.001 < t < 0.985, so neither end of a sight line counts.
bool segment_hits_triangle(const point3& origin, const point3& direction, const point3& a, const point3& b,
                           const point3& c);

// ---- Emitter points the particle effects start from (model space, y up,
// metres), transformed by the instance's matrix by the caller.
struct emitter_point {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  std::uint8_t side = 0;  // 0 on a top, 1 on the wall band
};

// Borrowed from the current scene and the cache, valid until the map changes.
struct emitter_instance {
  const model_t* model = nullptr;
  const float* size = nullptr;  // size_x, size_z, height
  const float* matrix = nullptr;  // the instance's column-major 4 x 4 matrix
  const std::vector<emitter_point>* points = nullptr;
};

// The points of each model of one map, computed on first request (main thread).
struct emitter_cache {
  std::string map_name;
  std::vector<std::vector<emitter_point>> points;
  std::vector<std::array<float, 3>> sizes;
  std::vector<std::uint8_t> computed;
};
emitter_cache& current_emitter_cache();

// Every kind-0 instance of the current map with its model's points; `out` is
// replaced, and left empty while the view is not drawn.
void collect_emitter_instances(std::vector<emitter_instance>& out);
// A spread of points on the model's higher tops, then twelve on the sides
// of its wall band; none for a model 0.5 m high or less.
std::vector<emitter_point> model_emitter_points(const scene_t& scene, const model_t& model);

// ---- Window points of the burning buildings: every kind-0 instance in
// instance order with its model's name, size (size_x, size_z, height), matrix
// and the model's emitter points (model space), side 1 being the interior
// grid. The points are those of the emitter cache, computed once per model.
struct window_point_set {
  std::string model_name;
  std::array<float, 3> size{};
  std::array<float, 16> transform{};  // column-major, model space to map pixels and height
  std::vector<emitter_point> points;
};
// Empty while the view is not drawn.
std::vector<window_point_set> window_point_sets();

// At exit: reads still running stop at their next section, and the caller
// waits up to `limit` for every job thread to end. False when some still run.
bool stop_jobs(std::chrono::milliseconds limit);

// A vertex of a 2D effect's batch in world coordinates: map pixels, x to
// the east, y to the south, z above the ground plane; 24 bytes, the layout
// the queue hands the GL as it is.
struct world_vertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float u = 0.0f, v = 0.0f;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};
static_assert(sizeof(world_vertex) == 24, "the GL reads world vertices with a 24-byte stride");

// What an effect hands the 3D renderer: a triangle list of one drawing kind
// (0..7) and texture (null: untextured). content_id 0 says the vertices
// change every frame; otherwise the caller keeps the id while they stay the
// same and takes a new one (next_content_id) whenever they change.
struct world_batch {
  std::uint8_t kind = 0;
  const sf::Texture* texture = nullptr;
  std::vector<world_vertex> vertices;
  std::uint64_t content_id = 0;
};
using WorldBatch = world_batch;

// Queues a copy of the batch for this frame's 3D drawing.
void submit_batch(const world_batch& batch);
// The one increasing counter effects take their content ids from, so two
// effects never hand the same id for different vertices.
std::uint64_t next_content_id();

}  // namespace map3d
