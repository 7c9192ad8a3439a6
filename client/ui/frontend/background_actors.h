// The monsters and NPCs that wander the selection screen's map scene: their
// placement, stepping and draw order. No drawing library here.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "client/ui/frontend/map_spawns.h"

// One creature on the selection screen.
struct BackgroundActor {
  std::int16_t type = 0;
  std::int16_t cfg = -1;
  int area = -1;
  int npc = -1;
  int path_index = 0;
  int home_x = 0;
  int home_y = 0;
  int from_x = 0;
  int from_y = 0;
  int to_x = 0;
  int to_y = 0;
  int target_x = 0;
  int target_y = 0;
  int facing = 5;
  bool moving = false;
  std::int64_t step_start_ms = 0;
  std::int64_t next_move_ms = -1;  // -1: never (compared unsigned)
  int phase_ms = 0;
};

struct ActorTiming {
  int max_frame = 0;
  int frame_ms = 0;
};

// What the creatures need to know about the map they walk on.
class ActorMapView {
 public:
  virtual ~ActorMapView() = default;
  virtual int map_width() const = 0;
  virtual int map_height() const = 0;
  // Walkable and not flagged by attribute bit 6.
  virtual bool tile_open(int x, int y) const = 0;
  // Animation length of a monster type; state 0 idle, 1 moving.
  virtual ActorTiming timing(int type, int state) const = 0;
  // Loads "mapdata/<name>.amd"; true when both sides are 1..752.
  virtual bool load_background_map(const std::string& lower_name) = 0;
};

inline constexpr std::uint32_t kActorSeed = 98682023u;
inline constexpr int kMaxBackgroundMonsters = 48;
inline constexpr int kActorReach = 24;
inline constexpr int kActorFadeMs = 700;

// Everything that outlives the screen: returning to the same map and tile
// finds the creatures where they were.
struct ActorScene {
  std::vector<BackgroundActor> actors;
  std::string map;
  int centre_x = 0;
  int centre_y = 0;
  bool populated = false;
  std::int64_t populated_ms = 0;
  const MapSpawns* current = nullptr;
  std::mt19937 rng{kActorSeed};

  // A uniform integer in [a, b] without modulo bias.
  int random(int a, int b);
};

// The process-wide scene.
ActorScene& background_actor_scene();

// Only ASCII letters, digits, '_' and '-' may reach a file path.
bool is_safe_map_name(const std::string& name);

// Lower-cases ASCII letters only.
std::string lower_map_name(const std::string& name);

// The map's creatures are placed afresh around (cx, cy) when the table has
// an entry for the map and the view loads it.
void populate_background_actors(ActorScene& scene, const SpawnTable& table, ActorMapView& map,
                                const std::string& map_name, int cx, int cy, std::int64_t now);

bool actor_area_contains(const ActorScene& scene, const BackgroundActor& actor, int x, int y);
bool is_free_tile(const ActorScene& scene, const ActorMapView& map, const BackgroundActor& actor,
                  int x, int y);
bool step_toward_target(const ActorScene& scene, const ActorMapView& map,
                        BackgroundActor& actor, std::int64_t start_ms);
bool pick_new_target(ActorScene& scene, const ActorMapView& map, BackgroundActor& actor,
                     std::int64_t now);
// Finishes due steps and starts new ones for every actor.
void update_background_actors(ActorScene& scene, const ActorMapView& map, std::int64_t now);

// Even-odd crossing test of a point against a closed polygon.
bool polygon_contains(const std::vector<SpawnPoint>& poly, double px, double py);

// Direction 1..8 (1 north, clockwise) of a one-tile step; 0 for no step.
int step_facing(int sx, int sy);

// Milliseconds one step of the type takes.
std::int64_t actor_step_time(const ActorMapView& map, int type);

// The 3D view's origin and depth direction used to order and place actors.
struct ActorViewDepth {
  float origin_x = 0.f;
  float origin_y = 0.f;
  float dx = 0.f;
  float dy = 1.f;
  float d = 0.f;
};

// Far ones first.
void sort_actors_by_depth(std::vector<BackgroundActor>& actors, const ActorViewDepth& view,
                          const ActorMapView& map, std::int64_t now);

// Opacity of every creature `now`: 0 at population, 1 after 700 ms.
float actor_fade(const ActorScene& scene, std::int64_t now);

// How one actor is drawn this frame.
struct ActorFrame {
  int state = 0;
  int frame = 0;
  float blend = 0.f;
  float progress = 0.f;  // fraction of the current step
  int px = 0;
  int py = 0;
  std::int64_t clock = 0;  // now + phase
  int frame_ms = 100;
  int frames = 1;
};
ActorFrame actor_frame(const BackgroundActor& actor, const ActorMapView& map,
                       const ActorViewDepth& view, std::int64_t now);
